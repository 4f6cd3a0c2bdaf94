/*
 * Builds the simulated advert's widgets in code and keeps them in step with PublisherSdk by
 * polling it after the frame. CreateAdvertScreen makes the canvas, the panel and its pieces, and
 * stores references to the parts that change later. OnAfterFrame compares the SDK's state with the
 * panel's, opens or closes it, and has Refresh update the ring, texts and button. Control runs one
 * way: the close button only tells the SDK, and the panel reacts once the SDK stops showing an
 * advert.
 */
#include "platform/ui/advert_screen.h"

#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

constexpr int kSortOrder = 1000;  // above every screen of the game
const glm::vec4 kBackdrop{0.04f, 0.04f, 0.08f, 0.94f};
const glm::vec4 kCard{0.98f, 0.36f, 0.55f, 1.f};
const glm::vec4 kCardDark{0.62f, 0.12f, 0.33f, 1.f};
const glm::vec4 kBanner{1.f, 0.86f, 0.2f, 1.f};
const glm::vec4 kInk{0.1f, 0.07f, 0.18f, 1.f};
const glm::vec4 kWhite{1.f};

void BuildCard(Scene& scene, AdvertScreen& screen) {
  Box(scene, screen, "Backdrop", {0.5f, 0.5f}, {0, 0}, kBackdrop, 0).Rect().Stretch();
  UiImage& banner = Box(scene, screen, "Banner", {0.5f, 1.f}, {860, 120}, kBanner, 60, {0, -190});
  Label(scene, banner, "Text", "Simulated advert", 64, kInk);

  UiImage& card = Box(scene, screen, "Card", {0.5f, 0.5f}, {860, 1100}, kCard, 64, {0, 40});
  card.ShadowOffset = {0, -18};
  card.ShadowColor = kCardDark;
  // Title, countdown and close label start empty because Refresh writes their text once an advert
  // is showing.
  screen.Title = &Label(scene, card, "Title", "", 78, kWhite, {0.5f, 1.f}, {800, 120}, {0, -120});
  Label(scene, card, "Tagline", "No real advert: the local SDK\nstands in for the publisher's.",
        40, glm::vec4(1.f, 1.f, 1.f, 0.85f), {0.5f, 1.f}, {800, 120}, {0, -250});

  // The track shares the ring's anchor, size and thickness, so it shows through where the ring has
  // drained. It is created first so that the ring draws over it.
  UiImage& track = Box(scene, card, "Ring Track", {0.5f, 0.45f}, {420, 420},
                       glm::vec4(1.f, 1.f, 1.f, 0.25f), 0);
  track.Shape = UiImageShape::Ellipse;
  track.RingThickness = 36;
  UiImage& ring = Box(scene, card, "Ring", {0.5f, 0.45f}, {420, 420}, kWhite, 0);
  ring.Shape = UiImageShape::Ellipse;
  ring.RingThickness = 36;
  // A filled radial image lets Refresh drain the ring through SetFillAmount alone, starting from
  // the top.
  ring.Type = UiImageType::Filled;
  ring.FillMethod = UiFillMethod::Radial360;
  ring.FillOrigin = Radial360Top;
  screen.CountdownRing = &ring;
  screen.Countdown = &Label(scene, card, "Countdown", "", 180, kWhite, {0.5f, 0.45f}, {400, 240});

  UiImage& button = Box(scene, screen, "Close Button", {0.5f, 0.f}, {620, 170}, kWhite, 85,
                        {0, 250});
  button.RaycastTarget = true;
  button.ShadowOffset = {0, -12};
  button.ShadowColor = glm::vec4(0.55f, 0.55f, 0.6f, 1.f);
  auto& close = button.Object().AddComponent<UiButton>();
  close.PressedScale = 0.92f;
  close.Colors.Disabled = {0.7f, 0.7f, 0.7f, 0.6f};
  // The press does not close the panel itself. CloseAdvert ends the advert in the SDK, and
  // OnAfterFrame closes the panel when Showing returns null.
  close.OnClick.Subscribe([&scene] { PublisherSdk::CloseAdvert(scene); });
  screen.CloseButton = &close;
  screen.CloseLabel = &Label(scene, button, "Label", "", 64, kInk);
}

// A small "more games" tile at the top of the screen while the SDK shows its cross-promotion.
SceneObject& BuildCrossPromotion(Scene& scene, UiCanvas& canvas) {
  // The tile hangs on the canvas, not on the screen, because a closed screen has zero alpha and
  // would hide it.
  UiImage& tile = Box(scene, canvas, "Cross Promotion", {1.f, 1.f}, {230, 230}, kCard, 44,
                      {-150, -760});
  tile.ShadowOffset = {0, -10};
  tile.ShadowColor = kCardDark;
  UiImage& icon = Box(scene, tile, "Icon", {0.5f, 0.62f}, {110, 110}, kBanner, 0);
  icon.Shape = UiImageShape::Ellipse;
  Label(scene, tile, "Text", "More games", 30, kWhite, {0.5f, 0.f}, {220, 60}, {0, 40});
  Label(scene, tile, "Marker", "simulated", 22, glm::vec4(1.f, 1.f, 1.f, 0.8f), {0.5f, 0.f},
        {220, 40}, {0, 12});
  // Starts hidden; OnAfterFrame switches it on when the SDK asks for it.
  tile.Object().SetActive(false);
  return tile.Object();
}

// A thin strip along the bottom edge while the SDK shows its banner advert. It takes no presses,
// so the game below it plays on.
SceneObject& BuildBanner(Scene& scene, UiCanvas& canvas) {
  UiImage& strip = Box(scene, canvas, "Banner Advert", {0.5f, 0.f}, {1080, 110}, kBanner, 0,
                       {0, 55});
  Label(scene, strip, "Text", "Simulated banner advert", 40, kInk, {0.5f, 0.5f}, {1000, 100});
  strip.Object().SetActive(false);
  return strip.Object();
}

// Shows or hides a piece as the SDK says; no change, no work.
void Follow(SceneObject* piece, bool shown) {
  if (piece && piece->ActiveSelf() != shown) piece->SetActive(shown);
}

}  // namespace

void AdvertScreen::OnAfterFrame() {
  Scene& scene = GetScene();
  const bool showing = PublisherSdk::Showing(scene) != nullptr;
  // The tile and the banner give way while a full-screen advert is up and come back after it, if
  // the SDK still wants them.
  Follow(CrossPromotion.Get(), PublisherSdk::IsCrossPromotionShown(scene) && !showing);
  Follow(Banner.Get(), PublisherSdk::IsBannerShown(scene) && !showing);
  if (showing && !IsOpen()) {
    // Resetting the remembered kind makes the comparison in Refresh fail, so a new advert gets its
    // texts written even if its seconds match the last one's.
    shownKind = -1;
    Open();
  } else if (!showing && IsOpen()) {
    Close();
  }
  // Runs after Open, so the card already carries this advert's texts in the frame it opens.
  if (showing) Refresh();
}

// Texts change only when the whole seconds or the kind change, so a frame allocates nothing.
void AdvertScreen::Refresh() {
  // Dereferences without a check, so call it only while Showing returns an advert, as OnAfterFrame
  // does.
  const ShowingAdvert& advert = *PublisherSdk::Showing(GetScene());
  // The ring moves with the fraction left, so it is set before the early return below: 7.5 of 30
  // seconds left fills 0.25. A zero duration gives an empty ring instead of a division by zero.
  if (UiImage* ring = CountdownRing.Get())
    ring->SetFillAmount(advert.Duration > 0.f ? advert.SecondsLeft() / advert.Duration : 0.f);
  // Rounding up keeps a started second on display: 4.2 seconds left reads 5, and 0 appears only
  // when no time is left.
  const int seconds = static_cast<int>(std::ceil(advert.SecondsLeft()));
  const int kind = static_cast<int>(advert.Kind);
  const bool done = advert.CountedDown();
  if (seconds == shownSeconds && kind == shownKind && done == shownCountedDown) return;
  shownSeconds = seconds;
  shownKind = kind;
  shownCountedDown = done;
  const bool rewarded = advert.Kind == AdvertKind::Rewarded;
  if (UiText* title = Title.Get()) title->SetText(rewarded ? "Rewarded video" : "Advert break");
  if (UiText* countdown = Countdown.Get()) countdown->SetText(std::to_string(seconds));
  // A rewarded video can be left at once, while an interstitial waits for the countdown.
  if (UiButton* button = CloseButton.Get()) button->Interactable = rewarded || done;
  if (UiText* label = CloseLabel.Get())
    label->SetText(done ? (rewarded ? "Claim reward" : "Close") : (rewarded ? "Skip" : "Close soon"));
}

AdvertScreen& CreateAdvertScreen(Scene& scene) {
  SceneObject& canvasObject = scene.CreateObject("Advert Canvas");
  auto& canvas = canvasObject.AddComponent<UiCanvas>();
  canvas.SortOrder = kSortOrder;
  SceneObject& object = scene.CreateObject("AdvertScreen", &canvas.GetTransform());
  // The stretched rect is in place before the panel component is added, because PanelBase records
  // its rest placement in OnCreated.
  EnsureUiRect(object).Stretch();
  AdvertScreen& screen = object.AddComponent<AdvertScreen>();
  screen.Settings.OpenAnimation = {PanelAnimationKind::Scale, PanelSide::Bottom, 0.25f,
                                   Ease::OutBack, 0.85f, true};
  // This order ranks the panel among sibling panels when it opens, while the canvas's own
  // SortOrder is set separately above.
  screen.Settings.SortOrder = kSortOrder;
  // Needs the finished component, since it stores the widget references in it.
  BuildCard(scene, screen);
  screen.CrossPromotion = &BuildCrossPromotion(scene, canvas);
  screen.Banner = &BuildBanner(scene, canvas);
  return screen;
}

}  // namespace sj
