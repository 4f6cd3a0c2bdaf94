// Fill geometry of images, world-space canvases that follow a boxer through the camera, drawing
// order, and what the ImGui drawing puts on screen (through a private ImGui context).
#include <string>

#include "platform/render/camera.h"
#include "platform/ui/ui_draw.h"
#include "ui_test_support.h"

namespace sj {
namespace {

using testing_ui::ExpectBounds;
using testing_ui::UiFixture;

// --- Fill geometry -----------------------------------------------------------------------------------

struct FillCase {
  const char* name;
  UiFillMethod method;
  // Passed as a plain integer that has a meaning only together with the method: FillLeft belongs
  // to Horizontal, Radial360Top to Radial360.
  int origin;
  bool clockwise;
  float amount;
  glm::vec2 min, max;  // visible bounds inside the box (0,0)-(200,100)
};

class UiFillTest : public ::testing::TestWithParam<FillCase> {};

// Compares the bounding box of the visible part, which for a radial fill can also hold area
// outside the sweep.
TEST_P(UiFillTest, VisibleExtentMatchesTheAmount) {
  const FillCase& c = GetParam();
  const UiBounds box{{0, 0}, {200, 100}};
  const UiFillGeometry g = ComputeFillGeometry(box, UiImageType::Filled, c.method, c.origin, c.clockwise, c.amount);
  ExpectBounds(g.Bounds(), c.min, c.max, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    UiMethods, UiFillTest,
    ::testing::Values(
        FillCase{"HorizontalLeft", UiFillMethod::Horizontal, FillLeft, true, 0.25f, {0, 0}, {50, 100}},
        FillCase{"HorizontalRight", UiFillMethod::Horizontal, FillRight, true, 0.25f, {150, 0}, {200, 100}},
        FillCase{"VerticalBottom", UiFillMethod::Vertical, FillBottom, true, 0.5f, {0, 0}, {200, 50}},
        FillCase{"VerticalTop", UiFillMethod::Vertical, FillTop, true, 0.3f, {0, 70}, {200, 100}},
        // A quarter clockwise from twelve o'clock is the top-right quarter.
        FillCase{"Radial360TopQuarter", UiFillMethod::Radial360, Radial360Top, true, 0.25f, {100, 50}, {200, 100}},
        FillCase{"Radial360RightCounter", UiFillMethod::Radial360, Radial360Right, false, 0.25f, {100, 50}, {200, 100}},
        FillCase{"Radial360BottomHalf", UiFillMethod::Radial360, Radial360Bottom, true, 0.5f, {0, 0}, {100, 100}},
        FillCase{"Radial90BottomLeft", UiFillMethod::Radial90, 0, true, 0.5f, {0, 0}, {100, 100}},
        FillCase{"Radial180Bottom", UiFillMethod::Radial180, 0, true, 0.5f, {0, 0}, {100, 100}},
        FillCase{"Full", UiFillMethod::Radial360, Radial360Top, true, 1.f, {0, 0}, {200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiFillGeometry, EmptySimpleAndClamped) {
  const UiBounds box{{0, 0}, {200, 100}};
  EXPECT_EQ(ComputeFillGeometry(box, UiImageType::Filled, UiFillMethod::Radial360, 0, true, 0.f).Type,
            UiFillGeometry::Kind::Empty);
  const UiFillGeometry simple = ComputeFillGeometry(box, UiImageType::Simple, UiFillMethod::Horizontal, 0, true, 0.1f);
  EXPECT_EQ(simple.Type, UiFillGeometry::Kind::Box);
  EXPECT_EQ(simple.Box, box) << "a simple image ignores its fill amount";
  // The four points are (100,50), (100,100), (200,100) and (200,50). The corner needs a point of
  // its own, since a straight line from start to end would cut it off.
  const UiFillGeometry radial = ComputeFillGeometry(box, UiImageType::Filled, UiFillMethod::Radial360, Radial360Top, true, 0.25f);
  ASSERT_EQ(radial.Type, UiFillGeometry::Kind::Polygon);
  EXPECT_EQ(radial.PointCount, 4);  // centre, start, the top-right corner, end
  EXPECT_EQ(radial.Points[2], glm::vec2(200, 100));

  // The clamp is in the setter, so it shows even on an image that belongs to no canvas.
  UiImage image;
  image.SetFillAmount(-0.3f);
  EXPECT_EQ(image.FillAmount(), 0.f);
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.FillAmount(), 1.f);
}

// --- World-space canvases ----------------------------------------------------------------------------

class UiWorldCanvasTest : public UiFixture {
 protected:
  // The boxer stands at (0,1,10) and the bar hangs 2 above, at (0,3,10). With the root's pivot in
  // the middle of its bottom edge, that world point is where the bar's bottom centre must land on
  // screen.
  UiWorldCanvasTest() {
    camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    target = &scene.CreateObject("Boxer");
    target->GetTransform().SetPosition({0, 1, 10});
    bar = &MakeCanvas(0, "Health Bar");
    bar->RenderMode = UiRenderMode::WorldSpace;
    bar->FollowTarget = target;
    bar->WorldOffset = {0, 2, 0};
    root = &bar->Root();
    root->SizeDelta = {200, 40};
    root->Pivot = {0.5f, 0};
    fill = &MakeImage(*bar, "Fill", {0, 0}, {0, 0});
    fill->Rect().Stretch();
  }
  glm::vec2 Projected(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  glm::vec2 BottomCenter() const { return {root->ScreenRect().Center().x, root->ScreenRect().Min.y}; }

  Camera* camera = nullptr;
  SceneObject* target = nullptr;
  UiCanvas* bar = nullptr;
  UiRect* root = nullptr;
  UiImage* fill = nullptr;
};

TEST_F(UiWorldCanvasTest, FollowsItsTargetThroughTheCamera) {
  ui->UpdateLayouts();
  ASSERT_TRUE(bar->IsShown());
  const glm::vec2 at = Projected({0, 3, 10});
  EXPECT_NEAR(BottomCenter().x, at.x, 1e-3f);
  EXPECT_NEAR(BottomCenter().y, at.y, 1e-3f);
  EXPECT_NEAR(root->ScreenRect().Width(), 200, 1e-3f) << "keeps its pixel size";
  EXPECT_EQ(fill->Rect().ScreenRect(), root->ScreenRect());

  // Position plus offset is now (2,2,12). The greater depth must not shrink the bar in this mode,
  // so its width is checked again.
  target->GetTransform().SetPosition({2, 0, 12});
  Frame();
  const glm::vec2 moved = Projected({2, 2, 12});
  EXPECT_NEAR(BottomCenter().x, moved.x, 1e-3f);
  EXPECT_NEAR(BottomCenter().y, moved.y, 1e-3f);
  EXPECT_NEAR(root->ScreenRect().Width(), 200, 1e-3f);
}

TEST_F(UiWorldCanvasTest, ScalesWithDistanceWhenAsked) {
  bar->WorldSizeMode = UiWorldSizeMode::ScaleWithDistance;
  bar->ReferenceDistance = 10;
  // With the offset of 2 the bar sits at (0,0,20), straight ahead of the camera and at twice the
  // reference distance, so 200 pixels become 200 * 10 / 20 = 100.
  target->GetTransform().SetPosition({0, -2, 20});
  ui->UpdateLayouts();
  EXPECT_NEAR(root->ScreenRect().Width(), 100, 1e-3f);
}

TEST_F(UiWorldCanvasTest, HiddenBehindTheCameraOrWhenItsTargetDied) {
  // Turned on because world-space canvases ignore pointers by default, and then the null result
  // further down would prove nothing about hiding.
  bar->Raycasting = UiRaycast::On;
  ui->UpdateLayouts();
  EXPECT_EQ(ui->Raycast(root->ScreenRect().Center()), &fill->Rect());

  target->GetTransform().SetPosition({0, 0, -5});
  ui->UpdateLayouts();
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(ui->Raycast(root->ScreenRect().Center()), nullptr);

  // Brought back in front of the camera first, so that only the loss of the target can hide the
  // bar.
  target->GetTransform().SetPosition({0, 0, 10});
  scene.Destroy(*target);
  Frame();
  ui->UpdateLayouts();
  EXPECT_FALSE(bar->IsShown()) << "a bar whose boxer is gone is not shown";
}

TEST_F(UiWorldCanvasTest, WorldCanvasesTakeNoPointersByDefaultAndDrawFarFirst) {
  ui->UpdateLayouts();
  EXPECT_EQ(ui->Raycast(root->ScreenRect().Center()), nullptr);

  UiCanvas& overlay = MakeCanvas(-10, "Hud");
  // Shares sort order 0 with the bar, so distance decides between them: it follows no target and
  // stands at its own transform, 5 away against the bar's 10. The overlay has the lowest order,
  // -10, and still comes last.
  UiCanvas& near = MakeCanvas(0, "Near bar");
  near.RenderMode = UiRenderMode::WorldSpace;
  near.GetTransform().SetPosition({0, 0, 5});
  ui->UpdateLayouts();
  const auto& order = ui->CanvasesInDrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], bar);
  EXPECT_EQ(order[1], &near);
  EXPECT_EQ(order[2], &overlay) << "overlays draw above the world whatever their sort order";
}

// --- Drawing -------------------------------------------------------------------------------------------

TEST_F(UiFixture, UiDrawnExtentsFollowTheFill) {
  UiCanvas& canvas = MakeCanvas();
  // Centred on the 1080x1920 canvas, the image spans x 340 to 740 and y 860 to 1060; a quarter
  // from the left ends at 440.
  UiImage& image = MakeImage(canvas, "Bar", {0.5f, 0.5f}, {400, 200});
  image.Type = UiImageType::Filled;
  image.FillMethod = UiFillMethod::Horizontal;
  image.SetFillAmount(0.25f);
  UiDrawRecorder recorder(scene);
  EXPECT_GT(recorder.Frame(), 0);
  ExpectBounds(recorder.DrawnBounds(), {340, 860}, {440, 1060}, 0.01f);

  // The quarter now starts at twelve o'clock and reaches from the centre (540,960) to the
  // top-right corner. The bounds cover the latest frame only, or x would still begin at 340.
  image.FillMethod = UiFillMethod::Radial360;
  image.FillOrigin = Radial360Top;
  recorder.Frame();
  ExpectBounds(recorder.DrawnBounds(), {540, 960}, {740, 1060}, 0.01f);

  image.SetFillAmount(0.f);
  EXPECT_EQ(recorder.Frame(), 0);
  // Filled again before the alpha goes to 0, so that transparency alone explains the missing
  // vertices.
  image.SetFillAmount(1.f);
  image.Color.a = 0.f;
  EXPECT_EQ(recorder.Frame(), 0) << "invisible images draw nothing";
}

// Puts outlined text, an ellipse, a partly filled ring and a half-filled rounded box with a shadow
// into one frame. The vertex count is only a lower limit, so splitting curves more or less finely
// need not break it.
TEST_F(UiFixture, UiDrawsTextShapesAndNothingForHiddenCanvases) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& label = MakeRect(canvas, "Title", {0.5f, 0.5f}, {600, 120});
  UiText& text = label.Object().AddComponent<UiText>();
  text.SetText("Springjab");
  text.SetFontSize(80);
  text.SetBold(true);
  text.OutlineWidth = 4;
  UiImage& coin = MakeImage(canvas, "Coin", {0.2f, 0.2f}, {80, 80});
  coin.Shape = UiImageShape::Ellipse;
  UiImage& ring = MakeImage(canvas, "Ring", {0.8f, 0.2f}, {80, 80});
  ring.Shape = UiImageShape::Ellipse;
  ring.RingThickness = 10;
  ring.Type = UiImageType::Filled;
  ring.FillMethod = UiFillMethod::Radial360;
  ring.SetFillAmount(0.6f);
  UiImage& rounded = MakeImage(canvas, "Pill", {0.5f, 0.1f}, {400, 80});
  rounded.CornerRadius = 40;
  rounded.ShadowOffset = {0, -8};
  rounded.Type = UiImageType::Filled;
  rounded.SetFillAmount(0.5f);

  UiDrawRecorder recorder(scene);
  const int vertices = recorder.Frame();
  EXPECT_GT(vertices, 100);
  // Text stays inside its box horizontally (centred), shapes inside theirs.
  EXPECT_GE(recorder.DrawnBounds().Min.x, 0.f);
  EXPECT_LE(recorder.DrawnBounds().Max.x, 1080.f);

  canvas.Object().SetActive(false);
  EXPECT_EQ(recorder.Frame(), 0);
}

}  // namespace
}  // namespace sj
