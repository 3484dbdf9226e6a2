/*
 * Ties each authored name to a member, gives an editor the texts to show beside them, and pulls
 * loaded numbers into range. Describe and EditorHints share the same field names, and OnLoaded
 * works on the values after they are in place.
 */
#include "components/view_transition_setting.h"

#include <algorithm>
#include <array>

namespace Quarn::Components {

using namespace Engine;

void ViewTransitionSetting::Describe(Fields<ViewTransitionSetting>& fields) {
  using Self = ViewTransitionSetting;
  fields.Add("Enabled", &Self::Enabled);
  fields.Add("HoleTexture", &Self::HoleTexture);
  fields.Add("HoleRadiusUv", &Self::HoleRadiusUv);
  fields.Add("MaskColor", &Self::MaskColor);
  fields.Add("CloseDuration", &Self::CloseDuration);
  fields.Add("CloseCurve", &Self::CloseCurve);
  fields.Add("DelayFramesBeforeOpen", &Self::DelayFramesBeforeOpen);
  fields.Add("MinBlackSeconds", &Self::MinBlackSeconds);
  fields.Add("OpenDuration", &Self::OpenDuration);
  fields.Add("OpenCurve", &Self::OpenCurve);
  fields.Add("HoleCenter", &Self::HoleCenter);
  fields.Add("MaxRadiusScale", &Self::MaxRadiusScale);
  fields.Add("SortingOrder", &Self::SortingOrder);
}
ENGINE_REGISTER_TYPE(ViewTransitionSetting);

std::span<const ViewTransitionSetting::EditorHint> ViewTransitionSetting::EditorHints() {
  // The table is static, so the returned span stays valid after the call. Each entry's first
  // string repeats a name given to Describe, so renaming a field means changing both.
  static constexpr auto kHints = std::to_array<EditorHint>({
      {"Enabled", "", "总开关。关掉后切界面不再挡"},
      {"HoleTexture", "贴图",
       "洞贴图: 中间透明圆, 四周不透明(最外圈像素必须不透明, 会被 Clamp 延伸到全屏)。"
       "颜色乘 MaskColor, 所以贴图做白色即可。空 = 运行时生成一张默认的"},
      {"HoleRadiusUv", "",
       "贴图里透明圆的半径, 以贴图宽度为 1 计(圆心固定在贴图中心)。默认图是 0.49"},
      {"MaskColor", "", "遮罩颜色(乘到贴图上)"},
      {"CloseDuration", "收缩(变黑)", ""},
      {"CloseCurve", "", "横轴 0~1 = 时间, 纵轴 0~1 = 进度(0 洞全开, 1 全黑)"},
      {"DelayFramesBeforeOpen", "全黑停留",
       "新界面加载完后再等几帧才开始倒放, 让布局、列表和骨骼动画先稳定首帧"},
      {"MinBlackSeconds", "", "全黑最短停留秒数(从收黑完成开始算), 加载很快时也至少黑这么久"},
      {"OpenDuration", "展开(倒放)", ""},
      {"OpenCurve", "", "横轴 0~1 = 时间, 纵轴 0~1 = 洞展开程度(0 全黑, 1 洞全开)"},
      {"HoleCenter", "洞", "洞中心, 屏幕归一化坐标(0,0 左下 ~ 1,1 右上)"},
      {"MaxRadiusScale", "", "洞全开时的半径 = 中心到最远屏幕角距离 × 这个倍数(>1 让羽化边也出屏)"},
      {"SortingOrder", "层级",
       "Overlay 画布的 sortingOrder。Overlay 本来就画在所有相机之后(压住界面 / 弹窗 / 引导), "
       "这个值只在和其它 Overlay 画布之间排序时起作用"},
  });
  return kHints;
}

// Curves, colour, centre and sorting order are taken as authored; only the numbers below are
// limited.
void ViewTransitionSetting::OnLoaded() {
  // The circle sits in the middle of the texture, so at 0.5 widths it touches the sides and cannot
  // grow further. An authored 0.7 becomes 0.5, and 0 becomes 0.05.
  HoleRadiusUv = std::clamp(HoleRadiusUv, 0.05F, 0.5F);
  CloseDuration = std::max(CloseDuration, 0.0F);
  DelayFramesBeforeOpen = std::max(DelayFramesBeforeOpen, 0);
  MinBlackSeconds = std::max(MinBlackSeconds, 0.0F);
  OpenDuration = std::max(OpenDuration, 0.0F);
  // Below 1 the open hole would stop short of the farthest corner, and the mask would still show
  // there.
  MaxRadiusScale = std::max(MaxRadiusScale, 1.0F);
}

}  // namespace Quarn::Components
