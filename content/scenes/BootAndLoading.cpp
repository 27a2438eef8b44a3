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

void BuildBootScene(eng::Engine& engine) {
  engine.CreateObject("Startscene").AddComponent<Startscene>();
  eng::SceneObject& canvas = ui::MakeCanvas(engine, "BootCanvas");
  ui::MakePanel(canvas, "Backdrop", {0.5f, 0.5f}, {0, 0}, {4000, 4000}, palette::kNight);
  ui::MakeLabelAt(canvas, "Title", {}, {0.5f, 0.5f}, {0, 0}, {900, 140}, 110, palette::kAmber,
                  "ZEPHYRAX");
}

void BuildLoadingScene(eng::Engine& engine) {
  eng::SceneObject& canvas = ui::MakeCanvas(engine, "LoadingCanvas");
  ui::MakePanel(canvas, "Backdrop", {0.5f, 0.5f}, {0, 0}, {4000, 4000}, palette::kNight);
  ui::MakeLabelAt(canvas, "Title", {}, {0.5f, 0.4f}, {0, 0}, {900, 120}, 90, palette::kAmber,
                  "ZEPHYRAX");

  eng::SceneObject& sliderObject =
      ui::MakePanel(canvas, "slider", {0.5f, 0.62f}, {0, 0}, {700, 28}, palette::kDusk);
  auto& bar = sliderObject.AddComponent<eng::Bar>();
  eng::SceneObject& fill = engine.CreateObject("Fill", &sliderObject);
  fill.AddComponent<eng::UiRect>().Stretch({0, 0}, {1, 1});
  auto& fillImage = fill.AddComponent<eng::Image>();
  fillImage.colour = palette::kAmber;
  fillImage.raycastTarget = false;
  bar.SetFillImage(&fillImage);
  bar.SetRange(0.0f, 1.0f);

  eng::Label& percentage = ui::MakeLabelAt(canvas, "percentage", {}, {0.5f, 0.7f}, {0, 0},
                                           {700, 50}, 36, palette::kInk);
  auto& loader = engine.CreateObject("LoadAsync").AddComponent<LoadAsync>();
  loader.sceneToLoad = kGameScene;
  loader.slider = &bar;
  loader.percentage = &percentage;
}

}  // namespace content
