// The renderer without a GPU: meshes and their deformation, primitives, materials and their
// fallbacks, textures, particle and trail simulation, the camera's projections, and the frame
// the render module gathers (culling, sorting, shadows), all on a headless scene.
#include "platform/render/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/window/frame_driver.h"
#include "platform/animation/gradient.h"
#include "platform/core/data_reader.h"
#include "platform/render/image.h"
#include "platform/render/overlay.h"
#include "platform/render/primitives.h"
#include "platform/core/screen.h"
#include "platform/render/texture.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Each test gets a fresh scene with the render module on a null backend, so frames are gathered
// and can be inspected through Module().LastFrame() with nothing sent to a GPU.
class RenderTest : public ::testing::Test {
 protected:
  // Module() dereferences what GetRenderModule returns without a check, so the module has to be
  // added here, before a test body can ask for it.
  RenderTest() { scene.AddModule<RenderModule>(scene, MakeNullRenderBackend()); }

  RenderModule& Module() { return *GetRenderModule(scene); }
  // Steps the whole scene n times with a fixed step, so simulated time does not depend on the
  // machine: Frames(60) is one second at the default dt, Frames(30) half a second.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  // A camera at the origin looking along +Z.
  Camera& AddCamera(const glm::vec3& position = glm::vec3(0.f)) {
    SceneObject& o = scene.CreateObject("Camera");
    o.GetTransform().SetPosition(position);
    return o.AddComponent<Camera>();
  }
  // The default material is created anew at each call, so boxes added without one do not share it.
  // Tests that need sharing pass the same pointer to several calls.
  MeshRenderer& AddBox(const std::string& name, const glm::vec3& position,
                       std::shared_ptr<Material> material = Material::Create()) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<MeshRenderer>(Mesh::Create(primitives::Box()), std::move(material));
  }
  // Turns draw items into object names so that a draw order can be compared as one list. Shadow
  // items have no Source, hence the placeholder instead of a null dereference.
  std::vector<std::string> Drawn(const std::vector<DrawItem>& items) {
    std::vector<std::string> names;
    for (const DrawItem& item : items) names.push_back(item.Source ? item.Source->Name() : "<shadows>");
    return names;
  }

  Scene scene;
};

// --- Meshes --------------------------------------------------------------------------------

TEST(MeshTest, DeformingKeepsStorageAndRecalculatesBounds) {
  Mesh mesh(primitives::Box(glm::vec3(2.f)));
  EXPECT_EQ(mesh.GetBounds().Min, glm::vec3(-1.f));
  EXPECT_EQ(mesh.GetBounds().Max, glm::vec3(1.f));

  // This has to be a copy: the mesh must keep its old positions until SetVertices, or the storage
  // and version checks would compare nothing.
  std::vector<glm::vec3> moved = mesh.Vertices();
  // Scaling comes before the shift. x goes from -1..1 to -3..3, y from -1..1 to 4..6, and z stays,
  // which gives the bounds expected below.
  for (auto& p : moved) p = p * glm::vec3(3.f, 1.f, 1.f) + glm::vec3(0.f, 5.f, 0.f);
  // The address and both versions are taken before the update. An unchanged address shows the
  // buffer was reused, and a vertex version that grows while the index version stands still shows
  // which half of the mesh changed.
  const glm::vec3* storage = mesh.Vertices().data();
  const auto version = mesh.VertexVersion();
  const auto indexVersion = mesh.IndexVersion();
  mesh.SetVertices(moved);
  mesh.SetNormals(mesh.Normals());

  EXPECT_EQ(mesh.Vertices().data(), storage) << "a same-length update must not reallocate";
  EXPECT_EQ(mesh.GetBounds().Min, glm::vec3(-3.f, 4.f, -1.f));
  EXPECT_EQ(mesh.GetBounds().Max, glm::vec3(3.f, 6.f, 1.f));
  EXPECT_GT(mesh.VertexVersion(), version);
  EXPECT_EQ(mesh.IndexVersion(), indexVersion) << "indices are uploaded only when they change";
}

// UVs and normals hold one entry per vertex, so after going from four vertices to three the old
// arrays no longer match and must be emptied. Normals come back when RecalculateNormals is called,
// not by themselves.
TEST(MeshTest, ChangingTheVertexCountDropsStaleAttributes) {
  Mesh mesh(primitives::Quad());
  ASSERT_EQ(mesh.UVs().size(), 4u);
  std::vector<glm::vec3> three = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  mesh.SetVertices(three);
  EXPECT_TRUE(mesh.UVs().empty());
  EXPECT_TRUE(mesh.Normals().empty());
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.Normals().size(), 3u);
  EXPECT_NEAR(mesh.Normals()[0].z, -1.f, 1e-5f);  // (0,1,0) x (1,0,0) = -Z
}

// GetMesh gives a renderer its own copy on the first call and the same copy afterwards, while
// SharedMesh goes on pointing at the common one. Deforming through GetMesh therefore cannot reach
// other renderers.
TEST(MeshTest, RendererMeshCopyLeavesTheSharedMeshAlone) {
  Scene scene;
  auto shared = Mesh::Create(primitives::Box());
  auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>(shared, Material::Create());
  auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>(shared, Material::Create());
  Mesh& own = a.GetMesh();
  EXPECT_EQ(&own, &a.GetMesh()) << "the copy is made once";
  // Collapsing every vertex to the origin makes the two meshes easy to tell apart: the copy's
  // bounds shrink to a point, while the shared unit box still reaches 0.5. Object "a" was never
  // moved, so its world bounds equal its local ones.
  std::vector<glm::vec3> flat(own.VertexCount(), glm::vec3(0.f));
  own.SetVertices(flat);
  EXPECT_EQ(b.SharedMesh->GetBounds().Max, glm::vec3(0.5f));
  EXPECT_EQ(a.WorldBounds().Max, glm::vec3(0.f));
}

// --- Primitives ----------------------------------------------------------------------------

struct PrimitiveCase {
  const char* Name;
  // A factory rather than finished mesh data, so the shape is built inside the test that checks it
  // and not while the parameter list is set up.
  std::function<MeshData()> Make;
  bool Closed;  // normals point away from the centre of the bounds
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// The checks go from structure to geometry. Array sizes and index ranges are asserted first
// because the triangle loop below indexes Positions and Normals without checking again.
TEST_P(PrimitiveTest, IndicesNormalsAndWindingAreSane) {
  const MeshData mesh = GetParam().Make();
  ASSERT_FALSE(mesh.Positions.empty());
  ASSERT_EQ(mesh.Normals.size(), mesh.Positions.size());
  ASSERT_EQ(mesh.Indices.size() % 3, 0u);
  for (std::uint32_t i : mesh.Indices) {
    ASSERT_LT(i, mesh.Positions.size());
  }
  for (const glm::vec3& n : mesh.Normals) {
    ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
  }
  // UVs are optional for a shape, but if present there must be one per vertex.
  if (!mesh.UVs.empty()) {
    ASSERT_EQ(mesh.UVs.size(), mesh.Positions.size());
  }

  const glm::vec3 center = mesh.LocalBounds.Center();
  int outwardFaces = 0, faces = 0;
  for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
    const glm::vec3 a = mesh.Positions[mesh.Indices[i]], b = mesh.Positions[mesh.Indices[i + 1]],
                    c = mesh.Positions[mesh.Indices[i + 2]];
    // The cross product's direction follows the winding and its length is twice the triangle's
    // area, so one value serves both the facing checks and the degenerate check.
    const glm::vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction: its dot product with the normals would be about
    // zero and fail the strict comparison below. Such triangles are left out of both counters.
    if (glm::length(face) < 1e-8f) continue;
    ++faces;
    // The winding agrees with the vertex normals: cross(b - a, c - a) points out.
    const glm::vec3 normals = mesh.Normals[mesh.Indices[i]] + mesh.Normals[mesh.Indices[i + 1]] +
                              mesh.Normals[mesh.Indices[i + 2]];
    ASSERT_GT(glm::dot(face, normals), 0.f) << "triangle " << i / 3 << " winds against its normals";
    // Compares the face direction with the line from the bounds' centre to the triangle's
    // centroid. This is counted for open shapes too, but judged only when Closed is set, since a
    // flat or partly concave shape may fail it rightly.
    if (glm::dot(face, (a + b + c) / 3.f - center) > 0.f) ++outwardFaces;
  }
  // Guards against a mesh made up wholly of degenerate triangles, which would otherwise pass with
  // 0 outward faces out of 0.
  ASSERT_GT(faces, 0);
  if (GetParam().Closed) {
    EXPECT_EQ(outwardFaces, faces) << "every face of a closed shape faces out";
  }

  // A running sum of the index counts. Each submesh must start at the sum so far, so gaps and
  // overlaps both fail, and the final sum must reach the end of the index list. A mesh may also
  // have no submeshes at all.
  std::uint32_t covered = 0;
  for (const auto& s : mesh.Submeshes) {
    EXPECT_EQ(s.FirstIndex, covered) << "submeshes run back to back";
    covered += s.IndexCount;
  }
  if (!mesh.Submeshes.empty()) {
    EXPECT_EQ(covered, mesh.Indices.size());
  }
}

// The last argument turns Name into the test's suffix, so names must be unique and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box", [] { return primitives::Box({1.f, 2.f, 3.f}); }, true},
        PrimitiveCase{"Sphere", [] { return primitives::Sphere(); }, true},
        PrimitiveCase{"FacetedSphere", [] { return primitives::Sphere(0.5f, 8, 6, Shading::Faceted); }, true},
        PrimitiveCase{"Capsule", [] { return primitives::Capsule(0.5f, 2.f); }, true},
        PrimitiveCase{"Cylinder", [] { return primitives::Cylinder(); }, true},
        PrimitiveCase{"FacetedCylinder", [] { return primitives::Cylinder(0.5f, 2.f, 7, Shading::Faceted); }, true},
        PrimitiveCase{"Cone", [] { return primitives::Cone(); }, true},
        PrimitiveCase{"Glove", [] { return primitives::Glove(); }, false},
        PrimitiveCase{"FacetedGlove", [] { return primitives::Glove(1.f, Shading::Faceted); }, false},
        PrimitiveCase{"Plane", [] { return primitives::Plane({4.f, 2.f}, 3); }, false},
        PrimitiveCase{"Quad", [] { return primitives::Quad(); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PrimitivesTest, SizesFollowTheirArguments) {
  auto size = [](const MeshData& m) { return m.LocalBounds.Size(); };
  EXPECT_EQ(size(primitives::Box({1.f, 2.f, 3.f})), glm::vec3(1.f, 2.f, 3.f));
  const glm::vec3 sphere = size(primitives::Sphere(0.5f, 16, 10));
  EXPECT_NEAR(sphere.y, 1.f, 1e-5f);
  // Height is exact because the poles sit on the Y axis. The width gets a looser tolerance, since
  // a ring of straight segments need not put a vertex exactly at the full radius.
  EXPECT_NEAR(sphere.x, 1.f, 0.02f);
  EXPECT_NEAR(size(primitives::Capsule(0.25f, 2.f)).y, 2.f, 1e-5f);
  EXPECT_NEAR(size(primitives::Cylinder(0.5f, 3.f)).y, 3.f, 1e-5f);
  const glm::vec3 plane = size(primitives::Plane({4.f, 2.f}));
  // The plane's two sizes go to x and z. The height must be exactly zero, so the comparison is
  // exact.
  EXPECT_EQ(plane, glm::vec3(4.f, 0.f, 2.f));
  // The glove: two submeshes (mitt and cuff), the fist toward +Z.
  const MeshData glove = primitives::Glove(1.f);
  ASSERT_EQ(glove.Submeshes.size(), 2u);
  // Asks that the glove reach forward more than half as far as it reaches back: with Min.z at
  // -0.4, Max.z would have to exceed 0.2.
  EXPECT_GT(glove.LocalBounds.Max.z, -glove.LocalBounds.Min.z * 0.5f);
}

// --- Materials and textures ----------------------------------------------------------------

TEST(MaterialTest, NamedPropertiesReadBackAndUnsetOnesAreNeutral) {
  Material material;
  EXPECT_EQ(material.Shader(), shaders::kLit);
  EXPECT_EQ(material.Color(), glm::vec4(1.f)) << "a new material is white";
  // The two names are tested in both directions, writing one and reading the other, so an alias
  // that works for reads but not writes would be caught.
  material.SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
  EXPECT_EQ(material.GetColor("_Color"), glm::vec4(1.f, 0.f, 0.f, 1.f)) << "_Color names the main colour";
  material.SetColor("_Color", {0.f, 1.f, 0.f, 1.f});
  EXPECT_EQ(material.GetColor("_BaseColor"), glm::vec4(0.f, 1.f, 0.f, 1.f));
  // The name and the id from PropertyToId must lead to the same stored value, as must the Color()
  // shortcut.
  EXPECT_EQ(material.GetColor(PropertyToId("_BaseColor")), material.Color());

  EXPECT_FALSE(material.HasColor("_TopColor"));
  EXPECT_EQ(material.GetColor("_TopColor"), glm::vec4(0.f)) << "unset colours read as transparent black";
  EXPECT_EQ(material.GetFloat("_Smoothness"), 0.f);
  EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);

  material.SetFloat("_Smoothness", 0.5f);
  auto texture = Texture::Create(2, 2);
  material.SetTexture("_MainTex", texture);
  EXPECT_TRUE(material.HasProperty("_Smoothness"));
  EXPECT_EQ(material.GetTexture("_MainTex"), texture);
  // Setting a null texture removes the property rather than storing a null, so HasTexture turns
  // false again.
  material.SetTexture("_MainTex", nullptr);
  EXPECT_FALSE(material.HasTexture("_MainTex"));
  EXPECT_EQ(PropertyToId("_EmissionColor"), PropertyToId("_EmissionColor"));
  EXPECT_NE(PropertyToId("_EmissionColor"), PropertyToId("_BaseColor"));
}

// Follows a renderer through its material states: on the shared one, on a private copy after
// GetMaterial, and back on the shared one after SetSharedMaterial. DrawMaterial shows which one is
// really drawn at each step.
TEST(MaterialTest, RendererCopiesLeaveTheSharedMaterialUntouched) {
  Scene scene;
  auto shared = Material::Create(shaders::kLit, {0.2f, 0.4f, 0.6f, 1.f});
  auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>(Mesh::Create(primitives::Box()), shared);
  auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>(Mesh::Create(primitives::Box()), shared);
  EXPECT_FALSE(a.HasOwnMaterial());
  // The call to GetMaterial makes the copy, so the red goes into that copy. Writing through the
  // shared pointer instead would recolour both boxes.
  a.GetMaterial().SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_EQ(a.DrawMaterial(0)->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(shared->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
  // Compares addresses, not colours: "b" must still draw with the very same object, not an equal
  // copy.
  EXPECT_EQ(b.DrawMaterial(0), shared.get());
  // A shared material edited in place reaches every user still on it.
  shared->SetColor("_EmissionColor", glm::vec4(1.f));
  EXPECT_EQ(b.DrawMaterial(0)->GetColor("_EmissionColor"), glm::vec4(1.f));
  // Assigning a new shared material ends the copy.
  a.SetSharedMaterial(shared);
  EXPECT_FALSE(a.HasOwnMaterial());
  // Slots past the last material draw with the last one.
  EXPECT_EQ(b.DrawMaterial(3), shared.get());
}

// Two boxes share the bad material over three frames, which gives several chances to report it.
// One line in total shows the report is kept per material, not per renderer or per frame.
TEST_F(RenderTest, UnknownShaderIsReportedOnceAndStillDrawn) {
  AddCamera();
  auto odd = Material::Create("NoSuchShader");
  odd->Name = "Odd";
  AddBox("a", {0.f, 0.f, 5.f}, odd);
  AddBox("b", {1.f, 0.f, 5.f}, odd);
  // Capturing starts before the first frame because the shader is checked while frames run, not
  // when the material is created.
  LogCapture log(scene.GetLog());
  Frames(3);
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.find("NoSuchShader") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains("material 'Odd' uses unknown shader 'NoSuchShader'"));
  EXPECT_EQ(Module().LastFrame().Opaque.size(), 2u) << "drawn in plain colour, not dropped";

  // A material drawn fine before is looked at again once its shader changes.
  auto fine = Material::Create(shaders::kLit);
  fine->Name = "Fine";
  AddBox("c", {2.f, 0.f, 5.f}, fine);
  // This frame lets the material pass with a known shader first. Without it the later message
  // would only show that new materials are checked, not that a changed one is checked again.
  Frames(1);
  fine->SetShader("AlsoMissing");
  Frames(1);
  EXPECT_TRUE(log.Contains("material 'Fine' uses unknown shader 'AlsoMissing'"));
}

TEST(TextureTest, MissingFileGivesAWhiteFallbackAndALogLine) {
  Log log;
  // The failed load below is expected, so its message is kept off the test output. The capture
  // still sees it.
  log.SetStderr(false);
  LogCapture capture(log);
  auto texture = Texture::Load("/nonexistent/springjab/missing.png", log);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->IsFallback());
  EXPECT_EQ(texture->Width(), 1);
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(255, 255, 255, 255));
  EXPECT_TRUE(capture.Contains("/nonexistent/springjab/missing.png"));
}

TEST(TextureTest, PixelsRunBottomUpAndSurviveAPngRoundTrip) {
  Texture texture(3, 2, {0, 0, 0, 255});
  texture.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom-left
  // Pixels are stored row by row from the bottom, so (2, 1) in a texture 3 wide lands at index 1 *
  // 3 + 2 = 5, the last entry.
  texture.SetPixel32(2, 1, {0, 0, 255, 128});  // top-right
  texture.SetPixel32(5, 5, {1, 2, 3, 4});      // outside: ignored
  EXPECT_EQ(texture.GetPixels32()[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(texture.GetPixels32()[5], Color32(0, 0, 255, 128));
  // A 5 by 5 block starting at (1, 0) keeps columns 1 and 2 and rows 0 and 1, which makes 4
  // pixels.
  EXPECT_EQ(texture.GetPixels32(1, 0, 5, 5).size(), 4u) << "the block is clipped to the texture";
  // The texture needs 3 * 2 = 6 pixels, so a list of 5 is refused.
  EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(5)));

  Image image;
  // The copy keeps y as it is, with no flip. The loaded pixels can only match if writing and
  // loading agree that row 0 is the bottom one.
  image.Resize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Color32 c = texture.GetPixel32(x, y);
      // Four bytes per pixel: (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. The half-transparent
      // pixel also shows that alpha survives the file.
      std::copy(&c[0], &c[0] + 4, &image.Pixels[(y * 3 + x) * 4]);
    }
  const std::string path = ::testing::TempDir() + "/springjab_texture_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, image, error)) << error;
  Log log;
  auto loaded = Texture::Load(path, log);
  EXPECT_FALSE(loaded->IsFallback());
  EXPECT_EQ(loaded->GetPixels32(), texture.GetPixels32());
  std::remove(path.c_str());
}

TEST(TextureTest, SpriteRectMapsToTextureCoordinates) {
  // The rect is x, y, width, height in pixels. In a 200 by 100 texture, u runs from 50/200 to
  // 150/200 and v from 0 to 50/100. At 50 pixels per unit, the 100 by 50 rect is 2 by 1 units.
  auto sprite = Sprite::Create(Texture::Create(200, 100), {50.f, 0.f, 100.f, 50.f}, {0.5f, 0.f}, 50.f);
  EXPECT_EQ(sprite->UVRect(), glm::vec4(0.25f, 0.f, 0.75f, 0.5f));
  EXPECT_EQ(sprite->WorldSize(), glm::vec2(2.f, 1.f));
}

// --- Gradients -----------------------------------------------------------------------------

TEST(GradientTest, EvaluatesBlendAndFixedKeysAndRoundTripsJson) {
  const Gradient white;
  EXPECT_EQ(white.Evaluate(0.3f), glm::vec4(1.f));
  // The colour keys are given out of order on purpose: red at 1, blue at 0. Alpha has its own
  // keys, falling from 1 to 0, so at 0.5 the blend is half red, half blue and half transparent.
  Gradient g({{{1.f, 0.f, 0.f, 1.f}, 1.f}, {{0.f, 0.f, 1.f, 1.f}, 0.f}}, {{1.f, 0.f}, {0.f, 1.f}});
  EXPECT_EQ(g.ColorKeys().front().Time, 0.f) << "keys are sorted by time";
  const glm::vec4 mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  // A time before the first key gives that key's value, with no extrapolation: blue at full alpha.
  EXPECT_EQ(g.Evaluate(-1.f), glm::vec4(0.f, 0.f, 1.f, 1.f));
  g.Mode = GradientMode::Fixed;
  // At 0.5 the next keys are those at time 1, so the colour is red and the alpha is already 0.
  EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(1.f, 0.f, 0.f, 0.f)) << "fixed: the next key's value";

  // The gradient is still in Fixed mode here, so what is stored has a mode other than the one it
  // started with. The first pass skips the text and the second goes through it, which tells a
  // conversion error from a writing or parsing one.
  DataReader stored("skins/test.json");
  stored.SetRoot(GradientToData(g));
  EXPECT_EQ(ReadGradient(stored.Root()), g);
  DataReader written("skins/test.json");
  ASSERT_TRUE(written.Parse(WriteDataText(GradientToData(g))));
  EXPECT_EQ(ReadGradient(written.Root()), g) << "the same through text";
  EXPECT_TRUE(written.Messages().empty());
}

struct BadGradient {
  const char* Name;
  const char* Json;  // the value of "Trail"
  // Matched as a prefix, so an entry may stop early where the rest of the message is not of
  // interest, as the "Mode" case does.
  const char* Line;  // after "skins/test.json: "
};

class GradientBadDataTest : public testing::TestWithParam<BadGradient> {};

TEST_P(GradientBadDataTest, NamesTheFieldAndReadsNothing) {
  DataReader reader("skins/test.json");
  // The value is wrapped under "Trail" so that the reader has a path to report. Parsing must
  // succeed: the fault in each case is in the meaning of the data, not in its syntax.
  ASSERT_TRUE(reader.Parse(std::string(R"({"Trail": )") + GetParam().Json + "}"));
  EXPECT_FALSE(ReadGradient(reader.Root()["Trail"]));
  bool named = false;
  // Looks through all messages, because one bad value may lead to more than one line. The order of
  // the messages is not part of the check.
  for (const DataMessage& m : reader.Messages())
    named = named || m.Line.starts_with(std::string("skins/test.json: ") + GetParam().Line);
  EXPECT_TRUE(named) << (reader.Messages().empty() ? "no line" : reader.Messages()[0].Line);
}

// Each case breaks one rule: kind, missing field, number range, list length or whole number. 1e39
// is beyond the largest float, about 3.4e38, and the message still shows it as written, so the
// range is checked on the original number and not on an infinity.
INSTANTIATE_TEST_SUITE_P(
    Fields, GradientBadDataTest,
    testing::Values(
        BadGradient{"KeysNotAList", R"({"colorKeys": 3, "alphaKeys": []})",
                    "Trail.colorKeys: expected a list of 0..64 entries, got 3"},
        BadGradient{"MissingAlphas", R"({"colorKeys": []})", "Trail.alphaKeys: missing"},
        BadGradient{"ChannelBeyondAFloat",
                    R"({"colorKeys": [{"color": [1e39, 0, 0], "time": 0}], "alphaKeys": []})",
                    "Trail.colorKeys[0].color[0]: expected a number in 0..16, got 1e39"},
        BadGradient{"TimeOutside",
                    R"({"colorKeys": [], "alphaKeys": [{"alpha": 1, "time": 1e30}]})",
                    "Trail.alphaKeys[0].time: expected a number in 0..1, got 1e30"},
        BadGradient{"ShortColor", R"({"colorKeys": [{"color": [1], "time": 0}], "alphaKeys": []})",
                    "Trail.colorKeys[0].color: expected a list of 3..4 entries, got 1"},
        BadGradient{"Mode", R"({"mode": "fixed", "colorKeys": [], "alphaKeys": []})",
                    "Trail.mode: expected a whole number in 0..1"},
        BadGradient{"NotAnObject", "[]", "Trail: expected an object, got a list"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A misspelt key is reported but does not fail the read: the gradient is returned and Failed()
// stays false. Empty key lists are accepted as well, so the single message comes from the unknown
// key.
TEST(GradientTest, AnUnknownKeyIsAWarningThatNamesTheKnownOne) {
  DataReader reader("skins/test.json");
  ASSERT_TRUE(reader.Parse(R"({"mode": 1, "colourKeys": [], "colorKeys": [], "alphaKeys": []})"));
  const auto gradient = ReadGradient(reader.Root());
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->Mode, GradientMode::Fixed);
  ASSERT_EQ(reader.Messages().size(), 1u);
  EXPECT_EQ(reader.Messages()[0].Line,
            "skins/test.json: colourKeys: unknown field (did you mean colorKeys?)");
  EXPECT_FALSE(reader.Failed());
}

// --- Particles and trails ------------------------------------------------------------------

class ParticleTest : public RenderTest {
 protected:
  ParticleSystem& AddSystem() {
    ParticleSystem& system = scene.CreateObject("Particles").AddComponent<ParticleSystem>();
    // A fixed seed makes every run draw the same random values, so the counts and positions in
    // these tests do not vary.
    system.RandomSeed = 42;
    return system;
  }
};

TEST_F(ParticleTest, RateOverTimeEmitsItsCountPerSecond) {
  ParticleSystem& system = AddSystem();
  system.RateOverTime = 30.f;
  // Nothing dies within the 1.5 simulated seconds, so the living count equals the number emitted:
  // 30 after one second and 15 more after the next half second.
  system.StartLifetime = 10.f;
  system.Duration = 5.f;
  Frames(60);
  EXPECT_EQ(system.ParticleCount(), 30u);
  Frames(30);
  EXPECT_EQ(system.ParticleCount(), 45u);
}

TEST_F(ParticleTest, ParticlesLiveTheirLifetime) {
  ParticleSystem& system = AddSystem();
  system.PlayOnAwake = false;
  // Automatic playing is switched off and the system stopped before any frame runs, so the
  // particles counted are just those from Emit.
  system.Stop();
  system.StartLifetime = {0.5f, 0.5f};
  system.Emit(12);
  EXPECT_EQ(system.ParticleCount(), 12u) << "Emit works without playing";
  // A lifetime of 0.5 s is 30 frames. The checks fall at 29 and 31 frames, one on each side, so
  // rounding in the summed time steps cannot decide the result.
  Frames(29);
  EXPECT_EQ(system.ParticleCount(), 12u);
  Frames(2);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleTest, BurstsRepeatEveryLoopAndANonLoopingSystemEnds) {
  ParticleSystem& looping = AddSystem();
  looping.RateOverTime = 0.f;
  looping.Duration = 1.f;
  looping.StartLifetime = 0.2f;
  // The fields are time, count, cycles and interval: 7 particles once per loop, at 0.5 s. With a
  // lifetime of 0.2 s they are gone well before the next burst, so each burst shows as a rise from
  // 0 to 7.
  looping.Bursts = {{0.5f, 7, 1, 1.f}};
  ParticleSystem& once = AddSystem();
  once.RateOverTime = 0.f;
  once.Looping = false;
  once.Duration = 1.f;
  once.StartLifetime = 0.1f;
  // The two cycles are 0.25 s apart and the particles live 0.1 s, so the groups never overlap: the
  // highest count stays 3 while the total reaches 6.
  once.Bursts = {{0.f, 3, 2, 0.25f}};  // at 0 and 0.25 s

  std::vector<std::size_t> loopingCounts;
  std::size_t onceMax = 0, onceTotal = 0, previous = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    loopingCounts.push_back(looping.ParticleCount());
    onceMax = std::max(onceMax, once.ParticleCount());
    // Only rises are added up, which counts births. Falls are deaths and must not be subtracted
    // from the total.
    if (once.ParticleCount() > previous) onceTotal += once.ParticleCount() - previous;
    previous = once.ParticleCount();
  }
  int bursts = 0;
  // Counts the steps from 0 to 7, starting at index 1 because each entry is compared with the one
  // before. Over 180 frames the bursts come near 0.5, 1.5 and 2.5 s.
  for (std::size_t i = 1; i < loopingCounts.size(); ++i) bursts += loopingCounts[i] == 7 && loopingCounts[i - 1] == 0;
  EXPECT_EQ(bursts, 3) << "one burst per second over three seconds";
  EXPECT_EQ(onceMax, 3u);
  EXPECT_EQ(onceTotal, 6u) << "two cycles of three";
  EXPECT_FALSE(once.IsPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsAndStopClears) {
  ParticleSystem& system = AddSystem();
  system.MaxParticles = 20;
  system.Emit(50);
  EXPECT_EQ(system.ParticleCount(), 20u);
  // Passing true also removes the living particles at once; no frame has to run before the count
  // is 0.
  system.Stop(true);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, StartColorSpeedGravityAndSizeOverLifetime) {
  ParticleSystem& system = AddSystem();
  system.PlayOnAwake = false;
  system.Stop();
  system.StartColor = {0.f, 1.f, 0.f, 1.f};
  system.Shape = ParticleShape::Cone;
  // With no angle and no radius the cone shrinks to a line from the origin along +Z, which removes
  // the randomness from direction and position.
  system.ShapeAngle = 0.f;
  system.ShapeRadius = 0.f;
  system.StartSpeed = 2.f;
  system.GravityModifier = 1.f;
  system.StartLifetime = 1.f;
  system.SizeOverLifetimeEnabled = true;
  system.SizeOverLifetime = FloatCurve::Linear(1.f, 0.f);
  system.ColorOverLifetimeEnabled = true;
  system.ColorOverLifetime = Gradient::TwoColors(glm::vec4(1.f), {1.f, 1.f, 1.f, 0.f});
  system.Emit(1);
  // Half a second is half the lifetime. Distance is 2 * 0.5 = 1, gravity gives a downward speed of
  // about 9.81 * 0.5 = 4.9, and the size and alpha ramps are both halfway.
  Frames(30);
  ASSERT_EQ(system.ParticleCount(), 1u);
  const Particle& p = system.Particles()[0];
  EXPECT_NEAR(p.Position.z, 1.f, 0.02f) << "flies along the cone's +Z at its start speed";
  EXPECT_LT(p.Velocity.y, -4.5f) << "falls under gravity";
  const glm::vec4 color = system.ParticleColor(p);
  EXPECT_EQ(color.g, 1.f);
  EXPECT_NEAR(color.a, 0.5f, 0.02f);
  EXPECT_NEAR(system.ParticleSize(p), system.StartSize.Min * 0.5f, 0.01f);
}

// Each run builds its own scene, so nothing carries over between them. The random sphere direction
// and the speed range make the velocity depend on the seed, and exact equality is right because
// both runs repeat the same arithmetic.
TEST_F(ParticleTest, SameSeedSameEffect) {
  auto run = [](std::uint32_t seed) {
    Scene scene;
    scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
    auto& system = scene.CreateObject("p").AddComponent<ParticleSystem>();
    system.RandomSeed = seed;
    system.Shape = ParticleShape::Sphere;
    system.StartSpeed = {1.f, 5.f};
    for (int i = 0; i < 30; ++i) scene.RunFrame(kFrame);
    return system.Particles().back().Velocity;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, GatheredAsOneBillboardQuadPerParticle) {
  AddCamera({0.f, 0.f, -10.f});
  ParticleSystem& system = AddSystem();
  system.PlayOnAwake = false;
  system.Stop();
  system.StartSpeed = 0.f;
  system.StartLifetime = 5.f;
  system.Emit(5);
  Frames(1);
  const RenderFrame& frame = Module().LastFrame();
  ASSERT_EQ(frame.Transparent.size(), 1u);
  // Five particles share one draw item: 5 quads of 4 vertices make 20 vertices, and 5 times two
  // triangles make 30 indices.
  EXPECT_EQ(frame.Transparent[0].IndexCount, 30u);
  EXPECT_EQ(frame.ParticleQuads, 5);
  EXPECT_EQ(frame.DynamicVertices.size(), 20u);
}

TEST_F(RenderTest, TrailFollowsItsObjectAndForgetsOldPoints) {
  AddCamera({0.f, 5.f, -10.f});
  SceneObject& mover = scene.CreateObject("Mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.Time = 0.25f;
  trail.MinVertexDistance = 0.05f;
  // Each step of 0.1 is larger than MinVertexDistance, so every frame adds a point. The last
  // position is 0.1 * 29 = 2.9.
  for (int i = 0; i < 30; ++i) {
    mover.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.f, 0.f});
    Frames(1);
  }
  // 0.25 s at 60 frames per second keeps about 15 points.
  EXPECT_GE(trail.PointCount(), 14u);
  EXPECT_LE(trail.PointCount(), 16u);
  EXPECT_NEAR(trail.Points().back().Position.x, 2.9f, 1e-4f);
  ASSERT_EQ(Module().LastFrame().Transparent.size(), 1u) << "a ribbon is drawn";

  // Half a second is twice the trail's Time, so every old point expires, and without movement no
  // new ones build up.
  Frames(30);  // standing still
  EXPECT_LE(trail.PointCount(), 1u);
  for (int i = 0; i < 3; ++i) {
    mover.GetTransform().SetPosition({3.f, 0.1f * static_cast<float>(i), 0.f});
    Frames(1);
  }
  EXPECT_GE(trail.PointCount(), 2u);
  // The points are gone as soon as the object is deactivated, without a frame in between.
  // Otherwise the ribbon could stretch from the old place to wherever the object is shown again.
  mover.SetActive(false);
  EXPECT_EQ(trail.PointCount(), 0u) << "a trail hidden and shown again starts afresh";
}

// --- Cameras and the gathered frame --------------------------------------------------------

TEST_F(RenderTest, CameraProjectsWorldToScreenAndBack) {
  Screen(scene) = ScreenInfo{540, 960, 160.f};
  Camera& camera = AddCamera({0.f, 2.f, -5.f});
  camera.FieldOfView = 60.f;

  // The point lies straight ahead, so it falls on the middle of a 540 by 960 screen. The third
  // component is the distance in front of the camera, 5 - (-5) = 10.
  const glm::vec3 center = camera.WorldToScreenPoint({0.f, 2.f, 5.f});
  EXPECT_NEAR(center.x, 270.f, 1e-3f);
  EXPECT_NEAR(center.y, 480.f, 1e-3f);
  EXPECT_NEAR(center.z, 10.f, 1e-4f);
  const glm::vec3 rightUp = camera.WorldToScreenPoint({1.f, 3.f, 5.f});
  EXPECT_GT(rightUp.x, 270.f) << "+X is to the right on screen";
  EXPECT_GT(rightUp.y, 480.f) << "+Y is up, with the origin at the bottom-left";
  // The top of the view at 10 m: tan(30 deg) * 10 above the centre.
  const glm::vec3 top = camera.WorldToScreenPoint({0.f, 2.f + std::tan(glm::radians(30.f)) * 10.f, 5.f});
  EXPECT_NEAR(top.y, 960.f, 0.05f);

  const Ray ray = camera.ScreenPointToRay({rightUp.x, rightUp.y});
  // Walking the ray by the true distance reaches the point only if the ray's direction has unit
  // length, so this checks that too.
  const glm::vec3 back = ray.GetPoint(glm::length(glm::vec3(1.f, 3.f, 5.f) - ray.Origin));
  EXPECT_NEAR(glm::distance(back, glm::vec3(1.f, 3.f, 5.f)), 0.f, 1e-3f);
  EXPECT_NEAR(glm::distance(camera.ScreenToWorldPoint(rightUp), glm::vec3(1.f, 3.f, 5.f)), 0.f, 1e-3f);

  // The renderer's matrices put the point at the same place.
  AddBox("box", {0.f, 0.f, 0.f});
  Frames(1);
  // Dividing by w gives -1..1, and * 0.5 + 0.5 turns that into 0..1 across the screen. This ties
  // picking with the camera to what the renderer draws; if the two drifted apart, taps would miss
  // visible objects.
  const glm::vec4 clip = Module().LastFrame().ViewProjection * glm::vec4(1.f, 3.f, 5.f, 1.f);
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 540.f, rightUp.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 960.f, rightUp.y, 1e-2f);
}

TEST_F(RenderTest, GathersWhatTheCameraSeesInDrawOrder) {
  Camera& camera = AddCamera();
  // Every layer but 5 is visible. The "ui layer" box stands in view, so its layer is the sole
  // reason it is missing.
  camera.CullingMask = kAllLayers & ~LayerBit(5);
  auto glass = Material::Create(shaders::kUnlit);
  glass->Blend = BlendMode::Alpha;
  AddBox("near", {0.f, 0.f, 4.f});
  AddBox("far", {0.f, 0.f, 20.f});
  AddBox("behind", {0.f, 0.f, -6.f});
  AddBox("glass near", {0.5f, 0.f, 3.f}, glass);
  AddBox("glass far", {0.5f, 0.f, 9.f}, glass);
  MeshRenderer& onTop = AddBox("glass on top", {0.5f, 0.f, 30.f}, glass);
  // At z = 30 this is the farthest glass and would be drawn first by distance. Sorting order is
  // compared before distance, so it moves to the end.
  onTop.SortingOrder = 1;
  AddBox("ui layer", {0.f, 1.f, 5.f}).Object().SetLayer(5);
  AddBox("disabled", {0.f, -1.f, 5.f}).SetEnabled(false);
  MeshRenderer& mirrored = AddBox("mirrored", {-1.f, 0.f, 6.f});
  // A negative scale on one axis turns triangles inside out, so the item carries MirroredWinding.
  // At z = 6 the box sorts between "near" and "far", which is why index 1 is checked.
  mirrored.GetTransform().SetLocalScale({-1.f, 1.f, 1.f});
  SceneObject& inactive = AddBox("inactive", {0.f, 2.f, 5.f}).Object();
  inactive.SetActive(false);

  Frames(1);
  const RenderFrame& frame = Module().LastFrame();
  EXPECT_TRUE(frame.HasCamera);
  EXPECT_EQ(Drawn(frame.Opaque), (std::vector<std::string>{"near", "mirrored", "far"}))
      << "opaque front to back; culled by layer, view, enabled and active";
  EXPECT_EQ(Drawn(frame.Transparent), (std::vector<std::string>{"glass far", "glass near", "glass on top"}))
      << "transparent back to front, a higher sorting order last";
  // Counts just the box behind the camera. Those left out by layer, by a disabled renderer or by
  // an inactive object are not counted as culled.
  EXPECT_EQ(frame.CulledRenderers, 1);
  EXPECT_TRUE(frame.Opaque[1].MirroredWinding);
  EXPECT_FALSE(frame.Opaque[0].MirroredWinding);
}

TEST_F(RenderTest, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
  AddCamera({0.f, 5.f, -10.f}).GetTransform().LookAt({0.f, 0.f, 0.f});
  SceneObject& body = scene.CreateObject("Body");
  auto& shadow = body.AddComponent<BlobShadow>();
  shadow.Radius = 1.f;
  shadow.FadeHeight = 4.f;
  shadow.GroundHeight = 0.5f;
  BlobShadow::Disc low, high;
  // The body stands exactly at GroundHeight, so its height is 0 and the disc is at its strongest.
  // At y = 2.5 the height is 2 of 4, and at y = 5 it is 4.5, past the limit.
  body.GetTransform().SetPosition({2.f, 0.5f, 3.f});
  ASSERT_TRUE(shadow.ComputeDisc(low));
  EXPECT_EQ(low.Center, glm::vec3(2.f, 0.5f, 3.f));
  body.GetTransform().SetPosition({2.f, 2.5f, 3.f});
  ASSERT_TRUE(shadow.ComputeDisc(high));
  EXPECT_LT(high.Radius, low.Radius);
  EXPECT_LT(high.Alpha, low.Alpha);
  // The disc follows the body in x and z but stays at the ground height however high the body
  // goes.
  EXPECT_EQ(high.Center.y, 0.5f);
  body.GetTransform().SetPosition({2.f, 5.f, 3.f});
  EXPECT_FALSE(shadow.ComputeDisc(high)) << "gone above the fade height";

  body.GetTransform().SetPosition({0.f, 1.f, 0.f});
  AddBox("ground", {0.f, -0.5f, 0.f});
  Frames(1);
  const RenderFrame& frame = Module().LastFrame();
  // One item is the ground box and the other the shadow. The body itself has no mesh and adds
  // nothing else.
  ASSERT_EQ(frame.Opaque.size(), 2u);
  EXPECT_EQ(frame.Opaque.back().Source, nullptr) << "shadows draw after opaque geometry";
  EXPECT_EQ(frame.Opaque.back().IndexCount, 6u);
}

TEST_F(RenderTest, SpritesAndLightsAndFogReachTheFrame) {
  AddCamera({0.f, 0.f, -5.f});
  SceneObject& sun = scene.CreateObject("Sun");
  // The light shines along its object's forward axis. Down and forward in equal parts, normalized,
  // gives -0.707 in y and 0.707 in z.
  sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(0.f, -1.f, 1.f))));
  auto& light = sun.AddComponent<Light>();
  light.Color = {1.f, 0.5f, 0.25f, 1.f};
  light.Intensity = 2.f;
  RenderSettings& settings = GetRenderSettings(scene);
  settings.FogEnabled = true;
  settings.FogColor = {0.1f, 0.2f, 0.3f, 1.f};

  SceneObject& icon = scene.CreateObject("Icon");
  auto& sprite = icon.AddComponent<SpriteRenderer>(Sprite::Create(Texture::Create(64, 32), {0, 0, 64, 32}, glm::vec2(0.5f), 32.f));
  sprite.Color = {1.f, 0.f, 0.f, 1.f};
  EXPECT_EQ(sprite.QuadSize(), glm::vec2(2.f, 1.f));
  Frames(1);
  const RenderFrame& frame = Module().LastFrame();
  // Intensity is multiplied into the colour, which may go above 1: (1, 0.5, 0.25) * 2 = (2, 1,
  // 0.5).
  EXPECT_EQ(frame.LightColor, glm::vec3(2.f, 1.f, 0.5f));
  EXPECT_NEAR(frame.LightDirection.y, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(frame.LightDirection.z, std::sqrt(0.5f), 1e-3f);
  EXPECT_TRUE(frame.Settings.FogEnabled);
  EXPECT_EQ(frame.Settings.FogColor, settings.FogColor);
  ASSERT_EQ(frame.Transparent.size(), 1u);
  EXPECT_EQ(frame.DynamicVertices[0].Color, sprite.Color);
  // At 32 pixels per unit the 64 by 32 sprite is 2 by 1 units. The centred pivot puts its first
  // vertex, the bottom-left corner, at (-1, -0.5).
  EXPECT_EQ(frame.DynamicVertices[0].Position, glm::vec3(-1.f, -0.5f, 0.f));

  light.SetEnabled(false);
  sprite.SetSprite(nullptr);
  Frames(1);
  EXPECT_EQ(Module().LastFrame().LightColor, glm::vec3(1.f)) << "no light: a plain white sun";
  EXPECT_TRUE(Module().LastFrame().Transparent.empty()) << "no sprite, nothing drawn";
}

TEST_F(RenderTest, HeadlessRunsKeepOverlayHooksButNeverDrawThem) {
  int inits = 0, draws = 0;
  OverlayHooks& overlay = Overlay(scene);
  overlay.AddImGuiInitHook([&] { ++inits; });
  overlay.AddImGuiDrawHook([&] { ++draws; });
  Frames(5);
  EXPECT_TRUE(Module().IsHeadless());
  // A headless frame still counts as drawn, so a draw count of 0 means the hooks were skipped and
  // not that no frame ran.
  EXPECT_EQ(Module().FramesDrawn(), 5);
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(overlay.DrawHookCount(), 1u);
  EXPECT_FALSE(overlay.IsActive());
  // What the windowed renderer does with them, once per hook.
  overlay.RunPendingInitHooks();
  // The second call must find nothing pending, or an init hook would set up its state twice.
  overlay.RunPendingInitHooks();
  EXPECT_EQ(inits, 1);
}

TEST(FrameStatsTest, SummaryGivesMedianAndP95) {
  FrameStats stats;
  for (int i = 1; i <= 100; ++i) stats.FrameMilliseconds.push_back(static_cast<float>(i));
  // An even count is not averaged to 50.5: the result is a value really measured, here the 50th of
  // 100. In the same way p95 is the 95th.
  EXPECT_EQ(stats.Median(), 50.0);
  EXPECT_EQ(stats.Percentile(95.0), 95.0);
  EXPECT_EQ(stats.Summary(), "frame time: median 50.00 ms, p95 95.00 ms over 100 frames");
  // Without samples the summary reports zeros, so a run that ends before its first frame can still
  // print one.
  EXPECT_EQ(FrameStats{}.Summary(), "frame time: median 0.00 ms, p95 0.00 ms over 0 frames");
}

}  // namespace
}  // namespace sj
