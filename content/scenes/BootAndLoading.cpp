// The boot scene and the loading screen.
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "game/run/FlowComponents.h"
#include "game/run/LoadAsync.h"

namespace content {

// The canvas carries no control, only a backdrop and the title; Startscene sits on an object of
// its own, outside the canvas.
void BuildBootScene(eng::Engine& engine) {
  engine.CreateObject("Startscene").AddComponent<Startscene>();
  eng::SceneObject& canvas = ui::MakeCanvas(engine, "BootCanvas");
  ui::MakePanel(canvas, "Backdrop", {.size = {4000, 4000}});
  ui::MakeLabelAt(
      canvas, "Title",
      {.text = "ZEPHYRAX", .size = {900, 140}, .fontSize = 110, .colour = palette::kAmber});
}

// The widgets come first because the loader at the end is handed pointers to the bar and the
// label.
void BuildLoadingScene(eng::Engine& engine) {
  eng::SceneObject& canvas = ui::MakeCanvas(engine, "LoadingCanvas");
  ui::MakePanel(canvas, "Backdrop", {.size = {4000, 4000}});
  ui::MakeLabelAt(canvas, "Title",
                  {.text = "ZEPHYRAX",
                   .anchor = {0.5f, 0.4f},
                   .size = {900, 120},
                   .fontSize = 90,
                   .colour = palette::kAmber});

  eng::SceneObject& sliderObject = ui::MakePanel(
      canvas, "slider", {.anchor = {0.5f, 0.62f}, .size = {700, 28}, .colour = palette::kDusk});
  auto& bar = sliderObject.AddComponent<eng::Bar>();
  // A child stretched over the slider's panel, so the amber fill lies within the dusk track and
  // takes its size from it.
  eng::SceneObject& fill = engine.CreateObject("Fill", &sliderObject);
  fill.AddComponent<eng::UiRect>().Stretch();
  auto& fillImage = fill.AddComponent<eng::Image>();
  fillImage.colour = palette::kAmber;
  // The fill takes no pointer hits of its own.
  fillImage.raycastTarget = false;
  bar.SetFillImage(&fillImage);
  // The bar's value is thus a share of the whole: 0.5 stands for half the track.
  bar.SetRange(0.0f, 1.0f);

  eng::Label& percentage = ui::MakeLabelAt(
      canvas, "percentage", {.anchor = {0.5f, 0.7f}, .size = {700, 50}, .fontSize = 36});
  auto& loader = engine.CreateObject("LoadAsync").AddComponent<LoadAsync>();
  // The same constant names the scene in GamePlayScene, so the two stay in step.
  loader.sceneToLoad = kGameScene;
  loader.slider = &bar;
  loader.percentage = &percentage;
}

}  // namespace content
