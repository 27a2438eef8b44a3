// The renderer's work on the CPU allocates nothing once warm: a HUD's worth of buttons and
// labels (numbers rewritten every frame) and an overlay text turned into one frame's UI
// vertices. The GL side only refills buffers it has already grown. The same for the HUD of a
// ride as the game builds it, where only the score and the speed change from one frame to
// the next. And how long the font atlas takes to bake at start-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"
#include "render/FontAtlas.h"
#include "render/Renderer.h"
#include "render/UiBatch.h"
#include "render/UiPainter.h"
#include "tests/support/TempDir.h"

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

// Frames of the engine's UI turned into vertices, `change` making each frame's changes
// first; the loop must allocate nothing.
template <class Change>
void UiFrames(benchmark::State& state, eng::Engine& engine, Change change) {
  const eng::UiSystem& ui = eng::UiSystem::Of(engine);
  render::UiPainter painter(Font());
  render::UiBatch batch;
  std::vector<eng::UiDrawItem> items;
  const auto frame = [&] {
    change();
    ui.CollectDrawList(items);
    painter.Paint(items, ui.Overlay().Entries(), {1920, 1080}, batch);
    benchmark::DoNotOptimize(batch.Vertices().data());
  };
  for (int i = 0; i < 3; ++i) frame();  // warm: every buffer at its size

  const auto before = bench::AllocationCount();
  for (auto _ : state) frame();
  bench::ReportAllocations(state, before);
  state.counters["quads"] = static_cast<double>(batch.QuadCount());
  state.counters["painted"] = static_cast<double>(painter.LastPainted());
}

void BM_UiFrameToVertices(benchmark::State& state) {
  eng::Engine engine;
  engine.GetInput().SetScreenSize({1920, 1080});
  eng::SceneObject& canvas = engine.CreateObject("HUD");
  canvas.AddComponent<eng::Canvas>().matchWidthOrHeight = 1.0f;
  std::vector<eng::Label*> numbers;
  for (int i = 0; i < 12; ++i) {
    eng::SceneObject& button = engine.CreateObject("Button" + std::to_string(i), &canvas);
    button.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.1f + 0.07f * i, 0.9f}, .pivot = glm::vec2(0.5f), .size = {120, 70}});
    button.AddComponent<eng::Image>().colour = {1.0f, 0.62f, 0.1f, 1.0f};
    button.AddComponent<eng::Button>();
    eng::SceneObject& caption = engine.CreateObject("Caption", &button);
    caption.AddComponent<eng::UiRect>().Stretch();
    eng::Label& label = caption.AddComponent<eng::Label>();
    label.fontSize = 30;
    label.SetText("Wheelie");
    eng::SceneObject& score = engine.CreateObject("Score" + std::to_string(i), &canvas);
    score.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.1f + 0.07f * i, 0.1f}, .pivot = glm::vec2(0.5f), .size = {200, 60}});
    numbers.push_back(&score.AddComponent<eng::Label>());
  }
  engine.Step();
  const std::string fps = "FPS: 60.0";
  std::int64_t score = 1000000;
  UiFrames(state, engine, [&] {
    for (eng::Label* label : numbers)
      label->SetNumber(score = score < 9999999 ? score + 1 : 1000000);
    eng::UiSystem::Of(engine).Overlay().Clear();
    eng::UiSystem::Of(engine).Overlay().Add({{5, 5}, {505, 505}}, fps);
  });
}
BENCHMARK(BM_UiFrameToVertices);

void BM_RideUiFrameToVertices(benchmark::State& state) {
  // The autopilot plays into the ride, as a player would, and stops two seconds into it.
  zxtest::TempDir data;
  zx::SessionSettings settings;
  settings.dataDir = data.Path();
  settings.openPreferences = zx::PreferencesIn(settings.dataDir);
  zx::GameSession session(settings);
  session.Engine().GetInput().SetScreenSize({1920, 1080});
  int rideFrames = 0;
  zx::AutopilotOptions pilot;
  pilot.frame = [&] {
    session.Step();
    if (GameManager::gamecontroller == GameController::play) ++rideFrames;
    return rideFrames < 120;
  };
  zx::RunAutopilot(session, pilot, nullptr);
  const UI_Manager* hud = session.Engine().FindComponent<UI_Manager>();
  eng::Label* score = hud ? hud->score.Get() : nullptr;
  eng::Label* speed = hud ? hud->speedlabel.Get() : nullptr;
  if (rideFrames < 120 || !score || !speed) {
    state.SkipWithError("no ride with a score and a speed label on show");
    return;
  }
  // As the HUD writes them: the score, and the speed in km/h (three digits, as at speed).
  std::int64_t points = 1000000;
  int kmh = 100;
  char speedText[16];
  UiFrames(state, session.Engine(), [&] {
    // Seven digits throughout (a digit more would paint the whole HUD anew, once).
    points = points < 9999000 ? points + 37 : 1000000;
    score->SetNumber(points);
    kmh = kmh >= 300 ? 100 : kmh + 1;
    char* end = std::to_chars(speedText, speedText + 8, kmh).ptr;
    end = std::copy_n(" km/h", 5, end);
    speed->SetText(std::string_view(speedText, static_cast<std::size_t>(end - speedText)));
  });
}
BENCHMARK(BM_RideUiFrameToVertices);

void BM_FontAtlasBake(benchmark::State& state) {
  for (auto _ : state) {
    render::FontAtlas atlas;
    std::string why;
    benchmark::DoNotOptimize(atlas.Load(render::DefaultFontPath(), why));
  }
}
BENCHMARK(BM_FontAtlasBake)->Unit(benchmark::kMillisecond);

}  // namespace
