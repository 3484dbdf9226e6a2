/*
 * Checks two static registries, one of services found by class name and one of cancellation
 * sources found by key. Both run callbacks while they clean up, and most tests make those
 * callbacks awkward: they throw, look things up or register something new in the middle of a
 * sweep. The checks then show what was removed, what survived and what was logged.
 */
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/game_instance.h"
#include "support/engine_test.h"

namespace Quarn::GameFramework {
namespace {

using testing::ElementsAre;

// Lets a test decide what happens when a service is destroyed, by replacing a function that does
// nothing at first.
template <class Kind>
class Service : public Kind {
 public:
  std::function<void()> onDestroy = [] {};

  void DestroyInstance() override { onDestroy(); }
};

class Shop : public Service<IGameInstance> {};
class Mail : public Service<IGameInstance> {};
class Sound : public Service<IPersistentGameInstance> {};

namespace Other {
class Shop : public Service<IGameInstance> {};
}  // namespace Other

template <class T>
T& Register() {
  GameInstance::Add(std::make_shared<T>());
  return *GameInstance::Get<T>();
}

using Registry = Testing::EngineTest;

TEST_F(Registry, KnowsAServiceByItsSimpleClassName) {
  Register<Shop>();
  EXPECT_ERROR(Register<Other::Shop>(), DuplicateKey, "Shop");
  // The entry under "Shop" is found but has another type, which is an error, whereas a name with
  // no entry gives null.
  EXPECT_ERROR(GameInstance::Get<Other::Shop>(), InvalidCast, "Shop");
  EXPECT_FALSE(GameInstance::Get<IGameInstance>());
  GameInstance::ClearWithoutDestroy();
  Register<Other::Shop>();
}

TEST_F(Registry, ASweepUnregistersFirstAndOutlastsAFailure) {
  std::vector<std::string> destroyed;
  Register<Sound>().onDestroy = [&] { destroyed.emplace_back("sound"); };
  Register<Shop>().onDestroy = [] {
    // Shop is destroyed before Mail, and Mail is already gone from the registry, so the sweep
    // unregisters its services before it destroys the first. That is also why the Mail registered
    // anew below survives.
    EXPECT_FALSE(GameInstance::Get<Mail>());
    throw Engine::Error(Engine::ErrorKind::General, "closed");
  };
  Register<Mail>().onDestroy = [&] {
    destroyed.emplace_back("mail");
    Register<Mail>();
  };

  GameInstance::Destroy();
  EXPECT_THAT(destroyed, ElementsAre("mail"));
  EXPECT_EQ(Logged("GameInstance Shop DestroyInstance threw: GeneralError: closed"), 1);
  EXPECT_TRUE(GameInstance::Get<Sound>() && GameInstance::Get<Mail>());

  GameInstance::DestroyAll();
  // The second Mail has the default callback, so "mail" is not added again.
  EXPECT_THAT(destroyed, ElementsAre("mail", "sound"));
  EXPECT_FALSE(GameInstance::Get<Sound>() || GameInstance::Get<Mail>());
  EXPECT_EQ(Logged("GameInstance Destroy all"), 2);
}

TEST_F(Registry, AFailedRemovalLeavesTheServiceRegistered) {
  Shop& shop = Register<Shop>();
  shop.onDestroy = [] { throw Engine::Error(Engine::ErrorKind::General, "busy"); };
  // The argument is a fresh Shop, so the registered one is found by class. Its failure reaches the
  // caller and leaves it registered for another try.
  EXPECT_ERROR(GameInstance::Remove(Shop()), General, "busy");
  shop.onDestroy = [] {};
  GameInstance::Remove(Shop());
  EXPECT_FALSE(GameInstance::Get<Shop>());
}

using NamedCancellation = Testing::EngineTest;
using Mgr = CancellationTokenMgr;

TEST_F(NamedCancellation, CancelsByKeyAndByPrefix) {
  const Mgr::Source walk = Mgr::Get("npc.walk");
  const Mgr::Source shop = Mgr::Get("shop");
  EXPECT_EQ(Mgr::Get("shop"), shop);
  // The callback runs during the sweep over "npc.". It cancels another member of the sweep, which
  // must not be reported as unknown, and adds npc.late, which must not be caught by it.
  walk->Token().Register([] {
    Mgr::Cancel("npc.talk");
    Mgr::Get("npc.late");
    throw Engine::Error(Engine::ErrorKind::General, "tripped");
  });
  Mgr::Get("npc.talk");

  Mgr::CancelByPrefix("npc.");
  EXPECT_TRUE(walk->IsCancelled() && walk->IsDisposed());
  EXPECT_FALSE(shop->IsCancelled() || Mgr::Get("npc.late")->IsCancelled());
  EXPECT_EQ(Logged("CTS [npc.walk] cancel callback threw: GeneralError: tripped"), 1);
  EXPECT_EQ(Logged("Err Cancel CTS"), 0);

  // Cancelling the source directly leaves its entry behind. Get refuses that entry, the first
  // Cancel finds it and removes it, and the second finds nothing, so each message is logged once.
  shop->Cancel();
  EXPECT_ERROR(Mgr::Get("shop"), InvalidOperation, "shop already cancelled");
  Mgr::Cancel("shop");
  Mgr::Cancel("shop");
  EXPECT_EQ(Logged("CTS [shop] Already cancelled"), 1);
  EXPECT_EQ(Logged("Err Cancel CTS [shop]"), 1);

  const Mgr::Source late = Mgr::TryGet("npc.late");
  Mgr::DiscardAll();
  EXPECT_FALSE(late->IsCancelled() || Mgr::TryGet("npc.late"));
}

TEST_F(NamedCancellation, GetNewAlsoCancelsWhatTheOldSourcesCallbackMade) {
  Mgr::Source remade;
  // The old source's callback puts another source under the key while GetNew is at work. That one
  // must be cancelled too, so that the caller's is the one left.
  Mgr::Get("k")->Token().Register([&] { remade = Mgr::Get("k"); });
  const Mgr::Source fresh = Mgr::GetNew("k");
  EXPECT_TRUE(remade->IsCancelled());
  EXPECT_EQ(Mgr::Get("k"), fresh);
}

TEST_F(NamedCancellation, ResetGivesUpAfterEightPasses) {
  int generation = 0;
  // Each cancelled source makes its successor. The first pass cancels g0 and makes g1, the eighth
  // cancels g7 and makes g8, which is then dropped with a message.
  std::function<void()> respawn = [&] {
    Mgr::Get("g" + std::to_string(generation++))->Token().Register(respawn);
  };
  respawn();
  Mgr::Reset();
  EXPECT_EQ(Logged("放弃清理剩余 1 个: g8"), 1);
  EXPECT_FALSE(Mgr::TryGet("g8"));
}

}  // namespace
}  // namespace Quarn::GameFramework
