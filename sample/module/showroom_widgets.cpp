#include "showroom_widgets.h"

#include <cmath>
#include <map>
#include <set>

#include "boot/services/g_util.h"
#include "engine/canvas/slider.h"
#include "ui/g_dropdown.h"
#include "ui/red_dot.h"
#include "ui/whitelist_graphic_raycaster.h"
#include "ui/widgets/rect_transform_follower.h"
#include "ui/widgets/simple_shake.h"
#include "ui/widgets/sliced_filled_image.h"
#include "ui/widgets/text_widgets.h"
#include "ui/widgets/ui_clip_gradient.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

constexpr auto kMailKey = "mail";
constexpr Vec2 kAboveButton{0, 40};

class WidgetsViewObject : public SubUIViewObject {
 public:
  Ref<GDropdown> Dropdown_Direction;
  Ref<SlicedFilledImage> Fill_Bar;
  Ref<Slider> Slider_Amount;
  Ref<TextTemplate> Template_Amount;
  Ref<UIClipGradient> Gradient_Clip;
  Ref<CapitalizedLabel> Capital_Story;
  Ref<GButton> Btn_Mail;
  Ref<GButton> Btn_Send;
  Ref<GButton> Btn_Guide;
  Ref<RectTransformFollower> Follower_Hint;
  Ref<SimpleShake> Shake_Hint;

  void BindCrComponents() override {
    Bind(Dropdown_Direction, "Dropdown_Direction");
    Bind(Fill_Bar, "Fill_Bar");
    Bind(Slider_Amount, "Slider_Amount");
    Bind(Template_Amount, "Template_Amount");
    Bind(Gradient_Clip, "Gradient_Clip");
    Bind(Capital_Story, "Capital_Story");
    Bind(Btn_Mail, "Btn_Mail");
    Bind(Btn_Send, "Btn_Send");
    Bind(Btn_Guide, "Btn_Guide");
    Bind(Follower_Hint, "Follower_Hint");
    Bind(Shake_Hint, "Shake_Hint");
  }
};

using View = std::shared_ptr<const WidgetsViewObject>;

class Counts : public IRedDotProvider {
 public:
  void Set(const std::string& key, int count) {
    counts_[key] = count;
    for (const Callback& callback : std::set(callbacks_[key])) (*callback)(count);
  }

  int GetCount(const std::string& key) override { return counts_[key]; }
  void Register(const std::string& key, const Callback& callback) override {
    callbacks_[key].insert(callback);
  }
  void Unregister(const std::string& key, const Callback& callback) override {
    callbacks_[key].erase(callback);
  }

 private:
  std::map<std::string, int> counts_;
  std::map<std::string, std::set<Callback>> callbacks_;
};

void WireFill(const View& view) {
  view->Dropdown_Direction->SetOptions({"向右", "向左", "向上", "向下"}, 0);
  view->Dropdown_Direction->OnValueChanged.Add(
      [view](int index) { view->Fill_Bar->SetFillDirection(static_cast<FillDirection>(index)); });

  const auto showAmount = [view](float amount) {
    view->Fill_Bar->SetFillAmount(amount);
    view->Template_Amount->SetText({std::to_string(std::lround(amount * 100)), "100"});
    view->Gradient_Clip->clipRight = 1 - amount;
    view->Gradient_Clip->MarkMeshDirty();
  };
  view->Slider_Amount->onValueChanged.Add(showAmount);
  showAmount(view->Slider_Amount->Value());
}

void BeginGuide(const View& view) {
  WhitelistGraphicRaycaster::Add(GUtil::GetHierarchyPath(view->Btn_Mail->GetTransform()));
  WhitelistGraphicRaycaster::OnHitNonWhitelist = [view] { view->Shake_Hint->StartShake(0.3F, 8); };
  view->Follower_Hint->SetTarget(view->Btn_Mail->RectTransform(), kAboveButton);
  view->Follower_Hint->Owner().SetActive(true);
}

void EndGuide(const View& view) {
  WhitelistGraphicRaycaster::Clear();
  WhitelistGraphicRaycaster::OnHitNonWhitelist = nullptr;
  view->Shake_Hint->StopShake();
  view->Follower_Hint->Owner().SetActive(false);
}

void WireMail(const View& view, const Ref<Label>& status) {
  const auto counts = std::make_shared<Counts>();
  counts->Set(kMailKey, 1);
  RedDotBridge::Provider = counts;

  view->Btn_Send->SetClickFunc([counts, status](const PointerEvent& /*event*/) {
    counts->Set(kMailKey, counts->GetCount(kMailKey) + 1);
    status->SetText(Format("信箱里有 {0} 封信", counts->GetCount(kMailKey)));
    return CompletedTask();
  });
  view->Btn_Mail->SetClickFunc([view, counts, status](const PointerEvent& /*event*/) {
    status->SetText(Format("读了 {0} 封信", counts->GetCount(kMailKey)));
    counts->Set(kMailKey, 0);
    EndGuide(view);
    return CompletedTask();
  });
  view->Btn_Guide->SetClickFunc([view, status](const PointerEvent& /*event*/) {
    status->SetText("引导中：别的地方都不会有反应");
    BeginGuide(view);
    return CompletedTask();
  });
}

}  // namespace

void WireWidgets(const Ref<ComponentRefHub>& hub, const Ref<Label>& status) {
  const auto view = std::make_shared<WidgetsViewObject>();
  view->InitializeByHub(hub);
  WireFill(view);
  WireMail(view, status);
  EndGuide(view);  // the whitelist outlives a restart
  view->Capital_Story->SetText(
      "从前有一座小岛，岛上有一间小屋。Every morning the sun came in through its blue windows.");
}

}  // namespace Sample
