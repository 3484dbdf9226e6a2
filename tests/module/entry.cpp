// A hot-update module that tells the log what happens to it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "assets/hu_entrance.h"
#include "boot/services/log.h"
#include "engine/content/fields.h"
#include "engine/host/preferences.h"
#include "engine/scene/scene.h"

namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

class Entry : public IHuEntrance {
 public:
  void Start(const std::string& arg) override {
    static int starts = 0;
    Log::Information("{0} module: start {1} with '{2}' in {3}", EDITION, ++starts, arg,
                     Scenes::Active()->Name());
    SceneObject::Create("Game");
    const int fails = Preferences::GetInt("EntryFails");
    if (fails == 1) throw Error(ErrorKind::General, "the entry failed");
    if (fails == 2) throw Error(ErrorKind::Content, "the entry's content is wrong");
  }
};

class Tools : public ModuleObject {
 public:
  static void Ping() { Log::Information("pong"); }
  static int Repeat(const std::string& text, int times) {
    for (int i = 0; i < times; ++i) Log::Information(text);
    return times;
  }
};

/// A component of the module's own, which content may name.
class Marker : public Component {
 public:
  std::string note;

  static void Describe(Fields<Marker>& fields) { fields.Add("note", &Marker::note); }
};
ENGINE_REGISTER_TYPE(Marker);

/// An asset of the module's own that holds its parts by name, as the tests' own `Shelf` does, so
/// that content which names it is read as the module's when it is published.
struct Shelf : Asset {
  std::map<std::string, std::shared_ptr<TextAsset>> parts;

  static void Describe(Fields<Shelf>& fields) { fields.Add("parts", &Shelf::parts); }
};
ENGINE_REGISTER_TYPE(Shelf);

/// A component whose making never ends, as content may ask of one, which only a limit stops.
class Endless : public Component {
 private:
  void OnCreate() override {
    for (volatile std::uint64_t turns = 0;; turns = turns + 1) {
    }
  }
};
ENGINE_REGISTER_TYPE(Endless);

}  // namespace

ENGINE_MODULE_EXPORTS(exports) {
  exports.Add<Entry>("Test.Entry");
  exports.Add<Tools>("Test.Tools").Method("Ping", &Tools::Ping).Method("Repeat", &Tools::Repeat);
}
