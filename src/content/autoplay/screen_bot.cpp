#include "content/autoplay/screen_bot.h"

#include <algorithm>

#include "content/autoplay/level_loop_bot.h"
#include "game/core/level_manager.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/powerup_button_behaviour.h"
#include "game/screens/start_panel.h"
#include "game/screens/tutorial_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/input/input.h"
#include "platform/ui/privacy_screen.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

void ScreenBot::OnEnabled() {
  if (LevelManager* levels = LevelManager::Instance(GetScene()))
    startSubscription = levels->OnLevelStart.SubscribeScoped([this] { revivedThisLevel = false; });
}

void ScreenBot::OnDisabled() { startSubscription.Reset(); }

void ScreenBot::OnFrame() {
  Scene& scene = GetScene();
  if (PlayTutorial()) return;
  if (const ShowingAdvert* advert = PublisherSdk::Showing(scene)) {
    // Headless runs close adverts themselves; a window waits for the close button.
    if (advert->CountedDown() && Ready(advert))
      if (const UiButton* close = Screens.AdvertClose.Get()) Tap(*close);
    return;
  }
  // A window asks the player for consent first (headless runs accept it themselves).
  if (PublisherSdk::IsConsentBannerShown(scene)) {
    const PrivacyScreen* privacy = PanelRegistry::Of(scene).Get<PrivacyScreen>();
    if (privacy && Ready(privacy))
      if (const UiButton* accept = privacy->AcceptButton.Get()) Tap(*accept);
    return;
  }
  if (LosePanel* lose = Screens.Lose.Get(); lose && lose->State() == PanelState::Open) {
    const UiButton* revive = Screens.Revive.Get();
    if (revive && revive->Object().ActiveInHierarchy() && !revivedThisLevel) {
      if (!Ready(revive)) return;
      revivedThisLevel = true;
      return Tap(*revive);
    }
    if (const UiButton* next = Screens.LoseContinue.Get(); next && Ready(lose)) Tap(*next);
    return;
  }
  if (WinPanel* win = Screens.Win.Get(); win && win->State() == PanelState::Open) {
    if (const UiButton* next = Screens.WinContinue.Get(); next && Ready(win)) Tap(*next);
    return;
  }
  const LevelManager* levels = LevelManager::Instance(scene);
  StartPanel* start = Screens.Start.Get();
  const bool waitingToStart = start && start->State() == PanelState::Open;
  if (!waitingToStart) {
    shopping = true;
    tapped = nullptr;
  }
  if (waitingToStart && BuyUpgrade()) return;
  const bool paused = levels && levels->LevelState() == LevelStateType::Paused;
  if (waitingToStart ? Ready(start) : paused && Ready(levels)) return TapJoystickArea();
  if (!waitingToStart && !paused) waitingFor = nullptr;
}

// On the start screen, a tap on the cheapest upgrade the coins pay for; false when none. A tap
// that raised nothing (a store that keeps nothing) ends the shopping until the next visit.
bool ScreenBot::BuyUpgrade() {
  const IncrementalPanel* upgrades = PanelRegistry::Of(GetScene()).Get<IncrementalPanel>();
  if (!shopping || !upgrades || upgrades->State() != PanelState::Open) return false;
  PowerupButtonBehaviour* cheapest = nullptr;
  for (const auto& ref : {upgrades->StrengthButton, upgrades->HealthButton, upgrades->StretchButton}) {
    PowerupButtonBehaviour* button = ref.Get();
    if (button && button->Object().ActiveInHierarchy() && button->CanUpgrage() &&
        (!cheapest || button->Price() < cheapest->Price()))
      cheapest = button;
  }
  if (!cheapest) return false;
  const UiButton* button = cheapest->Button.Get();
  if (!button || !Ready(button)) return true;
  // A tap's click has long been handled by the time the next one is due.
  if (const PowerupButtonBehaviour* last = tapped.Get(); last && last->Level() == tappedLevel)
    return shopping = false;
  tapped = cheapest;
  tappedLevel = cheapest->Level();
  Tap(*button);
  return true;
}

// True once the same thing has waited SecondsBeforeTap; then the wait starts over.
bool ScreenBot::Ready(const void* thing) {
  const double now = GetTime().RealNow();
  if (waitingFor != thing) {
    waitingFor = thing;
    waitingSince = now;
    return false;
  }
  if (now - waitingSince < SecondsBeforeTap) return false;
  waitingFor = nullptr;
  return true;
}

namespace {

// The tutorial's gestures as a finger draws them, from where it lands, in shares of the screen's
// shorter side (as the player reads them; 150 px of the default 540): a hook sways far to its
// side on the way up, a straight punch goes straight up, a backflip pulls down.
constexpr float kSway = 150.f / 540.f;
constexpr float kRise = 150.f / 540.f;

glm::vec2 GestureEnd(TutorialState state, float shortSide) {
  const float sway = kSway * shortSide;
  const float rise = kRise * shortSide;
  switch (state) {
    case TutorialState::WaitingForRightPunch: return {sway, rise};
    case TutorialState::WaitingForLeftPunch: return {-sway, rise};
    case TutorialState::WaitingForBackflip: return {0.f, -rise};
    default: return {0.f, rise};
  }
}

bool Waits(TutorialState state) {
  return state != TutorialState::WaitingToOpen && state != TutorialState::ActionPerformed &&
         state != TutorialState::Complete;
}

}  // namespace

// While a step waits the level loop bot's finger stays up and this one flicks what the hint
// shows: down, across the screen in a few frames (well within the flick's time), up.
bool ScreenBot::PlayTutorial() {
  const TutorialPanel* tutorial = Screens.Tutorial.Get();
  const LevelManager* levels = LevelManager::Instance(GetScene());
  const bool playing = levels && levels->LevelState() == LevelStateType::Playing;
  const bool busy = gestureFrame >= 0 || (playing && tutorial && Waits(tutorial->State));
  if (LevelLoopBot* fighter = Fighter.Get()) fighter->HoldsFinger = busy;
  if (!busy) return false;
  if (gestureFrame >= 0) {
    Flick();
    return true;
  }
  if (gestureCooldown > 0) {
    --gestureCooldown;
    return true;
  }
  const ScreenInfo& screen = Screen(GetScene());
  const glm::vec2 end =
      GestureEnd(tutorial->State, static_cast<float>(std::min(screen.Width, screen.Height)));
  const glm::vec2 pull = glm::abs(end.x) > 0.f ? glm::vec2(end.x * 1.1f, end.y * 0.3f) : end * 0.5f;
  for (std::size_t i = 0; i < gesture.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(gesture.size() - 1);
    gesture[i] = (1.f - t) * 2.f * t * pull + t * t * end;
  }
  gestureFrame = 0;
  Flick();
  return true;
}

void ScreenBot::Flick() {
  const ScreenInfo& screen = Screen(GetScene());
  const glm::vec2 landing{static_cast<float>(screen.Width) * 0.5f,
                          static_cast<float>(screen.Height) * 0.2f};
  const int last = static_cast<int>(gesture.size()) - 1;
  const PointerPhase phase = gestureFrame == 0      ? PointerPhase::Down
                             : gestureFrame == last ? PointerPhase::Up
                                                    : PointerPhase::Move;
  Input(GetScene()).Inject({FINGER_ID, landing + gesture[gestureFrame], phase});
  if (gestureFrame++ == last) {
    gestureFrame = -1;
    gestureCooldown = FramesBetweenGestures;
  }
}

// A quick tap: down and up in the same frame, so no other finger is kept off the joystick.
void ScreenBot::Tap(glm::vec2 at) {
  InputModule& input = Input(GetScene());
  input.Inject({FINGER_ID, at, PointerPhase::Down});
  input.Inject({FINGER_ID, at, PointerPhase::Up});
}

void ScreenBot::Tap(const UiButton& button) {
  if (const UiRect* rect = button.Object().GetComponent<UiRect>()) Tap(rect->ScreenRect().Center());
}

// Where a thumb lands on the joystick: the middle of the lower part of the screen.
void ScreenBot::TapJoystickArea() {
  const ScreenInfo& screen = Screen(GetScene());
  Tap({static_cast<float>(screen.Width) * 0.5f, static_cast<float>(screen.Height) * 0.2f});
}

}  // namespace sj
