#include "content/screens/screens_setup.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/audio_setup.h"
#include "content/prefabs/skin_setters.h"
#include "content/screens/confirm_screen.h"
#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/core/level_manager.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/coins/coins_award_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/playing_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/tutorial_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/advert_screen.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

constexpr int kScreensSortOrder = 30;  // above the joystick (10) and the pop-ups (20)

// --- Building blocks ---------------------------------------------------------------------------

void PlayClick(Scene& scene) { PlayGameSound(scene, CLICK_SOUND); }

// A chunky pill of `height` with a lip, that squashes while pressed and clicks.
widgets::ButtonLook Chunky(glm::vec4 face, glm::vec4 lip, float height) {
  return {.Face = face, .Lip = lip, .LipDepth = 14, .PressedScale = 0.9f, .Clicks = true,
          .Text = {.Size = height * 0.4f}};
}

template <class Panel>
Panel& MakePanel(Scene& scene, UiCanvas& canvas, const char* name, int sortOrder) {
  Panel& panel = widgets::FullScreen<Panel>(scene, canvas.GetTransform(), name);
  panel.Settings.SortOrder = sortOrder;
  return panel;
}

PanelAnimation PopIn() {
  return {PanelAnimationKind::Scale, PanelSide::Bottom, 0.35f, Ease::OutBack, 0.6f, true};
}

PanelAnimation FadeOut() { return {PanelAnimationKind::Fade, PanelSide::Bottom, 0.2f, Ease::InQuad}; }

// --- The hand that shows a gesture ---------------------------------------------------------------

// Moves a drawn hand along a gesture, over and over on the real clock: it presses (its touch ring
// grows), sweeps along a curve through Path[0], Path[1] (the pull) and Path[2], lifts and rests.
class GestureHint : public Component {
 public:
  std::array<glm::vec2, 3> Path{};  // canvas units from the hint's anchor
  float Period = 1.8f;              // real seconds of one gesture and its rest
  Ref<CanvasGroup> Fade;
  Ref<UiRect> Ring;

  void OnFrame() override {
    const float t = static_cast<float>(std::fmod(GetTime().RealNow(), double(Period))) / Period;
    const float move = glm::clamp((t - 0.2f) / 0.45f, 0.f, 1.f);
    const float eased = move * move * (3.f - 2.f * move);
    const glm::vec2 at = (1.f - eased) * (1.f - eased) * Path[0] +
                         2.f * (1.f - eased) * eased * Path[1] + eased * eased * Path[2];
    GetTransform().SetLocalPosition({at.x, at.y, 0.f});
    if (CanvasGroup* fade = Fade.Get()) fade->Alpha = t < 0.8f ? 1.f : 1.f - (t - 0.8f) / 0.2f;
    if (UiRect* ring = Ring.Get()) {
      const float pressed = t < 0.2f ? t / 0.2f : (t < 0.65f ? 1.f : 0.f);
      ring->GetTransform().SetLocalScale(glm::vec3(0.4f + 0.6f * pressed));
    }
  }
};

// A pointing hand, drawn from rounded shapes; its fingertip is the object's origin.
GestureHint& Hand(Scene& scene, Component& parent, glm::vec2 anchor,
                  const std::array<glm::vec2, 3>& path) {
  UiRect& root = Element(scene, parent, "Hand", anchor, {10, 10});
  root.Object().AddComponent<CanvasGroup>();
  UiImage& ring = Circle(scene, root, "Touch Ring", {0.5f, 0.5f}, 150, palette::TouchRing, {0, 0}, 12);
  const glm::vec2 shadow{8, -8};
  struct Part {
    const char* Name;
    glm::vec2 Size, At;
    float Radius;
  };
  const Part parts[] = {{"Finger", {52, 150}, {0, -60}, 26.f},  {"Thumb", {48, 96}, {-64, -165}, 24.f},
                        {"Palm", {140, 150}, {22, -180}, 44.f}, {"Knuckle 1", {46, 70}, {48, -112}, 23.f},
                        {"Knuckle 2", {44, 64}, {88, -126}, 22.f}, {"Cuff", {130, 46}, {24, -272}, 14.f}};
  for (const Part& part : parts) {
    UiImage& piece = Box(scene, root, part.Name, {0.5f, 0.5f}, part.Size,
                         part.Name[0] == 'C' ? palette::Purple : palette::HandSkin, part.Radius,
                         part.At);
    piece.ShadowOffset = shadow;
    piece.ShadowColor = palette::HandShadow;
  }
  // The fingernail makes the finger read as one.
  Box(scene, root, "Nail", {0.5f, 0.5f}, {30, 34}, palette::HandNail, 12, {0, -22});
  GestureHint& hint = root.Object().AddComponent<GestureHint>();
  hint.Path = path;
  hint.Fade = root.Object().GetComponent<CanvasGroup>();
  hint.Ring = &ring.Rect();
  return hint;
}

// Faint dots along the gesture's curve.
void Trail(Scene& scene, Component& parent, glm::vec2 anchor, const std::array<glm::vec2, 3>& p) {
  constexpr int kDots = 9;
  for (int i = 0; i <= kDots; ++i) {
    const float t = static_cast<float>(i) / kDots;
    const glm::vec2 at = (1 - t) * (1 - t) * p[0] + 2 * (1 - t) * t * p[1] + t * t * p[2];
    Circle(scene, parent, "Dot", anchor, 18.f + 14.f * t,
           palette::WithAlpha(palette::White, 0.35f + 0.4f * t), at);
  }
}

// --- The tutorial's hint screens ----------------------------------------------------------------

// One screen type per step, so each registers as its own screen.
template <TutorialState Step>
class TutorialHintPanel : public PanelBase {};

struct HintLook {
  const char* Name;
  const char* Heading;  // keys of the language table
  const char* Line;
  std::array<glm::vec2, 3> Path;
};

template <TutorialState Step>
PanelBase& Hint(Scene& scene, UiCanvas& canvas, const HintLook& look) {
  auto& panel = MakePanel<TutorialHintPanel<Step>>(scene, canvas, look.Name, 3);
  panel.Settings.BlocksInputBelow = false;
  panel.Settings.OpenAnimation = PopIn();
  panel.Settings.CloseAnimation = FadeOut();
  // Under the display's score card, which stays up while a hint waits.
  UiImage& card = widgets::Card(scene, panel, "Card", {0.5f, 0.66f}, {900, 250}, 60);
  widgets::Localize(widgets::Title(scene, card, "", 100, palette::Gold, -10), look.Heading);
  // Some languages need two lines for a gesture.
  widgets::Localize(Label(scene, card, "Line", "", 40, palette::White, {0.5f, 0.f}, {860, 110}, {0, 62}),
                    look.Line)
      .SetWrap(true);
  constexpr glm::vec2 kGestureAnchor{0.5f, 0.24f};
  Trail(scene, panel, kGestureAnchor, look.Path);
  Hand(scene, panel, kGestureAnchor, look.Path);
  return panel;
}

const LevelPartBehaviour* CurrentPart(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  return level ? level->GetCurrentLevelPart() : nullptr;
}

BoxerHealthBehaviour* PlayerHealth(Scene& scene) {
  const LevelPartBehaviour* part = CurrentPart(scene);
  const PlayerBehaviour* player = part ? part->Player.Get() : nullptr;
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  return boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
}

// Switches the brains of the part's enemies off, remembering which were on (in levels with
// checkpoints the enemies further on wait with theirs off), and back on again.
void HoldEnemies(Scene& scene, bool hold, std::vector<Ref<EnemyBehaviour>>& held) {
  if (!hold) {
    for (const Ref<EnemyBehaviour>& brain : held)
      if (EnemyBehaviour* enemy = brain.Get()) enemy->SwitchBrain(true);
    held.clear();
    return;
  }
  const LevelPartBehaviour* part = CurrentPart(scene);
  if (!part) return;
  for (const Ref<EnemyBehaviour>& brain : part->GetEnemies()) {
    EnemyBehaviour* enemy = brain.Get();
    if (!enemy || !enemy->Enabled()) continue;
    enemy->SwitchBrain(false);
    held.push_back(brain);
  }
}

TutorialPanel& BuildTutorial(Scene& scene, UiCanvas& canvas) {
  auto& tutorial = MakePanel<TutorialPanel>(scene, canvas, "TutorialPanel", 2);
  tutorial.Settings.BlocksInputBelow = false;
  using S = TutorialState;
  tutorial.RightPunchTutorial = &Hint<S::WaitingForRightPunch>(
      scene, canvas, {"Right Hook Hint", "right_hook", "tutorial_right_hook",
                      {{{-40, -170}, {330, 40}, {90, 330}}}});
  tutorial.LeftPunchTutorial = &Hint<S::WaitingForLeftPunch>(
      scene, canvas, {"Left Hook Hint", "left_hook", "tutorial_left_hook",
                      {{{40, -170}, {-330, 40}, {-90, 330}}}});
  tutorial.StraightPunchTutorial = &Hint<S::WaitingForStraightPunch>(
      scene, canvas, {"Straight Punch Hint", "straight_punch", "tutorial_straight_punch",
                      {{{0, -170}, {0, 80}, {0, 330}}}});
  tutorial.BackflipTutorial = &Hint<S::WaitingForBackflip>(
      scene, canvas, {"Backflip Hint", "backflip", "tutorial_backflip",
                      {{{0, 260}, {0, 40}, {0, -180}}}});
  tutorial.LastPunchTutorial = &Hint<S::WaitingForAnyPunch>(
      scene, canvas, {"Any Punch Hint", "finish_him", "tutorial_any_punch",
                      {{{20, -170}, {140, 80}, {40, 330}}}});
  tutorial.StopPlayer = [&scene] {
    if (PlayerBehaviour* player = scene.FindFirstActive<PlayerBehaviour>()) player->StopMoving();
  };
  tutorial.ShowPlayerHealth = [&scene] {
    if (BoxerHealthBehaviour* health = PlayerHealth(scene)) health->MakeVisible(true);
  };
  tutorial.HoldEnemies = [&scene, held = std::vector<Ref<EnemyBehaviour>>()](bool hold) mutable {
    HoldEnemies(scene, hold, held);
  };
  return tutorial;
}

// --- The four screens of a level ----------------------------------------------------------------

// Keeps the start screen's best score fresh each time it opens.
class StartScreenBinding : public Component {
 public:
  Ref<StartPanel> Start;
  void OnAfterFrame() override {
    StartPanel* start = Start.Get();
    const bool open = start && start->IsOpen();
    if (open && !wasOpen) start->UpdateLayout();
    wasOpen = open;
  }

 private:
  bool wasOpen = false;
};

StartPanel& BuildStart(Scene& scene, UiCanvas& canvas, const GameScreensSetUp& setUp) {
  auto& start = MakePanel<StartPanel>(scene, canvas, "StartPanel", 1);
  start.Settings.OpenOnStart = true;
  start.Settings.BlocksInputBelow = false;  // the touch that starts belongs to the joystick
  start.Settings.CloseOnOpen<WinPanel>();
  start.Settings.CloseOnOpen<LosePanel>();
  start.Settings.CloseOnOpen<CoinsAwardPanel>();  // the win paid the award; only its screen goes
  start.Settings.OpenAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.3f, Ease::OutQuad};
  start.Joystick = setUp.Joystick;

  widgets::Title(scene, start, "SPRINGJAB", 160, palette::Gold, -330);
  UiImage& best = widgets::Card(scene, start, "Best", {0.5f, 1.f}, {420, 100}, 50, {0, -600});
  start.BestScoreText = &Label(scene, best, "Text", "Best: 0", 54, palette::White);

  constexpr glm::vec2 kTap{0.5f, 0.24f};
  Hand(scene, start, kTap, {{{0, 0}, {0, 0}, {0, 0}}}).Period = 1.2f;
  widgets::Localize(
      Label(scene, start, "Tap To Play", "Tap to play", 84, palette::White, {0.5f, 0.1f}, {900, 120}),
      "tap_to_play")
      .OutlineWidth = 5.f;
  scene.CreateObject("Start Screen Binding").AddComponent<StartScreenBinding>().Start = &start;
  return start;
}

// Shows its prompt while the level is paused, and says so once each time.
class PausedPrompt : public Component {
 public:
  Ref<SceneObject> Prompt;

  void OnFrame() override {
    SceneObject* prompt = Prompt.Get();
    const LevelManager* levels = LevelManager::Instance(GetScene());
    if (!prompt || !levels) return;
    const bool paused = levels->LevelState() == LevelStateType::Paused;
    if (prompt->ActiveSelf() == paused) return;
    prompt->SetActive(paused);
    if (paused) GetScene().GetLog().Info("paused: tap to fight on");
  }
};

// Confetti from both lower corners of the view, on the real clock (the win runs in slow motion).
// Plays its confetti at every win of the level manager (there from the first frame on).
class WinConfetti : public Component {
 public:
  std::vector<Ref<ParticleSystem>> Particles;

  void OnFirstFrame() override {
    if (LevelManager* levels = LevelManager::Instance(GetScene()))
      win = levels->OnLevelWin.SubscribeScoped([this] {
        for (const Ref<ParticleSystem>& particles : Particles)
          if (ParticleSystem* p = particles.Get()) p->Play();
      });
  }

 private:
  Subscription win;
};

std::vector<Ref<ParticleSystem>> BuildConfetti(Scene& scene, Camera* camera) {
  std::vector<Ref<ParticleSystem>> systems;
  if (!camera) return systems;
  const glm::vec4 colours[][2] = {{palette::Gold, palette::Red},
                                  {palette::Purple, palette::ConfettiBlue}};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.f : 1.f;
    SceneObject& o = scene.CreateObject(side == 0 ? "Confetti Left" : "Confetti Right",
                                        &camera->GetTransform());
    o.GetTransform().SetLocalPosition({1.6f * x, -1.6f, 4.f});
    // The cone faces +Z: tip it up and a little inward.
    o.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-70.f), glm::vec3(1, 0, 0)) *
                                      glm::angleAxis(glm::radians(-20.f * x), glm::vec3(0, 1, 0)));
    auto& confetti = o.AddComponent<ParticleSystem>();
    confetti.Looping = false;
    confetti.PlayOnAwake = false;
    confetti.Duration = 0.5f;
    confetti.RateOverTime = 0.f;
    confetti.Bursts = {{.Time = 0.f, .Count = 70}};
    confetti.StartLifetime = {1.6f, 2.4f};
    confetti.StartSpeed = {4.f, 7.f};
    confetti.StartSize = {0.07f, 0.13f};
    confetti.AngularVelocity = {-360.f, 360.f};
    confetti.ColorMode = StartColorMode::RandomBetweenTwoColors;
    confetti.StartColor = colours[side][0];
    confetti.StartColorMax = colours[side][1];
    confetti.GravityModifier = 0.5f;
    confetti.Drag = 0.6f;
    confetti.ShapeAngle = 22.f;
    confetti.SimulationSpace = ParticleSpace::World;
    confetti.UseUnscaledTime = true;
    systems.emplace_back(&confetti);
  }
  return systems;
}

PlayingPanel& BuildPlaying(Scene& scene, UiCanvas& canvas, const GameScreensSetUp& setUp) {
  auto& playing = MakePanel<PlayingPanel>(scene, canvas, "PlayingPanel", 0);
  playing.Settings.BlocksInputBelow = false;
  playing.Settings.OpenAnimation = {PanelAnimationKind::Slide, PanelSide::Top, 0.3f, Ease::OutCubic};
  UiImage& level = widgets::Card(scene, playing, "Level", {0.5f, 1.f}, {420, 110}, 55, {0, -110});
  playing.LevelText = &Label(scene, level, "Text", "", 62, palette::White);
  // A paused level (a revived player back on its feet, a checkpoint reached) goes on at the next
  // touch: the screen says so.
  UiText& resume = widgets::Localize(Label(scene, playing, "Tap To Fight On", "Tap to fight on", 72,
                                           palette::White, {0.5f, 0.24f}, {900, 120}),
                                     "tap_to_fight_on");
  resume.OutlineWidth = 5.f;
  resume.Object().SetActive(false);
  scene.CreateObject("Paused Prompt").AddComponent<PausedPrompt>().Prompt = &resume.Object();
  // Confetti cheers a win only; the level's end as such (FinishParticles, on a loss too) has no
  // effect of its own here.
  scene.CreateObject("Win Confetti").AddComponent<WinConfetti>().Particles =
      BuildConfetti(scene, setUp.MainCamera);
  // Back to level 1: a tester's button, in development builds only; it asks first.
  if (scene.IsDevelopmentBuild()) {
    EnsureConfirmScreen(scene);
    PlayingPanel* panel = &playing;
    widgets::Button(scene, playing.GetTransform(), "Reset Levels", "Level 1", {0.f, 1.f}, {220, 90},
                    {150, -110}, Chunky(palette::Grey, palette::GreyLip, 90),
                    [panel] { panel->OnResetLevelsClick(); });
  }
  return playing;
}

// Score and best score in one card, as both end screens show them.
void ScoreCard(Scene& scene, Component& parent, Ref<UiText>& score, Ref<UiText>& best,
               const char* bestCaption) {
  UiImage& card = widgets::Card(scene, parent, "Score Card", {0.5f, 0.58f}, {760, 420}, 60);
  widgets::Localize(Label(scene, card, "Score Caption", "Score", 52, palette::Caption, {0.5f, 1.f},
                          {700, 70}, {0, -70}),
                    "score");
  score = &Label(scene, card, "Score", "0", 170, palette::White, {0.5f, 0.55f}, {700, 200});
  if (bestCaption)
    widgets::Localize(Label(scene, card, "Best Caption", "", 44, palette::Caption, {0.3f, 0.f},
                            {300, 70}, {0, 70}),
                      bestCaption);
  best = &Label(scene, card, "Best", "0", 60, palette::Gold, {bestCaption ? 0.62f : 0.5f, 0.f},
                {400, 90}, {0, 70});
}

WinPanel& BuildWin(Scene& scene, UiCanvas& canvas, GameScreens& screens) {
  auto& win = MakePanel<WinPanel>(scene, canvas, "WinPanel", 5);
  win.Settings.CloseOnOpen<PlayingPanel>();
  win.Settings.CloseOnOpen<TutorialPanel>();
  win.Settings.OpenAnimation = PopIn();
  win.Settings.CloseAnimation = FadeOut();
  Box(scene, win, "Backdrop", {0.5f, 0.5f}, {0, 0}, palette::WinBackdrop).Rect().Stretch();
  widgets::Localize(widgets::Title(scene, win, "Level complete", 100, palette::Gold, -300),
                    "level_complete");
  UiImage& level = widgets::Card(scene, win, "Level", {0.5f, 1.f}, {420, 110}, 55, {0, -560});
  win.LevelText = &Label(scene, level, "Text", "", 64, palette::White);
  ScoreCard(scene, win, win.ScoreText, win.BestScoreText, "best");
  WinPanel* panel = &win;
  screens.WinContinue = &widgets::Button(scene, win.GetTransform(), "Continue", "Continue",
                                         {0.5f, 0.2f}, {720, 200}, {0, 0},
                                         Chunky(palette::Green, palette::GreenLip, 200),
                                         [panel] { panel->OnCloseClick(); });
  widgets::Localize(widgets::ButtonLabel(*screens.WinContinue), "continue");
  AddButtonSkinSetters(*screens.WinContinue.Get());
  return win;
}

LosePanel& BuildLose(Scene& scene, UiCanvas& canvas, GameScreens& screens) {
  auto& lose = MakePanel<LosePanel>(scene, canvas, "LosePanel", 5);
  lose.Settings.CloseOnOpen<PlayingPanel>();
  lose.Settings.CloseOnOpen<TutorialPanel>();
  lose.Settings.OpenAnimation = {PanelAnimationKind::Slide, PanelSide::Top, 0.4f, Ease::OutBack,
                                 0.f, true};
  lose.Settings.CloseAnimation = FadeOut();
  Box(scene, lose, "Backdrop", {0.5f, 0.5f}, {0, 0}, palette::LoseBackdrop).Rect().Stretch();
  widgets::Localize(widgets::Title(scene, lose, "Level failed", 100, palette::Red, -300),
                    "level_failed");
  UiImage& level = widgets::Card(scene, lose, "Level", {0.5f, 1.f}, {420, 110}, 55, {0, -540});
  lose.LevelText = &Label(scene, level, "Text", "", 64, palette::White);
  UiImage& bar = Box(scene, lose, "Progress", {0.5f, 1.f}, {600, 28}, palette::Card, 14, {0, -640});
  UiImage& fill = Box(scene, bar, "Fill", {0.5f, 0.5f}, {600, 28}, palette::Red, 14);
  fill.Type = UiImageType::Filled;
  lose.ProgressFill = &fill;
  AddSliderSkinSetters(bar, fill);
  ScoreCard(scene, lose, lose.ScoreText, lose.BestScoreText, nullptr);

  LosePanel* panel = &lose;
  UiButton& revive = widgets::Button(scene, lose.GetTransform(), "Revive", "", {0.5f, 0.27f},
                                     {720, 220}, {0, 0},
                                     Chunky(palette::Purple, palette::PurpleLip, 220),
                                     [panel] { panel->OnReviveClick(); });
  UiImage& track =
      Circle(scene, revive, "Countdown Track", {0.f, 0.5f}, 150, palette::CountdownTrack, {110, 0}, 18);
  track.RaycastTarget = false;
  UiImage& ring = Circle(scene, revive, "Countdown", {0.f, 0.5f}, 150, palette::White, {110, 0}, 18);
  ring.Type = UiImageType::Filled;
  ring.FillMethod = UiFillMethod::Radial360;
  ring.FillOrigin = Radial360Top;
  lose.ReviveFill = &ring;
  // A play mark in the ring: the revive is a video.
  Box(scene, revive, "Play", {0.f, 0.5f}, {40, 56}, palette::White, 8, {114, 0});
  widgets::Localize(Label(scene, revive, "Revive Label", "Revive", 84, palette::White, {0.5f, 0.5f},
                          {480, 100}, {90, 22}),
                    "revive");
  widgets::Localize(Label(scene, revive, "Video Label", "Watch a video", 38, palette::VideoCaption,
                          {0.5f, 0.5f}, {480, 60}, {90, -52}),
                    "watch_video");
  lose.ReviveButton = &revive.Object();
  AddButtonSkinSetters(revive);
  screens.Revive = &revive;
  screens.LoseContinue = &widgets::Button(scene, lose.GetTransform(), "Continue", "No thanks",
                                          {0.5f, 0.12f}, {560, 150}, {0, 0},
                                          Chunky(palette::Grey, palette::GreyLip, 150),
                                          [panel] { panel->OnCloseClick(); });
  widgets::Localize(widgets::ButtonLabel(*screens.LoseContinue), "no_thanks");
  lose.RevivePlayer = [&scene] {
    if (PlayerBehaviour* player = scene.FindFirstActive<PlayerBehaviour>()) player->Revive();
  };
  return lose;
}

// --- What a run prints ---------------------------------------------------------------------------

// One line per screen that opens: "screen open: WinPanel".
class ScreenPrinter : public Component {
 public:
  void OnAfterFrame() override {
    const PanelRegistry& registry = PanelRegistry::Of(GetScene());
    if (wasOpen.size() < registry.Count()) wasOpen.resize(registry.Count(), false);
    for (std::size_t i = 0; i < registry.Count(); ++i) {
      const PanelBase* panel = registry.At(i);
      const bool open = panel && panel->IsOpen();
      if (open && !wasOpen[i]) {
        std::printf("screen open: %s\n", panel->Object().Name().c_str());
        std::fflush(stdout);
      }
      wasOpen[i] = open;
    }
  }

 private:
  std::vector<bool> wasOpen;
};

}  // namespace

GameScreens BuildGameScreens(Scene& scene, const GameScreensSetUp& setUp) {
  // The game scene has its managers already; a scene of its own gets them without music.
  if (!AudioManager::Instance(scene))
    SetUpGameAudio(scene, scene.CreateObject("Screens Audio"), {.Music = false, .LevelSounds = false});

  SceneObject& canvasObject = scene.CreateObject("Screens Canvas");
  auto& canvas = canvasObject.AddComponent<UiCanvas>();
  canvas.SortOrder = kScreensSortOrder;

  GameScreens screens;
  screens.Playing = &BuildPlaying(scene, canvas, setUp);
  screens.Tutorial = &BuildTutorial(scene, canvas);
  screens.Win = &BuildWin(scene, canvas, screens);
  screens.Lose = &BuildLose(scene, canvas, screens);
  screens.Start = &BuildStart(scene, canvas, setUp);
  screens.AdvertClose = CreateAdvertScreen(scene).CloseButton;
  if (UiButton* close = screens.AdvertClose.Get()) close->OnClick.Subscribe([&scene] { PlayClick(scene); });
  scene.CreateObject("Screen Printer").AddComponent<ScreenPrinter>();
  return screens;
}

}  // namespace sj
