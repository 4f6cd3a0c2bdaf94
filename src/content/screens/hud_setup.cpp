#include "content/screens/hud_setup.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/core/score_manager.h"
#include "game/generation/level_generation_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/localization/localization_manager.h"
#include "game/player/player_behaviour.h"
#include "game/screens/accuracy_panel.h"
#include "game/screens/bonus_level_panel.h"
#include "game/screens/level_parts_progress_bar_behaviour.h"
#include "game/screens/level_progress_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/perfect_panel.h"
#include "game/screens/playing_panel.h"
#include "game/screens/progress_slider.h"
#include "game/screens/score_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/win_panel.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skin_tag.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr int kPartSegments = 5;
constexpr int kBotFinger = 9;               // apart from the screen bot's and the fighter's
constexpr float kBotSecondsBeforePress = 0.3f;  // real seconds the button shows first

// --- Building blocks ---------------------------------------------------------------------------

// The display's words, outlined in the game's ink.
widgets::TextLook HudText(float size, glm::vec4 colour, float outline = 0.f) {
  return {.Size = size, .Colour = colour, .Outline = outline, .OutlineColour = palette::Ink};
}

// A panel of the display: it leaves the presses it does not use to the game.
template <class Panel>
Panel& MakePanel(Scene& scene, Component& parent, const char* name) {
  Panel& panel = widgets::FullScreen<Panel>(scene, parent.GetTransform(), name);
  panel.Settings.BlocksInputBelow = false;
  return panel;
}

// A panel that is up exactly while its parent screen is.
template <class Panel>
Panel& MakeFollowingPanel(Scene& scene, Component& parent, const char* name) {
  Panel& panel = MakePanel<Panel>(scene, parent, name);
  panel.Settings.OpensWithParent = true;
  panel.Settings.ClosesWithParent = true;
  return panel;
}

// --- The perfect punch -------------------------------------------------------------------------

PerfectPanel& BuildPerfect(Scene& scene, PlayingPanel& playing, Hud& hud) {
  // Under the playing screen; the perfect switch opens it and has it follow that screen.
  auto& perfect = MakePanel<PerfectPanel>(scene, playing, "PerfectPanel");
  perfect.Settings.ClosesWithParent = true;
  perfect.Settings.OpenAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.2f,
                                    Ease::OutQuad};
  constexpr glm::vec2 kAt{0.82f, 0.44f};
  // Opening a screen switches its children on: the bar and the button sit one level down, so
  // the one the meter hides stays hidden.
  UiRect& content = Element(scene, perfect, "Content", {0.5f, 0.5f}, {0, 0});
  content.Stretch();

  UiImage& bar = Box(scene, content, "Perfect Slider", kAt, {300, 56}, palette::Card, 28);
  UiImage& fill = Box(scene, bar, "Fill", {0.5f, 0.5f}, {284, 40}, palette::Gold, 20);
  fill.Type = UiImageType::Filled;
  fill.SetFillAmount(0.f);
  UiRect& caption = Element(scene, bar, "Caption", {0.5f, 1.f}, {300, 60}, {0, 40});
  widgets::Localize(widgets::Label(scene, caption, "Text", "", HudText(40, palette::White, 4.f)),
                    "perfect");
  perfect.Slider = &bar.Object();
  perfect.PerfectFill = &fill;

  PerfectPanel* panel = &perfect;
  UiButton& button = widgets::Button(
      scene, content.GetTransform(), "Perfect Button", nullptr, kAt, {260, 260}, {0, 0},
      {.Face = palette::Orange, .Lip = palette::GoldLip, .LipDepth = 14, .Radius = 0.f,
       .PressedScale = 0.9f},
      [panel] { panel->OnPerfectClick(); });
  UiImage& face = *button.Object().GetComponent<UiImage>();
  face.Shape = UiImageShape::Ellipse;
  Box(scene, face, "Ring", {0.5f, 0.5f}, {230, 230}, palette::Gold, 0.f).Shape =
      UiImageShape::Ellipse;
  widgets::Localize(widgets::Label(scene, face, "Text", "", HudText(50, palette::White, 5.f)),
                    "perfect");
  perfect.PerfectButton = &face.Object();
  perfect.CloseStartScreen = [&scene] {
    if (StartPanel* start = PanelRegistry::Of(scene).Get<StartPanel>()) start->Close();
    PublisherSdk::HideCrossPromotion(scene);
  };
  hud.PerfectButton = &button;
  return perfect;
}

// --- Progress and score --------------------------------------------------------------------------

// A round end of the parts bar with a level number in it.
UiText& LevelBadge(Scene& scene, Component& bar, const char* name, float x) {
  UiImage& badge = Box(scene, bar, name, {0.5f, 0.5f}, {96, 96}, palette::White, 0.f, {x, 0});
  badge.Shape = UiImageShape::Ellipse;
  widgets::PaintedBy(badge, SkinTag::SliderFill());
  return widgets::Label(scene, badge, "Number", "", HudText(46, palette::White, 4.f));
}

// In development builds a level number skips when pressed.
void SkipOnPress(Scene& scene, UiText& number, std::function<void()> skip) {
  if (!scene.IsDevelopmentBuild()) return;
  UiImage* badge = number.GetTransform().Parent()->Object().GetComponent<UiImage>();
  badge->RaycastTarget = true;
  badge->Object().AddComponent<UiButton>().OnClick.Subscribe(std::move(skip));
}

LevelPartsProgressBarBehaviour& BuildPartsBar(Scene& scene, Component& parent) {
  UiRect& bar = Element(scene, parent, "Level Parts Bar", {0.5f, 1.f}, {760, 96}, {0, -232});
  auto& parts = bar.Object().AddComponent<LevelPartsProgressBarBehaviour>();
  constexpr float kSegment = 90.f;
  constexpr float kGap = 10.f;
  const float width = kPartSegments * kSegment + (kPartSegments - 1) * kGap;
  const float start = -0.5f * width + kSegment / 2;
  for (int i = 0; i < kPartSegments; ++i) {
    const std::string name = "Part " + std::to_string(i + 1);
    UiImage& segment = Box(scene, bar, name.c_str(), {0.5f, 0.5f}, {kSegment, 36}, palette::White,
                           18, {start + i * (kSegment + kGap), 0});
    segment.ShadowOffset = {0, -6};
    parts.Parts.emplace_back(&widgets::PaintedBy(segment, SkinTag::SliderBackground()));
  }
  // The level's goal: a dot after the parts, lit once the last one is cleared.
  UiImage& last = Box(scene, bar, "Last Part", {0.5f, 0.5f}, {30, 30}, palette::White, 0.f,
                      {-start + kSegment / 2 + 26, 0});
  last.Shape = UiImageShape::Ellipse;
  parts.LastPart = &widgets::PaintedBy(last, SkinTag::SliderBackground());

  LevelPartsProgressBarBehaviour* behaviour = &parts;
  parts.CurrentLevel = &LevelBadge(scene, bar, "Current Level", -340);
  parts.NextLevel = &LevelBadge(scene, bar, "Next Level", 340);
  SkipOnPress(scene, *parts.CurrentLevel.Get(), [behaviour] { behaviour->OnCurrentLevelClick(); });
  SkipOnPress(scene, *parts.NextLevel.Get(), [behaviour] { behaviour->OnNextLevelClick(); });
  parts.ClearGeneratedLevels = [&scene] {
    if (LevelGenerationManager* generation = LevelGenerationManager::Instance(scene))
      generation->Clear();
  };
  return parts;
}

// One stage marker of the progress row.
ObjectTemplate& StageMarkerTemplate(Scene& scene) {
  struct Store {
    ObjectTemplate Marker{"HUD Stage Marker", [](SceneObject& root) {
                            EnsureUiRect(root).SizeDelta = {30, 30};
                            UiImage& dot = root.AddComponent<UiImage>();
                            dot.Shape = UiImageShape::Ellipse;
                            dot.RaycastTarget = false;
                          }};
  };
  return scene.PerScene<Store>().Marker;
}

// A row of ten markers under the parts bar; the development build's skip arrows at its ends.
LevelProgressPanel& BuildProgress(Scene& scene, Component& parent) {
  auto& progress = MakeFollowingPanel<LevelProgressPanel>(scene, parent, "LevelProgressPanel");
  progress.progressSliderType = ProgressSliderType::Stage;
  UiRect& row = Element(scene, progress, "Stage Slider", {0.5f, 1.f}, {520, 40}, {0, -306});
  auto& stage = row.Object().AddComponent<StageProgressSlider>();
  UiRect& markers = Element(scene, row, "Markers", {0.5f, 0.5f}, {520, 40});
  auto& layout = markers.Object().AddComponent<UiLayoutGroup>();
  layout.Direction = UiLayoutDirection::Horizontal;
  layout.Spacing = 22.f;
  layout.ChildAlignment = UiAlignment::MiddleCenter;
  layout.ControlChildWidth = false;
  layout.ControlChildHeight = false;
  stage.indicatorsContainer = &markers.Object();
  stage.indicatorTemplate = &StageMarkerTemplate(scene);
  stage.indicatorAlhpaMin = 70;
  stage.indicatorAlhpaMax = 255;
  stage.Initialize();
  progress.stageProgressSlider = &stage;
  if (scene.IsDevelopmentBuild()) {
    auto arrow = [&](const char* name, const char* text, float x) -> UiButton& {
      UiButton& button = widgets::Button(
          scene, row.GetTransform(), name, nullptr, {0.5f, 0.5f}, {70, 56}, {x, 0},
          {.Face = palette::Grey, .Lip = palette::GreyLip, .LipDepth = 6, .Radius = 20});
      widgets::Label(scene, button, "Text", text, HudText(40, palette::Ink));
      return button;
    };
    progress.previousLevelButtonDEBUG = &arrow("Previous Level", "<", -310);
    progress.nextLevelButtonDEBUG = &arrow("Next Level", ">", 310);
  }
  return progress;
}

// The score panel's best-score pattern follows the language; its font too.
class ScoreLanguageBinding : public Component {
 public:
  Ref<ScorePanel> Score;

  void OnFirstFrame() override {
    if (LocalizationManager* manager = LocalizationManager::Instance(GetScene())) {
      loaded = manager->OnLoadLanguage.SubscribeScoped([this] { Apply(); });
      if (manager->LanguageIsLoad) Apply();
    }
  }

 private:
  void Apply() {
    ScorePanel* score = Score.Get();
    if (!score) return;
    const std::string best = LocalizedText(GetScene(), "best_score");
    if (!best.empty()) score->BestScoreTextFormat = best;
    if (UiText* text = score->BestScoreText.Get()) ApplyLocalizedFont(*text);
    score->SetBestScore(score->BestScore());
  }

  Subscription loaded;
};

// The win and lose screens write their numbers as they open; a score that moves while one is
// up (the win's bonus, whichever of the level's listeners hears the win first) is shown there too.
class ResultScreensScoreBinding : public Component {
 public:
  void OnFirstFrame() override {
    ScoreManager* scores = ScoreManager::Instance(GetScene());
    if (!scores) return;
    scoreChanged = scores->OnScoreChange.SubscribeScoped([this] { Refresh(); });
    bestChanged = scores->OnBestScoreChange.SubscribeScoped([this] { Refresh(); });
  }

 private:
  void Refresh() {
    const PanelRegistry& registry = PanelRegistry::Of(GetScene());
    if (WinPanel* win = registry.Get<WinPanel>(); win && win->IsOpen()) win->UpdateLayout();
    if (LosePanel* lose = registry.Get<LosePanel>(); lose && lose->IsOpen()) lose->UpdateLayout();
  }

  Subscription scoreChanged;
  Subscription bestChanged;
};

// "score: 240 (+240: damage 130, win 100, accuracy 10) best=240" at a won level's end, and
// "score: 90 (+90: damage 90, lost) best=240" at a lost one's (the score goes back to 0 when the
// next game starts); printed after the frame, so the line follows the level event behind it.
class ScorePrinter : public Component {
 public:
  void OnFirstFrame() override {
    ScoreManager* scores = ScoreManager::Instance(GetScene());
    if (!scores) return;
    scored = scores->OnLevelScored.SubscribeScoped([this, scores](const LevelScore& level) {
      pending = level;
      score = scores->Score();
      best = scores->BestScore();
    });
  }

  void OnAfterFrame() override {
    if (!pending) return;
    const LevelScore& level = *pending;
    if (level.Won)
      std::printf("score: %d (+%d: damage %d, win %d, accuracy %d) best=%d\n", score,
                  level.Total(), level.Damage, level.Win, level.Accuracy, best);
    else
      std::printf("score: %d (+%d: damage %d, lost) best=%d\n", score, level.Total(),
                  level.Damage, best);
    std::fflush(stdout);
    pending.reset();
  }

 private:
  Subscription scored;
  std::optional<LevelScore> pending;
  int score = 0;
  int best = 0;
};

ScorePanel& BuildScore(Scene& scene, Component& parent) {
  // The run's score counts up as blows land; the best one sits under it.
  auto& score = MakeFollowingPanel<ScorePanel>(scene, parent, "ScorePanel");
  UiImage& card =
      Box(scene, score, "Score Card", {1.f, 1.f}, {250, 150}, palette::Card, 40, {-150, -400});
  UiRect& number = Element(scene, card, "Score", {0.5f, 1.f}, {240, 90}, {0, -50});
  score.ScoreText = &widgets::Label(scene, number, "Text", "", HudText(70, palette::White, 5.f));
  UiRect& best = Element(scene, card, "Best", {0.5f, 0.f}, {240, 50}, {0, 36});
  score.BestScoreText = &widgets::Label(scene, best, "Text", "", HudText(34, palette::Gold));
  scene.CreateObject("Score Language Binding").AddComponent<ScoreLanguageBinding>().Score = &score;
  scene.CreateObject("Result Screens Score Binding").AddComponent<ResultScreensScoreBinding>();
  scene.CreateObject("Score Printer").AddComponent<ScorePrinter>();
  return score;
}

// The top of the display stays out of the start screen's way (it has its own title and best
// score) and shows once the level is played.
class HiddenOnStartScreen : public Component {
 public:
  Ref<CanvasGroup> Group;

  void OnAfterFrame() override {
    const StartPanel* start = PanelRegistry::Of(GetScene()).Get<StartPanel>();
    CanvasGroup* group = Group.Get();
    if (!group) return;
    const bool hidden = start && start->IsOpen();
    group->Alpha = hidden ? 0.f : 1.f;
    group->BlocksRaycasts = !hidden;
  }
};

UiRect& BuildTop(Scene& scene, PlayingPanel& playing) {
  UiRect& top = Element(scene, playing, "HUD Top", {0.5f, 0.5f}, {0, 0});
  top.Stretch();
  auto& hider = top.Object().AddComponent<HiddenOnStartScreen>();
  hider.Group = &top.Object().AddComponent<CanvasGroup>();
  return top;
}

// --- The bonus banner and the accuracy ----------------------------------------------------------

// Feathers drifting down in front of the camera, on the real clock like the banner.
ParticleSystem* BuildFeathers(Scene& scene, Camera* camera) {
  if (!camera) return nullptr;
  SceneObject& o = scene.CreateObject("Bonus Feathers", &camera->GetTransform());
  o.GetTransform().SetLocalPosition({0.f, 2.2f, 5.f});
  o.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
  auto& feathers = o.AddComponent<ParticleSystem>();
  feathers.Looping = false;
  feathers.PlayOnAwake = false;
  feathers.Duration = 0.4f;
  feathers.RateOverTime = 0.f;
  feathers.Bursts = {{.Time = 0.f, .Count = 40}};
  feathers.StartLifetime = {1.4f, 2.f};
  feathers.StartSpeed = {1.f, 3.f};
  feathers.StartSize = {0.08f, 0.16f};
  feathers.AngularVelocity = {-180.f, 180.f};
  feathers.ColorMode = StartColorMode::RandomBetweenTwoColors;
  feathers.StartColor = palette::White;
  feathers.StartColorMax = palette::FeatherPink;
  feathers.GravityModifier = 0.1f;
  feathers.Drag = 1.5f;
  feathers.ShapeAngle = 60.f;
  feathers.SimulationSpace = ParticleSpace::World;
  feathers.UseUnscaledTime = true;
  return &feathers;
}

BonusLevelPanel& BuildBonus(Scene& scene, PlayingPanel& playing, Camera* camera) {
  // Opened by a piñata part as it begins; it closes itself.
  auto& bonus = MakePanel<BonusLevelPanel>(scene, playing, "BonusLevelPanel");
  bonus.Settings.ClosesWithParent = true;
  bonus.Settings.OpenAnimation = {PanelAnimationKind::Scale, PanelSide::Bottom, 0.35f,
                                  Ease::OutBack, 0.6f, true};
  UiImage& ribbon = Box(scene, bonus, "Ribbon", {0.5f, 0.66f}, {900, 190}, palette::Orange, 40);
  ribbon.ShadowOffset = {0, -14};
  ribbon.ShadowColor = palette::GoldLip;
  widgets::Localize(widgets::Label(scene, ribbon, "Text", "", HudText(110, palette::White, 7.f)),
                    "bonus_level");
  bonus.FeathersParticleSystem = BuildFeathers(scene, camera);
  return bonus;
}

PlayerBehaviour* CurrentPlayer(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  const LevelPartBehaviour* part = level ? level->GetCurrentLevelPart() : nullptr;
  return part ? part->Player.Get() : nullptr;
}

std::pair<int, int> CurrentShotsAndMisses(Scene& scene) {
  const PlayerBehaviour* player = CurrentPlayer(scene);
  if (!player) return {0, 0};
  return {player->NumberOfShotsMade, player->NumberOfMissesMade};
}

AccuracyPanel& BuildAccuracy(Scene& scene) {
  // On the win screen, between the score card and the continue button; it closes at once while
  // the accuracy feature is off.
  PanelBase* win = PanelRegistry::Of(scene).Get<WinPanel>();
  auto& accuracy = MakeFollowingPanel<AccuracyPanel>(scene, *win, "AccuracyPanel");
  UiImage& card =
      Box(scene, accuracy, "Accuracy Card", {0.5f, 0.36f}, {640, 220}, palette::Card, 50);
  UiRect& caption = Element(scene, card, "Caption", {0.5f, 1.f}, {600, 64}, {0, -46});
  widgets::Localize(widgets::Label(scene, caption, "Text", "", HudText(46, palette::Caption)),
                    "accuracy");
  UiRect& number = Element(scene, card, "Number", {0.5f, 0.f}, {600, 130}, {0, 80});
  accuracy.AccuracyText =
      &widgets::Label(scene, number, "Text", "", HudText(110, palette::Gold, 6.f));
  accuracy.ShotsAndMisses = [&scene] {
    const auto counts = CurrentShotsAndMisses(scene);
    std::printf("accuracy: %d shots, %d misses\n", counts.first, counts.second);
    std::fflush(stdout);
    return counts;
  };
  return accuracy;
}

// --- What a run prints, and the bot's press ------------------------------------------------------

const GloveLauncherBehaviour* RightGlove(const PlayerBehaviour* player) {
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const GlovesController* gloves = boxer ? boxer->GlovesController.Get() : nullptr;
  return gloves ? gloves->RightGloveLauncher.Get() : nullptr;
}

// "perfect: ready" when the button replaces the bar, "perfect: fired" when it is spent and
// "perfect: throw" when the swollen glove leaves the hand (the blows it lands print as hits).
class PerfectPrinter : public Component {
 public:
  Ref<PerfectPanel> Perfect;

  void OnAfterFrame() override {
    const PerfectPanel* perfect = Perfect.Get();
    const bool ready = perfect && perfect->IsPerfectAvailable();
    if (ready != wasReady) Print(ready ? "ready" : "fired");
    wasReady = ready;
    const GloveLauncherBehaviour* glove = RightGlove(CurrentPlayer(GetScene()));
    const bool flying = glove && glove->IsPerfectShot() && glove->IsMoving();
    if (flying && !wasFlying) Print("throw");
    wasFlying = flying;
  }

 private:
  static void Print(const char* what) {
    std::printf("perfect: %s\n", what);
    std::fflush(stdout);
  }

  bool wasReady = false;
  bool wasFlying = false;
};

// Presses the perfect button a moment after it shows, during play, as a player would.
class PerfectButtonBot : public Component {
 public:
  Ref<UiButton> Button;

  void OnFrame() override {
    const UiButton* button = Button.Get();
    const LevelManager* levels = LevelManager::Instance(GetScene());
    const bool shown = button && button->Object().ActiveInHierarchy() && levels &&
                       levels->LevelState() == LevelStateType::Playing;
    const double now = GetTime().RealNow();
    if (!shown) {
      shownSince = -1.0;
      return;
    }
    if (shownSince < 0.0) shownSince = now;
    if (now - shownSince < kBotSecondsBeforePress) return;
    shownSince = -1.0;
    const UiRect* rect = button->Object().GetComponent<UiRect>();
    if (!rect) return;
    const glm::vec2 at = rect->ScreenRect().Center();
    InputModule& input = Input(GetScene());
    input.Inject({kBotFinger, at, PointerPhase::Down});
    input.Inject({kBotFinger, at, PointerPhase::Up});
  }

 private:
  double shownSince = -1.0;
};

}  // namespace

Hud BuildHud(Scene& scene, const HudSetUp& setUp) {
  Hud hud;
  PlayingPanel* playing = PanelRegistry::Of(scene).Get<PlayingPanel>();
  if (!playing) {
    scene.GetLog().Error("BuildHud: no playing screen to hang the display under; no display");
    return hud;
  }
  hud.Perfect = &BuildPerfect(scene, *playing, hud);
  UiRect& top = BuildTop(scene, *playing);
  hud.PartsBar = &BuildPartsBar(scene, top);
  hud.Progress = &BuildProgress(scene, top);
  hud.Score = &BuildScore(scene, top);
  hud.Bonus = &BuildBonus(scene, *playing, setUp.MainCamera);
  if (PanelRegistry::Of(scene).Get<WinPanel>()) hud.Accuracy = &BuildAccuracy(scene);

  scene.CreateObject("Perfect Printer").AddComponent<PerfectPrinter>().Perfect = hud.Perfect;
  if (setUp.Autoplay)
    scene.CreateObject("Perfect Button Bot").AddComponent<PerfectButtonBot>().Button =
        hud.PerfectButton;
  return hud;
}

}  // namespace sj
