#include "app/LayoutDump.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace zx {
namespace {

using Json = nlohmann::ordered_json;

Json RectJson(const eng::PixelRect& rect) {
  const glm::vec2 size = rect.Size();
  return Json::array({rect.min.x, rect.min.y, size.x, size.y});
}

const char* CoverName(eng::ControlPlacement::Cover cover) {
  switch (cover) {
    case eng::ControlPlacement::Cover::None: return "none";
    case eng::ControlPlacement::Cover::Partly: return "partly";
    case eng::ControlPlacement::Cover::Fully: return "fully";
  }
  return "none";
}

// The rect of the nearest object above this one that draws an image (a panel, a button).
Json BoxOf(const eng::SceneObject& object) {
  for (const eng::SceneObject* o = object.Parent(); o; o = o->Parent()) {
    const auto* image = o->GetComponent<eng::Image>();
    if (image && image->Enabled()) return RectJson(eng::FrameOf(*o).rect);
  }
  return nullptr;
}

}  // namespace

Json LayoutJson(eng::Engine& engine) {
  const eng::UiSystem& ui = eng::UiSystem::Of(engine);
  const glm::vec2 screen = engine.GetInput().ScreenSize();
  Json layout;
  layout["screen"] = Json::array({screen.x, screen.y});
  layout["upright"] = screen.y > screen.x;  // the game waits behind its turn card

  std::vector<eng::ControlPlacement> placements;
  ui.CollectPlacements(placements);
  Json controls = Json::array();
  for (const eng::ControlPlacement& p : placements) {
    controls.push_back({{"name", p.control->Owner().Name()},
                        {"rect", RectJson(p.rect)},
                        {"interactable", p.control->IsInteractable()},
                        {"onScreen", p.onScreen},
                        {"cover", CoverName(p.cover)},
                        {"coveredBy", p.coveredBy},
                        {"box", BoxOf(p.control->Owner())}});
  }
  layout["controls"] = std::move(controls);

  // A label is under a popup when a panel that takes pointers is drawn after it over its
  // middle (the popup's backdrop); a control drawn over it does not hide it: that is a text
  // under a button, for a test to find.
  std::vector<eng::UiDrawItem> drawn;
  ui.CollectDrawList(drawn);
  auto underAPanel = [&drawn](const eng::Label* label, glm::vec2 at) {
    std::size_t i = 0;
    while (i < drawn.size() && drawn[i].label != label) ++i;
    for (++i; i < drawn.size(); ++i) {
      const eng::Image* image = drawn[i].image;
      if (image && image->raycastTarget && drawn[i].rect.Contains(at) &&
          !image->Owner().GetComponent<eng::UiControl>()) {
        return true;
      }
    }
    return false;
  };
  std::vector<const eng::Label*> shown;
  ui.CollectLabels(shown);
  Json labels = Json::array();
  for (const eng::Label* label : shown) {
    if (label->Text().empty()) continue;
    const eng::UiFrame frame = eng::FrameOf(label->Owner());
    if (!frame.Valid()) continue;
    const bool covered = underAPanel(label, frame.rect.Centre());
    labels.push_back({{"name", label->Owner().Name()},
                      {"text", label->Text()},
                      {"rect", RectJson(frame.rect)},
                      {"fontPixels", label->fontSize * frame.scale.y},
                      {"box", BoxOf(label->Owner())},
                      {"covered", covered}});
  }
  layout["labels"] = std::move(labels);
  return layout;
}

}  // namespace zx
