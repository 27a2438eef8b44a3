// The renderer's work on the CPU allocates nothing once warm: a HUD's worth of buttons and
// labels (numbers rewritten every frame) and an overlay text turned into one frame's UI
// vertices. The GL side only refills buffers it has already grown. And how long the font
// atlas takes to bake at start-up.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "render/FontAtlas.h"
#include "render/Renderer.h"
#include "render/UiBatch.h"
#include "render/UiPainter.h"

namespace {

const render::FontAtlas& Font() {
  static const render::FontAtlas font = [] {
    render::FontAtlas atlas;
    std::string why;
    if (!atlas.Load(render::DefaultFontPath(), why)) std::abort();
    return atlas;
  }();
  return font;
}

void BM_UiFrameToVertices(benchmark::State& state) {
  eng::Engine engine;
  engine.GetInput().SetScreenSize({1920, 1080});
  eng::SceneObject& canvas = engine.CreateObject("HUD");
  canvas.AddComponent<eng::Canvas>().matchWidthOrHeight = 1.0f;
  std::vector<eng::Label*> numbers;
  for (int i = 0; i < 12; ++i) {
    eng::SceneObject& button = engine.CreateObject("Button" + std::to_string(i), &canvas);
    button.AddComponent<eng::UiRect>().Place({0.1f + 0.07f * i, 0.9f}, {0.5f, 0.5f}, {0, 0},
                                             {120, 70});
    button.AddComponent<eng::Image>().colour = {1.0f, 0.62f, 0.1f, 1.0f};
    button.AddComponent<eng::Button>();
    eng::SceneObject& caption = engine.CreateObject("Caption", &button);
    caption.AddComponent<eng::UiRect>().Stretch({0, 0}, {1, 1});
    eng::Label& label = caption.AddComponent<eng::Label>();
    label.fontSize = 30;
    label.SetText("Wheelie");
    eng::SceneObject& score = engine.CreateObject("Score" + std::to_string(i), &canvas);
    score.AddComponent<eng::UiRect>().Place({0.1f + 0.07f * i, 0.1f}, {0.5f, 0.5f}, {0, 0},
                                            {200, 60});
    numbers.push_back(&score.AddComponent<eng::Label>());
  }
  engine.Step();
  const eng::UiSystem& ui = eng::UiSystem::Of(engine);
  render::UiPainter painter(Font());
  render::UiBatch batch;
  std::vector<eng::UiDrawItem> items;
  const std::string fps = "FPS: 60.0";
  std::int64_t score = 1000000;
  const auto frame = [&] {
    for (eng::Label* label : numbers) label->SetNumber(score++);
    eng::UiSystem::Of(engine).Overlay().Clear();
    eng::UiSystem::Of(engine).Overlay().Add({{5, 5}, {505, 505}}, fps);
    ui.CollectDrawList(items);
    batch.Clear();
    painter.Paint(items, ui.Overlay().Entries(), {1920, 1080}, batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  };
  for (int i = 0; i < 3; ++i) frame();  // warm: every buffer at its size

  const auto before = bench::AllocationCount();
  for (auto _ : state) frame();
  bench::ReportAllocations(state, before);
  state.counters["quads"] = static_cast<double>(batch.QuadCount());
}
BENCHMARK(BM_UiFrameToVertices);

void BM_FontAtlasBake(benchmark::State& state) {
  for (auto _ : state) {
    render::FontAtlas atlas;
    std::string why;
    benchmark::DoNotOptimize(atlas.Load(render::DefaultFontPath(), why));
  }
}
BENCHMARK(BM_FontAtlasBake)->Unit(benchmark::kMillisecond);

}  // namespace
