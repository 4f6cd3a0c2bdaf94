/*
 * Builds one screen with a backdrop, a consent card and a settings page, then shows whichever of
 * the two the PublisherSdk flags call for. CreatePrivacyScreen makes the canvas and the pieces and
 * leaves references to them in the screen. The button callbacks change nothing on the screen
 * themselves: they call the SDK, and OnAfterFrame reads the flags, opens or closes the screen and
 * switches the two pieces. The privacy text is loaded on that same path, just before the settings
 * page is first needed.
 */
#include "platform/ui/privacy_screen.h"

#include <optional>

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

constexpr int kSortOrder = 1100;  // above the ad screen (1000)
const glm::vec4 kBackdrop{0.04f, 0.04f, 0.1f, 0.6f};
const glm::vec4 kCard{0.12f, 0.14f, 0.24f, 0.98f};
const glm::vec4 kCardEdge{0.05f, 0.05f, 0.12f, 1.f};
const glm::vec4 kMarker{1.f, 0.86f, 0.2f, 1.f};
const glm::vec4 kGold{1.f, 0.8f, 0.2f, 1.f};
const glm::vec4 kGreen{0.3f, 0.82f, 0.36f, 1.f};
const glm::vec4 kGreenDark{0.13f, 0.52f, 0.2f, 1.f};
const glm::vec4 kGrey{0.5f, 0.53f, 0.64f, 1.f};
const glm::vec4 kGreyDark{0.3f, 0.32f, 0.42f, 1.f};
const glm::vec4 kInk{0.1f, 0.07f, 0.18f, 1.f};
const glm::vec4 kText{0.92f, 0.93f, 0.97f, 1.f};

constexpr const char* kConsentLine =
    "The publisher and its partners would use data from this device to measure adverts and "
    "improve the game. This stand-in sends nothing anywhere: either answer keeps the game as it "
    "is.";

// A wrapped paragraph in a box of its own.
UiText& Paragraph(Scene& scene, Component& parent, const char* name, const char* text, float size,
                  UiAlignment alignment, glm::vec2 box, glm::vec2 position) {
  // The anchor is the middle of the parent's top edge, so a negative y in position moves the
  // paragraph down.
  UiText& paragraph = Label(scene, parent, name, text, size, kText, {0.5f, 1.f}, box, position);
  paragraph.SetBold(false);
  paragraph.SetWrap(true);
  paragraph.Alignment = alignment;
  return paragraph;
}

// A card with the yellow "simulated" tag over its top edge and a gold heading.
UiImage& Card(Scene& scene, Component& parent, const char* name, const char* marker,
              const char* heading, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  UiImage& card = Box(scene, parent, name, anchor, size, kCard, 56, position);
  card.RaycastTarget = true;  // a press on the card is not a press on the game
  card.ShadowOffset = {0, -16};
  card.ShadowColor = kCardEdge;
  UiImage& tag = Box(scene, card, "Marker", {0.5f, 1.f}, {620, 76}, kMarker, 38);
  Label(scene, tag, "Text", marker, 38, kInk);
  UiText& title = Label(scene, card, "Heading", heading, 84, kGold, {0.5f, 1.f}, {900, 120},
                        {0, -130});
  title.OutlineWidth = 5.f;
  title.OutlineColor = kInk;
  return card;
}

// A chunky button with a lip, as the game's own buttons look.
UiButton& Button(Scene& scene, Component& parent, const char* name, const char* text,
                 glm::vec2 size, glm::vec4 color, glm::vec4 lip, glm::vec2 position) {
  UiImage& face = Box(scene, parent, name, {0.5f, 0.f}, size, color, size.y * 0.5f, position);
  face.RaycastTarget = true;
  face.ShadowOffset = {0, -14};
  face.ShadowColor = lip;
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = 0.92f;
  // The text size follows the button's height: 160 high gives 64.
  Label(scene, face, "Label", text, size.y * 0.4f, glm::vec4(1.f));
  return button;
}

void BuildConsentCard(Scene& scene, PrivacyScreen& screen) {
  UiImage& card = Card(scene, screen, "Consent Card", "Simulated consent banner", "Your privacy",
                       {0.5f, 0.f}, {1000, 740}, {0, 440});
  Paragraph(scene, card, "Line", kConsentLine, 44, UiAlignment::UpperCenter, {880, 280},
            {0, -380});
  // The two buttons sit 450 apart (-225 and 225) and are 420 wide, which leaves a gap of 30
  // between them.
  UiButton& accept = Button(scene, card, "Accept", "Accept", {420, 160}, kGreen, kGreenDark,
                            {-225, 110});
  // The lambda holds the scene by reference, so the scene has to outlive the button.
  accept.OnClick.Subscribe([&scene] { PublisherSdk::AcceptConsent(scene); });
  UiButton& settings = Button(scene, card, "Settings", "Settings", {420, 160}, kGrey, kGreyDark,
                              {225, 110});
  settings.OnClick.Subscribe([&scene] { PublisherSdk::ReviewConsentSettings(scene); });
  screen.ConsentCard = &card.Object();
  screen.AcceptButton = &accept;
  screen.SettingsButton = &settings;
}

void BuildSettingsPage(Scene& scene, PrivacyScreen& screen) {
  UiImage& page = Card(scene, screen, "Privacy Settings", "Simulated privacy settings",
                       "Privacy", {0.5f, 0.5f}, {980, 1640}, {0, 0});
  // Starts empty; FillPrivacyText writes into it through this reference.
  screen.PrivacyText = &Paragraph(scene, page, "Privacy Text", "", 44, UiAlignment::UpperLeft,
                                  {860, 1100}, {0, -800});
  UiButton& close = Button(scene, page, "Close", "Close", {560, 160}, kGreen, kGreenDark,
                           {0, 130});
  // If the SDK still shows its consent banner once the page is closed, OnAfterFrame brings the
  // consent card back.
  close.OnClick.Subscribe([&scene] { PublisherSdk::ClosePrivacySettings(scene); });
  screen.SettingsPage = &page.Object();
  screen.CloseButton = &close;
}

// Shows or hides a piece as the SDK says; no change, no work.
void Follow(SceneObject* piece, bool shown) {
  if (piece && piece->ActiveSelf() != shown) piece->SetActive(shown);
}

}  // namespace

std::string JoinParagraphs(const std::string& text) {
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A break is lone when neither neighbour is a break. The test reads the source text, not the
    // joined one, so replaced breaks don't affect it. "a\nb\n\nc\n" becomes "a b\n\nc": the first
    // break turns into a space, the pair stays, and the last one turns into a space that the loop
    // below trims.
    const bool lone = text[i] == '\n' && (i == 0 || text[i - 1] != '\n') &&
                      (i + 1 == text.size() || text[i + 1] != '\n');
    joined += lone ? ' ' : text[i];
  }
  while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\n')) joined.pop_back();
  return joined;
}

// Opening activates every piece, so the pieces follow after it; a closing screen keeps the
// piece it fades out with.
void PrivacyScreen::OnAfterFrame() {
  Scene& scene = GetScene();
  const bool settings = PublisherSdk::IsPrivacySettingsShown(scene);
  // Settings win over the banner, so at most one of the two flags is true and the pieces never
  // show together.
  const bool consent = PublisherSdk::IsConsentBannerShown(scene) && !settings;
  if (!settings && !consent) {
    // IsOpen covers the opening animation too, so a screen whose reason goes away in mid-fade
    // starts closing at once.
    if (IsOpen()) Close();
    return;
  }
  // Filled before Open, so the page doesn't appear with an empty text.
  if (settings && !textFilled) FillPrivacyText();
  // A screen that is still closing counts as not open, so a new request in mid-fade opens it
  // again.
  if (!IsOpen()) Open();
  Follow(SettingsPage.Get(), settings);
  Follow(ConsentCard.Get(), consent);
}

void PrivacyScreen::FillPrivacyText() {
  // Set before the read, not after it: OnAfterFrame asks again on each frame while the settings
  // show, and a failing file would otherwise be read and logged every time.
  textFilled = true;
  const std::filesystem::path file =
      PrivacyFile.empty() ? AssetsDirectory() / "privacy" / "privacy.txt" : PrivacyFile;
  std::string problem;
  std::optional<std::string> text = ReadDataFile(file, problem);
  // Two cases end here: a failed read, and a file that was read but holds nothing. In the second
  // one problem can be empty, hence the "is empty" wording in the log line.
  if (!text || text->empty()) {
    GetScene().GetLog().Warning(Concat("privacy: the privacy text ", DataFileName(file), " ",
                                       problem.empty() ? "is empty" : problem));
    text = "The privacy text comes with the game in " + DataFileName(file) + ".";
  }
  if (UiText* label = PrivacyText.Get()) label->SetText(JoinParagraphs(*text));
}

PrivacyScreen& CreatePrivacyScreen(Scene& scene) {
  SceneObject& canvasObject = scene.CreateObject("Privacy Canvas");
  auto& canvas = canvasObject.AddComponent<UiCanvas>();
  canvas.SortOrder = kSortOrder;
  SceneObject& object = scene.CreateObject("PrivacyScreen", &canvas.GetTransform());
  EnsureUiRect(object).Stretch();
  PrivacyScreen& screen = object.AddComponent<PrivacyScreen>();
  screen.Settings.OpenAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.25f,
                                   Ease::OutQuad};
  screen.Settings.SortOrder = kSortOrder;
  // Made before the two cards, so it comes first among the children and draws beneath them. Its
  // zero size doesn't matter, as Stretch makes it fill the screen.
  Box(scene, screen, "Backdrop", {0.5f, 0.5f}, {0, 0}, kBackdrop, 0).Rect().Stretch();
  // The builders store their pieces in the screen, so both have to run after AddComponent and
  // before OnAfterFrame can switch anything.
  BuildConsentCard(scene, screen);
  BuildSettingsPage(scene, screen);
  return screen;
}

}  // namespace sj
