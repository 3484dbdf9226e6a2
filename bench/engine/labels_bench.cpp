#include <benchmark/benchmark.h>
#include <utf8.h>

#include <cmath>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/content/asset_source.h"
#include "engine/host/frame_loop.h"
#include "engine/host/host.h"
#include "engine/render/frame_builder.h"
#include "engine/scene/template.h"

namespace {

using namespace Engine;

constexpr int kLength = 140;
constexpr float kFontSize = 24;
constexpr double kFrameSeconds = 0.016;

/// Labels of `kLength` Chinese characters each, none in two, two to a row on a phone's screen.
struct Labels {
  explicit Labels(int count) : host(TheHost()) {
    TheHost().screen.size = {750, 1334};
    std::vector<std::string> children;
    for (int i = 0; i < count; ++i) {
      const Vec2 cell(i % 2, i / 2);  // two to a row, from the top
      std::u32string codes;
      for (int k = 0; k < kLength; ++k) codes.push_back(U'\u4e00' + kLength * i + k);
      children.push_back(Format(
          R"({{"components": [
                {{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                  "anchoredPosition": [{0}, {1}], "sizeDelta": [375, 266]}},
                {{"type": "Label", "fontSize": {2}, "text": "{3}"}}]}})",
          (cell.x + 0.5F) * 375, 1334 - (cell.y + 0.5F) * 266, kFontSize, utf8::utf32to8(codes)));
    }
    const std::string screen = Format(
        R"({{"components": [{{"type": "Canvas"}}], "children": [{0}]}})", Join(children, ","));
    root = Template::FromFile({"Labels.json", screen, BuiltInResources()})->Instantiate();
    for (int i = 0; i < count; ++i) labels.push_back(root->Child(i).GetComponent<Label>());
    TheHost().draw = [this] { BuildFrame(list); };
  }
  ~Labels() {
    FrameLoop::Shutdown();
    TheHost() = host;
  }

  /// Sets the font size of each as an animator does.
  void SetFontSize(float size) {
    for (const Ref<Label>& label : labels) {
      label->Type().fields().Find("fontSize")->Animate(label.Get(), Vec4(size));
      label->OnLoaded();
    }
  }

  void Counters(benchmark::State& state, std::uint64_t drawnBefore) const {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["glyphs_drawn_per_frame"] =
        static_cast<double>(GlyphAtlas::DrawnCount() - drawnBefore) / frames;
    state.counters["pages"] = GlyphAtlas::PageCount();
    std::size_t vertices = 0;
    for (const Ref<Label>& label : labels) vertices += label->GetMesh().vertices.size();
    state.counters["glyphs_shown"] = static_cast<double>(vertices) / 4;
  }

  /// As it was before.
  Host host;
  Ref<SceneObject> root;
  std::vector<Ref<Label>> labels;
  DrawList list;
};

/// One frame in which the labels are laid out and their meshes built again, from the glyphs that
/// are already on the pages.
void LabelsStill(benchmark::State& state) {
  Labels labels(static_cast<int>(state.range(0)));
  FrameLoop::Step(kFrameSeconds);
  const std::uint64_t drawnBefore = GlyphAtlas::DrawnCount();
  for ([[maybe_unused]] auto iteration : state) {
    for (const Ref<Label>& label : labels.labels) label->MarkAllDirty();
    FrameLoop::Step(kFrameSeconds);
  }
  labels.Counters(state, drawnBefore);
}
BENCHMARK(LabelsStill)->Arg(10)->Unit(benchmark::kMicrosecond);

/// The same, with the font size of every label moving between 16 and 32 and back in a second.
void LabelsAnimatedSize(benchmark::State& state) {
  constexpr int kFramesPerSwing = 60;
  Labels labels(static_cast<int>(state.range(0)));
  int frame = 0;
  const auto step = [&] {
    const double phase = 2 * M_PI * (frame++ % kFramesPerSwing) / kFramesPerSwing;
    labels.SetFontSize(kFontSize + static_cast<float>(8 * std::sin(phase)));
    FrameLoop::Step(kFrameSeconds);
  };
  while (frame < kFramesPerSwing) step();
  const std::uint64_t drawnBefore = GlyphAtlas::DrawnCount();
  for ([[maybe_unused]] auto iteration : state) step();
  labels.Counters(state, drawnBefore);
}
BENCHMARK(LabelsAnimatedSize)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
