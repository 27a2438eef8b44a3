// The ride's widgets on the screen canvas: the score, the combo panel, the speed display,
// the steering, brake and wheelie buttons, the pause control and panel, and the pre-run
// countdown. Controls are named after the operation they call.
#include "content/glue/ControlsFollowArea.h"
#include "content/glue/CountdownLabel.h"
#include "content/glue/RideKeys.h"
#include "content/glue/SceneEvents.h"
#include "content/ride/CrashLook.h"
#include "content/ride/HudGauges.h"
#include "content/scenes/GamePlayParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "game/run/ComboLinkUI.h"
#include "game/run/FlowComponents.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace content {
namespace {

using namespace content::palette;

// The combo panel pops at each bonus ("NewCombo") and fades when the combo closes
// ("Finish"); at the end of the fade it hides itself until the next bonus shows it.
void AddComboStates(eng::Animator& animator, eng::SceneObject& panel) {
  eng::Ref<eng::SceneObject> self = &panel;
  eng::AnimatorStateDef shown("Shown");
  eng::AnimatorStateDef pop("Pop", 0.25f);
  pop.pose = [self](eng::Animator&, float t) {
    const float grow = 1.0f + 0.25f * (1.0f - t);
    if (eng::SceneObject* p = self.Get()) p->GetTransform().SetLocalScale(glm::vec3(grow));
  };
  eng::AnimatorStateDef finish("Finish", 0.5f);
  finish.pose = [self](eng::Animator&, float t) {
    eng::SceneObject* p = self.Get();
    if (!p) return;
    p->GetTransform().SetLocalScale(glm::vec3(1.0f - 0.3f * t));
    if (t >= 1.0f) p->SetActive(false);
  };
  animator.AddState(std::move(shown));
  animator.AddState(std::move(pop));
  animator.AddState(std::move(finish));
  using Cond = eng::AnimatorCondition;
  animator.AddTransition(eng::Animator::kAnyState, "Pop", Cond::Trigger("NewCombo"));
  animator.AddTransition(eng::Animator::kAnyState, "Finish", Cond::Trigger("Finish"));
  animator.AddTransition("Pop", "Shown", Cond::Finished());
}

// The ride's buttons are see-through, so that the cars under them stay in sight; their
// signs stay clear.
constexpr float kRideButtonAlpha = 0.42f;
constexpr glm::vec4 kSign{kInk.x, kInk.y, kInk.z, 0.9f};

// A button held down for as long as the pointer stays on it.
eng::Button& HeldButton(eng::SceneObject& parent, const char* name, std::string_view rowId,
                        std::string_view sign, glm::vec2 anchor, glm::vec2 offset,
                        glm::vec4 colour) {
  colour.a = kRideButtonAlpha;
  auto& button = ui::MakeButton(
      parent, name,
      {.rowId = rowId, .anchor = anchor, .offset = offset, .size = {170, 170}, .colour = colour});
  if (!sign.empty()) {
    ui::MakeLabel(button.Owner(), std::string(name) + "Sign", {}, 80, kSign, sign);
  }
  return button;
}

void BuildScoreAndSpeed(eng::SceneObject& ride, UI_Manager& ui) {
  // Below the corner where the frame-rate display sits.
  ui::MakeLabelAt(ride, "TXT_Score",
                  {.rowId = "TXT_Score",
                   .anchor = {0.0f, 0.0f},
                   .offset = {30, 64},
                   .size = {240, 40},
                   .fontSize = 30,
                   .alignment = eng::TextAlign::MiddleLeft});
  eng::Label& score = ui::MakeLabelAt(ride, "score",
                                      {.text = "0",
                                       .anchor = {0.0f, 0.0f},
                                       .offset = {30, 104},
                                       .size = {400, 70},
                                       .fontSize = 64,
                                       .colour = kAmber,
                                       .alignment = eng::TextAlign::MiddleLeft});
  ui.score = &score;

  eng::SceneObject& panel = ui::MakePanel(
      ride, "ComboPanel", {.anchor = {0.5f, 0.0f}, .offset = {0, 30}, .size = {380, 120}});
  ui.combo = &panel;
  ui.multiplierlabel = &ui::MakeLabelAt(panel, "multiplierlabel",
                                        {.text = "+0",
                                         .anchor = {0.5f, 0.0f},
                                         .offset = {0, 10},
                                         .size = {360, 64},
                                         .fontSize = 60,
                                         .colour = kAmber});
  ui.combodefine = &ui::MakeLabelAt(panel, "combodefine",
                                    {.anchor = {0.5f, 1.0f}, .offset = {0, -8}, .size = {360, 40}});
  eng::Animator& comboAnimator = panel.AddComponent<eng::Animator>();
  AddComboStates(comboAnimator, panel);
  // The relay through which the panel's animation events fire its triggers.
  panel.AddComponent<ComboLinkUI>().animator = &comboAnimator;
  panel.SetActive(false);

  ui.speedlabel = &ui::MakeLabelAt(ride, "speedlabel",
                                   {.text = "0 km/h",
                                    .anchor = {0.5f, 1.0f},
                                    .offset = {0, -70},
                                    .size = {320, 60},
                                    .fontSize = 48});
  eng::SceneObject& back = ui::MakePanel(
      ride, "SpeedBarBack",
      {.anchor = {0.5f, 1.0f}, .offset = {0, -28}, .size = {440, 26}, .colour = kDusk});
  back.GetComponent<eng::Panel>()->raycastTarget = false;
  // The bar holds the HUD's reading; its fill, a needle of a gauge, follows it smoothly.
  eng::SceneObject& barObject = ride.GetEngine().CreateObject("slideaway", &ride);
  barObject.AddComponent<eng::UiRect>().Place(
      {.anchor = {0.5f, 1.0f}, .position = {0, -28}, .size = {440, 26}});
  auto& bar = barObject.AddComponent<eng::Bar>();
  bar.SetRange(0.0f, 1.0f);
  eng::SceneObject& fillObject = ui::MakeGroup(barObject, "RevFill");
  auto& fill = fillObject.AddComponent<eng::Image>();
  fill.colour = kAmber;
  fill.raycastTarget = false;
  fill.SetFillAmount(0.0f);
  auto& rev = barObject.AddComponent<RevGauge>();
  rev.bar = &bar;
  rev.fill = &fill;
  ui.slideaway = &bar;
}

void BuildControls(eng::SceneObject& ride, GamePlayRefs& refs) {
  // The run's control area: the crash makes it non-interactive.
  eng::SceneObject& area = ui::MakeGroup(ride, "GameplayControls");
  auto& areaButton = area.AddComponent<eng::Button>();
  UI_Manager* ui = refs.uiManager.Get();
  ui->gameplaycontainer = &areaButton;

  auto& left = HeldButton(area, "ButtonLeft", {}, "<", {0.0f, 1.0f}, {115, -115}, kSlate);
  left.onPointerDown.Add([ui] { ui->ButtonLeft(); });
  left.onPointerUp.Add([ui] { ui->ButtonUnpressed(); });
  auto& right = HeldButton(area, "ButtonRight", {}, ">", {0.0f, 1.0f}, {305, -115}, kSlate);
  right.onPointerDown.Add([ui] { ui->ButtonRight(); });
  right.onPointerUp.Add([ui] { ui->ButtonUnpressed(); });
  refs.steerLeft = &left.Owner();
  refs.steerRight = &right.Owner();

  auto& brake = HeldButton(area, "ButtonBreak", "TXT_Brake", {}, {1.0f, 1.0f}, {-305, -115}, kOff);
  brake.onPointerDown.Add([ui] { PressBrake(*ui); });
  brake.onPointerUp.Add([ui] { ui->ButtonBreak(false); });
  auto& wheelie = HeldButton(area, "ButtonNitro", {}, "^", {1.0f, 1.0f}, {-115, -115}, kTeal);
  wheelie.onPointerDown.Add([ui] { ui->ButtonNitro(true); });
  wheelie.onPointerUp.Add([ui] { ui->ButtonNitro(false); });
  area.AddComponent<ControlsFollowArea>().area = &areaButton;
}

// The wheelie's pitch, above the speed, while the nose is up; near the tip, a warning.
void BuildWheelieGauge(eng::SceneObject& ride) {
  eng::SceneObject& holder = ui::MakeGroup(ride, "WheelieGauge");
  auto& gauge = holder.AddComponent<WheelieGauge>();
  eng::SceneObject& shown = ui::MakePanel(
      holder, "WheeliePitch",
      {.anchor = {0.5f, 1.0f}, .offset = {0, -138}, .size = {300, 18}, .colour = kDusk});
  shown.GetComponent<eng::Panel>()->raycastTarget = false;
  eng::SceneObject& fillObject = ui::MakeGroup(shown, "WheeliePitchFill");
  auto& fill = fillObject.AddComponent<eng::Image>();
  fill.raycastTarget = false;
  shown.SetActive(false);
  eng::Label& warning = ui::MakeLabelAt(holder, "TXT_TooSteep",
                                        {.rowId = "TXT_TooSteep",
                                         .anchor = {0.5f, 1.0f},
                                         .offset = {0, -166},
                                         .size = {420, 50},
                                         .fontSize = 40,
                                         .colour = kWarning});
  warning.Owner().SetActive(false);
  gauge.gauge = &shown;
  gauge.fill = &fill;
  gauge.warning = &warning.Owner();
}

// The crash's flash over the whole ride, under the HUD's widgets.
void BuildCrashFlash(eng::SceneObject& ride) {
  eng::SceneObject& holder = ui::MakeGroup(ride, "CrashFlash");
  eng::SceneObject& flash = ui::MakeGroup(holder, "CrashFlashImage");
  auto& image = flash.AddComponent<eng::Image>();
  image.raycastTarget = false;
  flash.SetActive(false);
  holder.AddComponent<CrashFlash>().flash = &image;
}

// The scene's own words that the text table has no row for.
constexpr const char* kPausedTitle = "PAUSED";
constexpr const char* kResumeCaption = "RESUME";

void BuildPause(eng::SceneObject& ride, GamePlayRefs& refs) {
  const eng::Ref<UI_Manager> flow = refs.uiManager;
  auto& pause = ui::MakeButton(
      ride, "Pausebackbutton",
      {.anchor = {1.0f, 0.0f}, .offset = {-24, 24}, .size = {ui::kThumb + 16, ui::kThumb + 16}});
  ui::MakeLabel(pause.Owner(), "PauseSign", {}, 52, kInk, "II");
  pause.onClick.Add([flow] {
    sound::Secondary();
    if (UI_Manager* ui = flow.Get()) ui->Pausebackbutton();
  });

  // Its title, the sound switches, and resume beside the way back to the menu.
  const ui::Dialog dialog = ui::MakeDialog(*refs.hud, "PausePanel", {.size = {820, 500}});
  refs.pausePanel = dialog.root;
  eng::SceneObject& box = *dialog.box;
  ui::MakeLabelAt(box, "PausedTitle",
                  {.text = kPausedTitle,
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 30},
                   .size = {600, 80},
                   .fontSize = 60,
                   .colour = kAmber});
  MakeAudioSwitch(refs, box, AudioSwitch::Music, {40, 150});
  MakeAudioSwitch(refs, box, AudioSwitch::SFX, {440, 150});
  auto& resume = ui::MakeButton(box, "UnPauseGame",
                                {.text = kResumeCaption,
                                 .anchor = {0.0f, 1.0f},
                                 .offset = {40, -40},
                                 .size = {360, ui::kThumb + 24},
                                 .colour = kAmber});
  resume.onClick.Add([flow] {
    sound::Primary();
    if (UI_Manager* ui = flow.Get()) ui->Resume();
  });
  auto& menu = ui::MakeButton(box, "Menu",
                              {.rowId = "TXT_Menu",
                               .anchor = {1.0f, 1.0f},
                               .offset = {-40, -40},
                               .size = {280, ui::kThumb + 24},
                               .colour = kTeal});
  menu.onClick.Add([flow] {
    sound::Secondary();
    if (UI_Manager* ui = flow.Get()) ui->Menu();
  });
  // On the open panel the back key resumes, as the resume control does.
  ui::AsPopup(*dialog.root, resume);
  dialog.root->SetActive(false);
}

void BuildCountdown(GamePlayRefs& refs) {
  eng::SceneObject& counter = ui::MakeGroup(*refs.hud, "CountDown");
  eng::Label& number = ui::MakeLabel(counter, "CountDownNumber", {}, 220, kAmber, "3");
  auto& countdown = counter.AddComponent<CountDown>();
  countdown.gameManager = refs.gameManager;
  countdown.go = &counter;
  auto& shown = counter.AddComponent<CountdownLabel>();
  shown.label = &number;
  shown.countdown = &countdown;
  // Showing the countdown starts it, as its own animation event would.
  CountDown* routine = &countdown;
  counter.AddComponent<OnEnabledEvent>().callbacks.push_back(
      [routine] { routine->StartCountdown(); });
  counter.SetActive(false);
  refs.countdown = &counter;
}

}  // namespace

void BuildRideHud(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& ride = ui::MakeGroup(*refs.hud, "Gameplay");
  refs.rideHud = &ride;
  BuildCrashFlash(ride);
  BuildScoreAndSpeed(ride, *refs.uiManager);
  BuildWheelieGauge(ride);
  BuildControls(ride, refs);
  // The countdown goes beneath the pause panel, which holds it.
  BuildCountdown(refs);
  BuildPause(ride, refs);
  ride.SetActive(false);
  (void)engine;
}

}  // namespace content
