// The OpenGL backend on a real (virtual) display: every library shader compiles as GLSL 3.30
// core and as GLSL ES 3.00, a shader that fails reports its log and draws in plain colour, a
// missing texture draws white, a mesh deformed in place shows its new shape, frames read back
// with the expected pixels, and a multisampled or scaled scene still fills the window. Without a
// display the test runs itself again under xvfb-run; without xvfb-run it is skipped.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/image.h"
#include "platform/render/primitives.h"
#include "platform/render/render.h"
#include "platform/render/render_gl.h"
#include "platform/core/screen.h"
#include "platform/render/texture.h"
#include "platform/window/window.h"

namespace sj {
namespace {

// Draws small scenes through the OpenGL backend in a real window and compares pixels read back
// from it. Each test that needs a window runs twice: the first process sees that this variable is
// unset, starts the same binary under a virtual display with it set, and only judges the output;
// the child process then opens the window and does the checks. In the child, Open must come first,
// Frame draws and reads one image, and world points are turned into pixels through the camera. The
// renderer name test needs no window and runs directly.
constexpr const char* kChildFlag = "SPRINGJAB_GL_TEST_CHILD";

// The shell's own lookup exits with 0 when it finds the tool, and its output is thrown away to
// keep the test log readable.
bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The test runs itself again inside a virtual display unless it already is the child run.
bool NeedsDisplay() { return std::getenv(kChildFlag) == nullptr; }
// Shared by every skip, so a run without the tool shows as skipped with a reason and not as
// passed.
constexpr const char* kNoXvfb = "xvfb-run is not on PATH: the OpenGL backend is not exercised";

// Runs the current test again under xvfb-run and expects it to pass there.
void ExpectPassesUnderXvfb() {
  // Suite and test name together form a filter that picks just this test, including the prefix and
  // suffix of a parameterised one, so each parameter gets its own child process.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  char self[4096] = {};
  // readlink adds no terminating zero, so the path is later built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0) << "cannot find the test binary";
  // The variable goes in front of the command and so is set for the child only, which keeps the
  // child from starting another one. The -a option picks a free display number, and error output
  // is merged so that it ends up in the failure message.
  const std::string command = std::string(kChildFlag) + "=1 xvfb-run -a -s '-screen 0 540x960x24' '" +
                              std::string(self, static_cast<std::size_t>(length)) +
                              "' --gtest_filter=" + name + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  // The exit status is available only once the child has ended, so its output is read to the end
  // first.
  EXPECT_EQ(pclose(pipe), 0) << output;
  // A filter that matches nothing, or a child that skips its test, also exits with 0. Asking for
  // one passed test rules out both.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Drops the fraction to find the pixel that holds the point, and ignores the depth in z. Screen
// points and image rows both count from the bottom.
glm::u8vec4 PixelAt(const Image& image, const glm::vec3& screen) {
  return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Alpha is left out, and each colour channel may be off by 3 to allow for rounding in the driver.
void ExpectColor(glm::u8vec4 actual, glm::u8vec4 expected, const char* what) {
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(actual[c], expected[c], 3) << what << " channel " << c << " (" << int(actual.r) << ","
                                           << int(actual.g) << "," << int(actual.b) << ")";
}

TEST(RenderGlTest, ShadersCompileInBothDialects) {
  if (NeedsDisplay()) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
    ExpectPassesUnderXvfb();
    return;
  }
  std::string error;
  WindowSettings settings;
  settings.Width = 64;
  settings.Height = 64;
  settings.Multisample = 0;
  // Nothing is drawn here, but compiling a shader needs a current OpenGL context, which the window
  // provides.
  auto window = Window::Open(settings, error);
  ASSERT_TRUE(window) << error;
  ShaderLibrary library;
  for (const auto& [name, source] : library.All()) {
    for (ShaderDialect dialect : {ShaderDialect::Glsl330Core, ShaderDialect::GlslEs300}) {
      std::string log;
      EXPECT_TRUE(TryCompileShader(source, dialect, log))
          << name << (dialect == ShaderDialect::GlslEs300 ? " (ES 3.00): " : " (3.30 core): ") << log;
    }
  }
  std::string log;
  // The vertex stage is valid and only the fragment stage is broken, so the log must name the
  // stage that failed.
  EXPECT_FALSE(TryCompileShader({"void main() {}", "not glsl"}, ShaderDialect::Glsl330Core, log));
  EXPECT_NE(log.find("fragment"), std::string::npos) << log;
}

// Opens a small window with a scene and a camera in it, and hands back frames as images. A test
// calls Open itself, because the parent process must not need a display; there the pointers stay
// null and TearDown has nothing to release.
class GlFrameTest : public ::testing::Test {
 protected:
  // Returns false instead of using ASSERT, which works only in functions returning void; callers
  // wrap the call in ASSERT_TRUE. The camera stands at z = -6 and looks along +z, so the side of
  // an object that faces it is the one with the smaller z.
  bool Open(GlRenderSettings render = {}) {
    std::string error;
    WindowSettings settings;
    settings.Width = 96;
    settings.Height = 64;
    settings.Multisample = 0;
    settings.Vsync = false;
    window = Window::Open(settings, error);
    EXPECT_TRUE(window) << error;
    if (!window) return false;
    scene = std::make_unique<Scene>();
    scene->SetHeadless(false);
    window->PumpEvents(*scene);
    module = &scene->AddModule<RenderModule>(*scene, MakeGlRenderBackend(scene->GetLog(), render));
    SceneObject& eye = scene->CreateObject("Camera");
    eye.GetTransform().SetPosition({0.f, 0.f, -6.f});
    camera = &eye.AddComponent<Camera>();
    camera->BackgroundColor = {0.f, 0.f, 0.f, 1.f};
    return true;
  }
  void TearDown() override {
    scene.reset();  // GPU objects go while the context lives
    window.reset();
  }
  // The box is 1.4 wide, so it reaches 0.7 from its centre and its front face lies at z = -0.7,
  // the depth the tests aim at. Each box gets its own mesh, so deforming one leaves the others
  // alone.
  MeshRenderer& AddBox(const glm::vec3& position, std::shared_ptr<Material> material) {
    SceneObject& o = scene->CreateObject("Box");
    o.GetTransform().SetPosition(position);
    return o.AddComponent<MeshRenderer>(Mesh::Create(primitives::Box(glm::vec3(1.4f))), std::move(material));
  }
  Image Frame() {
    window->PumpEvents(*scene);
    scene->RunFrame(1.f / 60.f);
    Image image;
    // The image is read before Present, since the back buffer's contents are undefined once the
    // buffers have been swapped.
    EXPECT_TRUE(window->ReadFrame(image));
    window->Present();
    return image;
  }

  // Declared before the scene, so that even plain destruction, which goes in reverse order,
  // releases the scene first. The two raw pointers below belong to the scene and dangle after it
  // is reset.
  std::unique_ptr<Window> window;
  std::unique_ptr<Scene> scene;
  RenderModule* module = nullptr;
  Camera* camera = nullptr;
};

TEST_F(GlFrameTest, FallbacksDeformationAndBackground) {
  if (NeedsDisplay()) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
    ExpectPassesUnderXvfb();
    return;
  }
  ASSERT_TRUE(Open());
  EXPECT_EQ(Screen(*scene).Width, window->DrawableWidth());
  LogCapture log(scene->GetLog());
  // Borrows a working vertex shader, so the failure comes from the fragment stage alone. The
  // fallback must then show the material's own green.
  module->Shaders().Register("Broken", {module->Shaders().Find(shaders::kLit)->Vertex, "this is not glsl"});
  auto broken = Material::Create("Broken", {0.f, 1.f, 0.f, 1.f});
  auto textured = Material::Create(shaders::kUnlit, {1.f, 0.f, 0.f, 1.f});
  // A missing texture counts as white, and white times the material's red stays red, so the box
  // must look as if it had no texture.
  textured->SetTexture(properties::kMainTex, Texture::Load("/nonexistent/springjab/gone.png", scene->GetLog()));
  AddBox({-1.5f, 0.f, 0.f}, broken);
  MeshRenderer& right = AddBox({1.5f, 0.f, 0.f}, textured);

  Image image = Frame();
  const glm::vec3 left = camera->WorldToScreenPoint({-1.5f, 0.f, -0.7f});
  const glm::vec3 rightCenter = camera->WorldToScreenPoint({1.5f, 0.f, -0.7f});
  const glm::vec3 rightEdge = camera->WorldToScreenPoint({2.f, 0.5f, -0.7f});
  ExpectColor(PixelAt(image, left), {0, 255, 0, 255}, "a broken shader draws its plain colour");
  ExpectColor(PixelAt(image, rightCenter), {255, 0, 0, 255}, "a missing texture draws white");
  ExpectColor(PixelAt(image, rightEdge), {255, 0, 0, 255}, "the box reaches its corner");
  ExpectColor(image.At(1, 1), {0, 0, 0, 255}, "the background");
  EXPECT_TRUE(log.Contains("shader 'Broken' failed to compile"));
  EXPECT_TRUE(log.Contains("gone.png"));

  // Shrink the box in place: same vertex count, so the GPU buffers are updated, not replaced.
  Mesh& mesh = right.GetMesh();
  std::vector<glm::vec3> small = mesh.Vertices();
  // Vertices are relative to the box's own centre, so the half width goes from 0.7 to 0.21. The
  // right side moves from x = 2.2 to 1.71, and the point at x = 2 now shows the background.
  for (auto& p : small) p *= 0.3f;
  mesh.SetVertices(small);
  image = Frame();
  ExpectColor(PixelAt(image, rightEdge), {0, 0, 0, 255}, "the shrunk box no longer reaches the corner");
  ExpectColor(PixelAt(image, camera->WorldToScreenPoint({1.5f, 0.f, -0.2f})), {255, 0, 0, 255},
              "the shrunk box is still drawn");
}

TEST_F(GlFrameTest, FrontFacesCullTheRightWayAndGradientsFillTheSky) {
  if (NeedsDisplay()) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
    ExpectPassesUnderXvfb();
    return;
  }
  ASSERT_TRUE(Open());
  camera->UseGradient = true;
  camera->GradientTop = {0.f, 0.f, 1.f, 1.f};
  camera->GradientBottom = {1.f, 0.f, 0.f, 1.f};
  // A single-sided quad facing the camera is drawn; one facing away is culled; a mirrored one
  // (negative scale) still shows its front.
  auto white = Material::Create(shaders::kUnlit);
  auto quad = Mesh::Create(primitives::Quad(glm::vec2(1.f)));
  SceneObject& facing = scene->CreateObject("Facing");
  facing.AddComponent<MeshRenderer>(quad, white);
  facing.GetTransform().SetPosition({-2.f, 0.f, 0.f});
  SceneObject& away = scene->CreateObject("Away");
  away.AddComponent<MeshRenderer>(quad, white);
  away.GetTransform().SetPosition({0.f, 0.f, 0.f});
  // Half a turn about the vertical axis shows the quad's back to the camera without moving it.
  away.GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  SceneObject& mirrored = scene->CreateObject("Mirrored");
  mirrored.AddComponent<MeshRenderer>(quad, white);
  mirrored.GetTransform().SetPosition({2.f, 0.f, 0.f});
  // A negative scale on one axis reverses the winding of the triangles on screen, so the backend
  // has to swap its idea of the front face or this quad would vanish.
  mirrored.GetTransform().SetLocalScale({-1.f, 1.f, 1.f});

  const Image image = Frame();
  ExpectColor(PixelAt(image, camera->WorldToScreenPoint({-2.f, 0.f, 0.f})), {255, 255, 255, 255}, "facing");
  const glm::u8vec4 behind = PixelAt(image, camera->WorldToScreenPoint({0.f, 0.f, 0.f}));
  // The gradient runs from red to blue and has no green, while the quad is white. Green alone
  // therefore tells whether the quad was drawn, whatever the gradient's colour at that height.
  EXPECT_LT(behind.g, 10) << "a quad seen from behind is culled";
  ExpectColor(PixelAt(image, camera->WorldToScreenPoint({2.f, 0.f, 0.f})), {255, 255, 255, 255}, "mirrored");
  const glm::u8vec4 top = image.At(image.Width / 2, image.Height - 1);
  const glm::u8vec4 bottom = image.At(4, 0);
  EXPECT_GT(top.b, 240);
  EXPECT_LT(top.r, 15);
  EXPECT_GT(bottom.r, 240);
  EXPECT_LT(bottom.b, 15);
}

// The scene drawn offscreen (multisampled, scaled, both) lands in the window where the direct
// draw puts it; only the direct draw at full scale has no in-between colours on a slanted edge.
class GlTargetTest : public GlFrameTest, public ::testing::WithParamInterface<GlRenderSettings> {};

TEST_P(GlTargetTest, TheSceneFillsTheWindowWithSoftEdgesWhenAsked) {
  if (NeedsDisplay()) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
    ExpectPassesUnderXvfb();
    return;
  }
  const GlRenderSettings render = GetParam();
  ASSERT_TRUE(Open(render));
  LogCapture log(scene->GetLog());
  MeshRenderer& box = AddBox({0.f, 0.f, 0.f}, Material::Create(shaders::kUnlit, {1.f, 0.f, 0.f, 1.f}));
  // The tilt makes the edges cut across pixels; an upright box could line up with the pixel grid
  // and show no blended colours even with multisampling.
  box.Object().GetTransform().SetRotation(glm::angleAxis(0.35f, glm::vec3(0, 0, 1)));
  const Image image = Frame();
  ASSERT_EQ(image.Width, window->DrawableWidth());
  ASSERT_EQ(image.Height, window->DrawableHeight());
  ExpectColor(PixelAt(image, camera->WorldToScreenPoint({0.f, 0.f, -0.7f})), {255, 0, 0, 255}, "the box");
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{image.Width - 2, image.Height - 2}})
    ExpectColor(image.At(x, y), {0, 0, 0, 255}, "the background, corner to corner");
  // Counts pixels whose red is neither near 0 nor near 255. Red on black drawn directly gives only
  // the two extremes, so the count must be exactly 0 there, while multisampling or scaling up
  // blends along the edges.
  int soft = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) soft += image.At(x, y).r > 40 && image.At(x, y).r < 215;
  const bool direct = render.MsaaSamples == 0 && render.RenderScale == 1.f;
  if (direct)
    EXPECT_EQ(soft, 0);
  else
    EXPECT_GT(soft, 10) << "the slanted edges are blended";
  // This message in the log would mean that the requested target was not available, and then the
  // pixels would say nothing about it.
  EXPECT_FALSE(log.Contains("not supported here")) << "the target works on this display";
}

INSTANTIATE_TEST_SUITE_P(Targets, GlTargetTest,
                         ::testing::Values(GlRenderSettings{0, 1.f}, GlRenderSettings{4, 1.f},
                                           GlRenderSettings{0, 0.5f}, GlRenderSettings{8, 0.25f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // scale is written as a whole percentage: 8 samples at 0.25 become
                           // Msaa8Scale25.
                           return "Msaa" + std::to_string(info.param.MsaaSamples) + "Scale" +
                                  std::to_string(static_cast<int>(info.param.RenderScale * 100));
                         });

// A plain check on the name string, which needs no context and so runs without a display. The
// lists include names from both groups that contain LLVM, so that word alone cannot decide.
TEST(GlRendererNameTest, SoftwareRasterisersAreKnownByName) {
  for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                               "Apple Software Renderer", "GDI Generic"})
    EXPECT_TRUE(IsSoftwareRenderer(software)) << software;
  // A GPU driver built with LLVM is still a GPU.
  for (const char* gpu : {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
                          "NVIDIA GeForce GTX 1080/PCIe/SSE2", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"})
    EXPECT_FALSE(IsSoftwareRenderer(gpu)) << gpu;
}

}  // namespace
}  // namespace sj
