#include "platform/render/render_gl.h"

// Sections: shared GPU state; shaders; the scene target; the backend and its frame; preparing and
// copying the target; draw lists; drawing with materials; meshes and textures; the overlay; making
// the backend and GL queries.

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/core/log.h"
#include "platform/render/overlay.h"
#include "platform/render/texture.h"

namespace sj {

namespace {

// --- Shared GPU state ----------------------------------------------------------------------------

// Shared by every GPU object of one backend: once the backend (and its context) is gone,
// leftover meshes and textures must not call GL when they die.
struct ContextFlag {
  // Each mesh and texture resource holds the flag by shared_ptr, so it can still be read after the
  // backend that cleared it is gone.
  bool Alive = true;
};

// The values serve three purposes: attribute location, index into GlMesh's Buffers and Bytes, and
// bit number in attribute masks. BuildProgram binds no attribute names, so the shader text has to
// use the same locations.
enum Attribute { kPosition = 0, kNormal = 1, kUV = 2, kColor = 3 };

// Made by BindMesh and owned by the mesh it belongs to. Each attribute has its own buffer, so a
// mesh can go without normals, UVs or colours.
struct GlMesh : GpuResource {
  // Has to be set right after construction, because the destructor reads through it without a
  // test.
  std::shared_ptr<ContextFlag> Context;
  GLuint Vao = 0;
  GLuint Buffers[4] = {0, 0, 0, 0};
  GLuint IndexBuffer = 0;
  // Size of each buffer's current storage; an upload of exactly this size overwrites it in place,
  // any other size reallocates.
  std::size_t Bytes[4] = {0, 0, 0, 0};
  std::size_t IndexBytes = 0;
  // Versions of the mesh data last uploaded. They start at zero, so the first upload relies on the
  // mesh's own counters being different from zero.
  std::uint64_t VertexVersion = 0;
  std::uint64_t IndexVersion = 0;
  unsigned Attributes = 0;  // bit per attribute array present in the VAO
  // Counts vertex uploads; from the second one on, a reallocated buffer gets the dynamic usage
  // hint.
  int Uploads = 0;
  ~GlMesh() override {
    if (!Context->Alive) return;
    // GL ignores the name zero when deleting, so slots that never got a buffer need no test.
    glDeleteBuffers(4, Buffers);
    glDeleteBuffers(1, &IndexBuffer);
    glDeleteVertexArrays(1, &Vao);
  }
};

struct GlTexture : GpuResource {
  std::shared_ptr<ContextFlag> Context;
  GLuint Id = 0;
  std::uint64_t Version = 0;
  ~GlTexture() override {
    if (Context->Alive) glDeleteTextures(1, &Id);
  }
};

// --- Shaders -------------------------------------------------------------------------------------

struct PropertyUniform {
  PropertyId Id;
  GLenum Type;
  GLint Location;
  int Unit;  // texture unit for samplers
};

// Locations are looked up once after linking. A uniform the shader lacks keeps location -1, which
// the glUniform calls silently ignore, so most setters don't test for it.
struct Program {
  GLuint Id = 0;
  // A failed program stays in the cache with this set, so it is neither rebuilt nor reported again
  // on every draw.
  bool Failed = false;
  GLint Model = -1, NormalMatrix = -1, ViewProjection = -1, CameraPosition = -1;
  GLint FogColor = -1, FogParams = -1, LightDirection = -1, LightColor = -1;
  GLint AmbientSky = -1, AmbientGround = -1, RimStrength = -1, HasMainTex = -1;
  GLint TopColor = -1, BottomColor = -1;
  std::vector<PropertyUniform> Properties;
  // Frame number at which the frame-wide uniforms were last sent; -1 matches no frame, since
  // counting starts at 1.
  long long FrameSet = -1;
};

// Returns zero on failure and appends to the log instead of replacing it, so the errors of both
// stages can end up in one message.
GLuint CompileStage(GLenum stage, const std::string& text, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A driver may report a length of zero; the minimum of one keeps a byte to point at.
  std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, info.data());
  log += (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + info;
  glDeleteShader(shader);
  return 0;
}

// Zero with the compiler's or linker's log on failure.
GLuint BuildProgram(const ShaderSource& source, ShaderDialect dialect, std::string& log) {
  // Both stages are compiled before either result is tested, so one attempt reports the errors of
  // both.
  GLuint vs = CompileStage(GL_VERTEX_SHADER, ShaderLibrary::Compose(source.Vertex, dialect), log);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, ShaderLibrary::Compose(source.Fragment, dialect), log);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program, so neither
  // path below has to deal with the stages again.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, info.data());
  log += "link: " + info;
  glDeleteProgram(program);
  return 0;
}

// Needs a linked program and leaves it bound. That does not upset DrawOne: a program just built
// cannot be lastProgram yet, so it is bound and recorded there as usual.
void ReadUniforms(Program& p) {
  p.Model = glGetUniformLocation(p.Id, "uModel");
  p.NormalMatrix = glGetUniformLocation(p.Id, "uNormalMatrix");
  p.ViewProjection = glGetUniformLocation(p.Id, "uViewProjection");
  p.CameraPosition = glGetUniformLocation(p.Id, "uCameraPosition");
  p.FogColor = glGetUniformLocation(p.Id, "uFogColor");
  p.FogParams = glGetUniformLocation(p.Id, "uFogParams");
  p.LightDirection = glGetUniformLocation(p.Id, "uLightDirection");
  p.LightColor = glGetUniformLocation(p.Id, "uLightColor");
  p.AmbientSky = glGetUniformLocation(p.Id, "uAmbientSky");
  p.AmbientGround = glGetUniformLocation(p.Id, "uAmbientGround");
  p.RimStrength = glGetUniformLocation(p.Id, "uRimStrength");
  p.HasMainTex = glGetUniformLocation(p.Id, "uHasMainTex");
  p.TopColor = glGetUniformLocation(p.Id, "uTopColor");
  p.BottomColor = glGetUniformLocation(p.Id, "uBottomColor");
  GLint count = 0;
  glGetProgramiv(p.Id, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i below writes to the bound program, not to one passed by name.
  glUseProgram(p.Id);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.Id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    // A leading underscore marks a material property. The names looked up above begin with u and
    // are set by the drawing code itself.
    if (length <= 0 || name[0] != '_') continue;
    PropertyUniform u{PropertyToId(std::string_view(name, static_cast<std::size_t>(length))), type,
                      glGetUniformLocation(p.Id, name), -1};
    if (type == GL_SAMPLER_2D) {
      // Samplers take units in the order GL lists them, so two textures get 0 and 1. The unit
      // number is stored in the program, so later draws only have to bind textures to those units.
      u.Unit = unit++;
      glUniform1i(u.Location, u.Unit);
    }
    p.Properties.push_back(u);
  }
}

// Values a shader property has when the material does not set it.
glm::vec4 DefaultColor(PropertyId id) {
  // Looked up once and kept. An unset base colour is opaque white; every other unset colour is
  // zero in all four channels, alpha included.
  static const PropertyId base = PropertyToId(properties::kBaseColor);
  return id == base ? glm::vec4(1.f) : glm::vec4(0.f);
}

// --- The scene target ----------------------------------------------------------------------------

// The offscreen target of the 3D scene: colour and depth at the render scale, multisampled when
// asked, and, when a multisampled scene is scaled, a single-sampled colour buffer of the same
// size that the samples resolve into first (a multisampled blit cannot scale).
struct SceneTarget {
  // Zero means not made. PrepareTarget takes a non-zero Framebuffer as the sign of a usable
  // target, so a failed one has to be released.
  GLuint Framebuffer = 0, Color = 0, Depth = 0;
  GLuint ResolveFramebuffer = 0, ResolveColor = 0;
  int Width = 0, Height = 0, Samples = 0;

  // Works on a half-built target too, because zero names are ignored; the reset at the end makes a
  // second call harmless.
  void Release() {
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteFramebuffers(1, &ResolveFramebuffer);
    glDeleteRenderbuffers(1, &Color);
    glDeleteRenderbuffers(1, &Depth);
    glDeleteRenderbuffers(1, &ResolveColor);
    *this = SceneTarget{};
  }
};

// Zero samples gives ordinary single-sampled storage, so the same call serves both kinds. The
// buffer stays bound and belongs to the caller.
GLuint MakeRenderbuffer(GLenum format, int samples, int width, int height) {
  GLuint buffer = 0;
  glGenRenderbuffers(1, &buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return buffer;
}

// A framebuffer over the given colour (and depth) renderbuffers; false when the driver refuses it.
bool AttachFramebuffer(GLuint& framebuffer, GLuint color, GLuint depth) {
  // The name is written even when the check below fails, so the caller must still delete it. The
  // framebuffer is left bound.
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// --- The backend and its frame -------------------------------------------------------------------

class GlBackend : public RenderBackend {
 public:
  GlBackend(Log& log, GlRenderSettings settings, ShaderDialect dialect)
      : log(log), settings(settings), dialect(dialect), context(std::make_shared<ContextFlag>()) {
    // Comes before any target is sized, and is the only place where settings change afterwards.
    ClampSettings();
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVertexBuffer);
    glGenBuffers(1, &dynamicIndexBuffer);
    // A VAO records which buffer each attribute reads, not its storage, so UploadDynamic can
    // reallocate the buffer later without setting these pointers again.
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, Position)));
    glEnableVertexAttribArray(kUV);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, UV)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, Color)));
    // The index buffer binding is part of the VAO, so it is made while dynamicVao is bound.
    // UploadDynamic depends on it and never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndexBuffer);
    glBindVertexArray(0);
    const Color32 white(255, 255, 255, 255);
    // One white texel, bound for samplers whose material has no texture, so that sampling gives
    // one in every channel.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  ~GlBackend() override {
    context->Alive = false;
    target.Release();
    for (auto& [name, program] : programs)
      if (program.Id) glDeleteProgram(program.Id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &dynamicVertexBuffer);
    glDeleteBuffers(1, &dynamicIndexBuffer);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &emptyVao);
  }

  bool IsHeadless() const override { return false; }

  // Goes through TextureId, so a new or changed texture is uploaded before its GL name is handed
  // out.
  std::uintptr_t NativeTextureHandle(const Texture& texture) override { return TextureId(texture); }

  void Draw(const RenderFrame& frame, const ShaderLibrary& library, OverlayHooks& overlay) override {
    // Advanced before anything is drawn, so every program used in this frame finds its FrameSet
    // out of date once.
    ++frameNumber;
    // Kept for ProgramFor, which compiles lazily in the middle of drawing.
    shaders = &library;
    // Without a camera no scene is drawn, so the overlay goes straight onto a cleared window.
    const bool offscreen = frame.HasCamera && PrepareTarget(frame.ViewportWidth, frame.ViewportHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? target.Framebuffer : 0);
    glViewport(0, 0, offscreen ? target.Width : frame.ViewportWidth,
               offscreen ? target.Height : frame.ViewportHeight);
    // glClear obeys the write masks and the scissor box, so state left from earlier drawing could
    // otherwise leave parts of the buffers uncleared.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    const glm::vec4 clear = frame.HasCamera ? frame.Background : glm::vec4(0.08f, 0.08f, 0.1f, 1.f);
    // Alpha is one whatever the background colour holds; the blend factors in SetBlend then keep
    // it there.
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.HasCamera) DrawScene(frame);
    // At full scale the overlay joins the scene in the target and one copy at the end shows
    // both: a copy in mid-frame makes a software rasteriser finish the scene before the UI may
    // start, which costs more than the UI's extra samples. A scaled scene is copied first, so
    // the UI is drawn at the window's own resolution.
    const bool overlayInTarget =
        offscreen && target.Width == frame.ViewportWidth && target.Height == frame.ViewportHeight;
    if (offscreen && !overlayInTarget) CopyTargetToWindow(frame.ViewportWidth, frame.ViewportHeight);
    // Draws into whatever is bound: still the target when the copy comes last, otherwise the
    // window, which FinishCopy has bound again after a scaled copy.
    DrawOverlay(overlay);
    if (overlayInTarget) CopyTargetToWindow(frame.ViewportWidth, frame.ViewportHeight);
  }

 private:
  // --- Preparing and copying the target ----------------------------------------------------------

  // A sample count the GPU offers and a scale inside the range; a change is logged.
  void ClampSettings() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // For example, 8 samples asked on a GPU that offers 4 become 4.
    if (settings.MsaaSamples > most) {
      log.Warning(Concat("Renderer: ", settings.MsaaSamples, "x multisampling is not offered; using ", most, "x"));
      settings.MsaaSamples = most;
    }
    // One sample is no multisampling, so it becomes zero, the value the rest of the class tests
    // for.
    if (settings.MsaaSamples < 2) settings.MsaaSamples = 0;
    settings.RenderScale =
        std::clamp(settings.RenderScale, GlRenderSettings::kMinRenderScale, GlRenderSettings::kMaxRenderScale);
  }

  // Makes the scene's offscreen target fit the window; false when the scene goes straight into
  // the window (no multisampling at full scale, or the driver refused the target).
  bool PrepareTarget(int windowWidth, int windowHeight) {
    const int samples = settings.MsaaSamples;
    // Only multisampling or a scale below one calls for a target.
    if (samples == 0 && settings.RenderScale >= 1.f) return false;
    // One refusal is final: other window sizes are not tried again.
    if (targetFailed) return false;
    // A window 1281 wide at scale 0.75 gives 960.75, rounded to 961. The minimum of one avoids
    // empty storage when the window has no area.
    const int width = std::max(1, static_cast<int>(std::lround(windowWidth * settings.RenderScale)));
    const int height = std::max(1, static_cast<int>(std::lround(windowHeight * settings.RenderScale)));
    // Samples need no comparison, because the setting stays fixed after construction.
    if (target.Framebuffer && target.Width == width && target.Height == height) return true;
    target.Release();
    target.Width = width;
    target.Height = height;
    target.Samples = samples;
    target.Color = MakeRenderbuffer(GL_RGBA8, samples, width, height);
    target.Depth = MakeRenderbuffer(GL_DEPTH_COMPONENT24, samples, width, height);
    bool complete = AttachFramebuffer(target.Framebuffer, target.Color, target.Depth);
    const bool scaled = width != windowWidth || height != windowHeight;
    // Four samples at half of 1920x1080 make a 960x540 target and need a resolve buffer of that
    // size. At full scale one is needed only once the window has refused a direct resolve. The
    // call stands first so that it runs even if the main framebuffer was incomplete.
    if (samples > 0 && (scaled || !resolveIntoWindow)) complete = AddResolveBuffer() && complete;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return true;
    log.Error(Concat("Renderer: the offscreen target (", width, "x", height, ", ", samples,
                     "x multisampling) is not supported here; drawing straight into the window"));
    target.Release();
    targetFailed = true;
    return false;
  }

  // Needs the target's size to be set already. It has no depth buffer, since only colour is ever
  // copied, and it leaves the new framebuffer bound.
  bool AddResolveBuffer() {
    target.ResolveColor = MakeRenderbuffer(GL_RGBA8, 0, target.Width, target.Height);
    return AttachFramebuffer(target.ResolveFramebuffer, target.ResolveColor, 0);
  }

  // Puts the scene into the window: at full scale the samples resolve straight into it (one
  // pass, as a multisampled window would); scaled, they resolve into the single-sampled copy
  // first, which is then stretched (bilinear) over the window.
  void CopyTargetToWindow(int windowWidth, int windowHeight) {
    const bool scaled = target.Width != windowWidth || target.Height != windowHeight;
    // The direct way is tried only while allowed. If it returns false, it has just made the
    // resolve buffer, and the code below uses it for this same frame.
    if (target.Samples > 0 && !scaled && resolveIntoWindow && ResolveIntoWindow()) {
      FinishCopy(windowWidth, windowHeight);
      return;
    }
    GLuint source = target.Framebuffer;
    if (target.Samples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.ResolveFramebuffer);
      glBlitFramebuffer(0, 0, target.Width, target.Height, 0, 0, target.Width, target.Height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = target.ResolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes nearest filtering copies pixels exactly; linear filtering is needed only when
    // stretching.
    glBlitFramebuffer(0, 0, target.Width, target.Height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    FinishCopy(windowWidth, windowHeight);
  }

  // A multisampled blit needs the same format on both sides, and the window's format is the
  // display's. The first try tells whether this driver takes it; if not, the copy goes by the
  // single-sampled buffer from then on. False when this frame still needs that way.
  bool ResolveIntoWindow() {
    // Errors are read on the first try only; glGetError can make a threaded driver catch up, so
    // later frames go without it.
    const bool firstTry = !resolveChecked;
    // Older errors must not be taken for this copy's (a lost context would repeat forever).
    for (int i = 0; firstTry && i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, target.Width, target.Height, 0, 0, target.Width, target.Height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (!firstTry) return true;
    resolveChecked = true;
    if (glGetError() == GL_NO_ERROR) return true;
    log.Info("Renderer: the window takes no multisampled copy; resolving through a buffer of our own");
    resolveIntoWindow = false;
    if (AddResolveBuffer()) return false;
    log.Error("Renderer: the multisample resolve buffer is not supported here; drawing straight into the window");
    target.Release();
    targetFailed = true;
    // True tells the caller that no other copy may follow, as the target no longer exists. From
    // the next frame PrepareTarget returns false and the scene is drawn into the window.
    return true;
  }

  // Binding GL_FRAMEBUFFER sets the read and draw bindings together, which the blits had set
  // apart, and the viewport may still have the target's size.
  void FinishCopy(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
  }

  // --- Draw lists --------------------------------------------------------------------------------

  void DrawScene(const RenderFrame& frame) {
    // Comes first because items without a mesh draw from these shared buffers.
    UploadDynamic(frame);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal instead of less: the sky lies at depth 1.0, equal to the cleared value, and
    // would otherwise fail everywhere.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Materials are compared by address, so this reset makes values edited since the last frame
    // reach the GPU.
    lastProgram = nullptr;
    lastMaterial = nullptr;
    for (const DrawItem& item : frame.Opaque) DrawOne(frame, item);
    // The sky after opaque geometry, on the far plane: only pixels nothing covers are shaded.
    if (frame.BackgroundGradient) DrawSky(frame);
    // Drawn in the order the frame lists them; nothing is sorted here, and blending makes that
    // order visible.
    for (const DrawItem& item : frame.Transparent) DrawOne(frame, item);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
  }

  void DrawSky(const RenderFrame& frame) {
    Program* sky = ProgramFor(shaders::kSky);
    if (!sky || sky->Failed) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With culling off the winding of the triangle does not matter; DrawOne sets culling again for
    // every item.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(sky->Id);
    // Keeps the cache in step with the program bound here. Clearing the material makes the next
    // item send its blend and depth-write state again, both of which the sky changes.
    lastProgram = sky;
    lastMaterial = nullptr;
    glUniform4fv(sky->TopColor, 1, glm::value_ptr(frame.GradientTop));
    glUniform4fv(sky->BottomColor, 1, glm::value_ptr(frame.GradientBottom));
    glBindVertexArray(emptyVao);
    // No vertex arrays are enabled, so the shader has to derive the three positions from the
    // vertex index. A VAO is bound all the same because core profiles refuse to draw without one.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  void UploadDynamic(const RenderFrame& frame) {
    const std::size_t vertexBytes = frame.DynamicVertices.size() * sizeof(DrawVertex);
    const std::size_t indexBytes = frame.DynamicIndices.size() * sizeof(std::uint32_t);
    // Indexed drawing needs both arrays, so if either is empty there is nothing to upload.
    if (vertexBytes == 0 || indexBytes == 0) return;
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVertexBuffer);
    // Grow by doubling; orphan every frame so the driver never waits on last frame's data.
    if (vertexBytes > dynamicVertexCapacity) dynamicVertexCapacity = std::max(vertexBytes, dynamicVertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), frame.DynamicVertices.data());
    // With 6000 bytes of capacity, a need of 7000 grows it to 12000, while a need of 20000 is
    // taken as it is. Capacity never shrinks.
    if (indexBytes > dynamicIndexCapacity) dynamicIndexCapacity = std::max(indexBytes, dynamicIndexCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIndexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), frame.DynamicIndices.data());
    glBindVertexArray(0);
  }

  // --- Drawing with materials --------------------------------------------------------------------

  Program* ProgramFor(const std::string& name) {
    auto it = programs.find(name);
    if (it != programs.end()) return &it->second;
    Program& program = programs[name];
    const ShaderSource* source = shaders->Find(name);
    if (!source) {
      program.Failed = true;  // the module already reported the unknown name
      return &program;
    }
    std::string errors;
    program.Id = BuildProgram(*source, dialect, errors);
    if (!program.Id) {
      program.Failed = true;
      log.Error(Concat("shader '", name, "' failed to compile; its materials are drawn in plain colour\n", errors));
      return &program;
    }
    ReadUniforms(program);
    return &program;
  }

  // The program for a material: its own shader, or the plain-colour fallback.
  Program* ProgramForMaterial(const Material& material) {
    Program* program = ProgramFor(material.Shader());
    if (!program->Failed) return program;
    Program* fallback = ProgramFor(shaders::kFallback);
    return fallback->Failed ? nullptr : fallback;
  }

  // The program must be bound. Uniform values stay with a program, so when items alternate between
  // programs A, B and A, A still gets these values once per frame.
  void SetFrameUniforms(Program& p, const RenderFrame& frame) {
    if (p.FrameSet == frameNumber) return;
    p.FrameSet = frameNumber;
    const RenderSettings& s = frame.Settings;
    glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(frame.ViewProjection));
    glUniform3fv(p.CameraPosition, 1, glm::value_ptr(frame.CameraPosition));
    glUniform4fv(p.FogColor, 1, glm::value_ptr(s.FogColor));
    // The third component is the fog switch: one for on, zero for off.
    glUniform3f(p.FogParams, s.FogStart, s.FogEnd, s.FogEnabled ? 1.f : 0.f);
    glUniform3fv(p.LightDirection, 1, glm::value_ptr(frame.LightDirection));
    glUniform3fv(p.LightColor, 1, glm::value_ptr(frame.LightColor));
    glUniform3fv(p.AmbientSky, 1, glm::value_ptr(glm::vec3(s.AmbientColor)));
    glUniform3fv(p.AmbientGround, 1, glm::value_ptr(glm::vec3(s.AmbientGroundColor)));
    glUniform1f(p.RimStrength, s.RimStrength);
  }

  // Sends every property the program has, set or not, because uniforms keep the previous
  // material's values. The program must be bound.
  void SetMaterialUniforms(Program& p, const Material& m) {
    bool hasMainTex = false;
    static const PropertyId mainTex = PropertyToId(properties::kMainTex);
    for (const PropertyUniform& u : p.Properties) {
      switch (u.Type) {
        case GL_FLOAT_VEC4: {
          glm::vec4 c = m.HasColor(u.Id) ? m.GetColor(u.Id) : DefaultColor(u.Id);
          glUniform4fv(u.Location, 1, glm::value_ptr(c));
          break;
        }
        case GL_FLOAT_VEC3: {
          glm::vec4 c = m.HasColor(u.Id) ? m.GetColor(u.Id) : DefaultColor(u.Id);
          glUniform3f(u.Location, c.r, c.g, c.b);
          break;
        }
        case GL_FLOAT: glUniform1f(u.Location, m.GetFloat(u.Id)); break;
        case GL_SAMPLER_2D: {
          const auto& texture = m.GetTexture(u.Id);
          if (texture && u.Id == mainTex) hasMainTex = true;
          // The unit is chosen before TextureId runs, because an upload binds the texture on the
          // active unit and could otherwise displace another sampler's texture.
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.Unit));
          glBindTexture(GL_TEXTURE_2D, texture ? TextureId(*texture) : whiteTexture);
          break;
        }
        default: break;
      }
    }
    // Lets the shader tell a missing main texture from one that happens to be white.
    if (p.HasMainTex >= 0) glUniform1f(p.HasMainTex, hasMainTex ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0);
  }

  void SetBlend(const Material& m) {
    if (m.Blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Alpha has its own factors so that a destination alpha of one stays one. Additive leaves it
      // untouched; ordinary blending at source alpha 0.25 gives 0.25 + 0.75 * 1 = 1.
      if (m.Blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Blended items are still tested against depth but don't write it, so they cannot hide other
    // blended items drawn after them.
    glDepthMask(m.Blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
  }

  // Sends only what differs from the previous item, except for the model matrices, culling and
  // winding, which are set every time. The item's material must not be null.
  void DrawOne(const RenderFrame& frame, const DrawItem& item) {
    const Material& material = *item.MaterialToUse;
    Program* program = ProgramForMaterial(material);
    if (!program) return;
    if (program != lastProgram) {
      glUseProgram(program->Id);
      lastProgram = program;
      // Uniforms belong to one program, so even the same material has to be sent again after a
      // switch.
      lastMaterial = nullptr;
    }
    SetFrameUniforms(*program, frame);
    if (&material != lastMaterial) {
      SetMaterialUniforms(*program, material);
      SetBlend(material);
      lastMaterial = &material;
    }
    if (material.DoubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    // Our world's front faces wind clockwise on screen once the view mirrors z; a mirrored
    // model flips that again.
    glFrontFace(item.MirroredWinding ? GL_CCW : GL_CW);
    glUniformMatrix4fv(program->Model, 1, GL_FALSE, glm::value_ptr(item.Model));
    // Keeps normals perpendicular under uneven scale. With x scaled by 2, the tangent (1,-1,0)
    // becomes (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0); their dot product stays zero. The
    // lengths change, though.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.Model));
    glUniformMatrix3fv(program->NormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // What dynamicVao carries: everything but normals.
    unsigned attributes = (1u << kPosition) | (1u << kUV) | (1u << kColor);
    if (item.MeshToDraw) {
      attributes = BindMesh(*item.MeshToDraw);
    } else {
      glBindVertexArray(dynamicVao);
    }
    // GL reads these constants where an array is disabled. They belong to the context and not to
    // the VAO, so they are set for each draw that needs them: normal up, UV zero, colour white.
    if (!(attributes & (1u << kNormal))) glVertexAttrib3f(kNormal, 0.f, 1.f, 0.f);
    if (!(attributes & (1u << kUV))) glVertexAttrib2f(kUV, 0.f, 0.f);
    if (!(attributes & (1u << kColor))) glVertexAttrib4f(kColor, 1.f, 1.f, 1.f, 1.f);
    // GL wants the start as a byte offset into the index buffer: a FirstIndex of 36 becomes 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.IndexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.FirstIndex) * sizeof(std::uint32_t)));
  }

  // --- Meshes and textures -----------------------------------------------------------------------

  template <class T>
  void UploadArray(GlMesh& gpu, int slot, const std::vector<T>& values, int components) {
    const std::size_t bytes = values.size() * sizeof(T);
    if (values.empty()) return;
    if (!gpu.Buffers[slot]) glGenBuffers(1, &gpu.Buffers[slot]);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Buffers[slot]);
    if (bytes == gpu.Bytes[slot]) {
      // Same size (a deformation): update in place, no reallocation.
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), values.data());
    } else {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), values.data(),
                   gpu.Uploads > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      gpu.Bytes[slot] = bytes;
    }
    glEnableVertexAttribArray(static_cast<GLuint>(slot));
    glVertexAttribPointer(static_cast<GLuint>(slot), components, GL_FLOAT, GL_FALSE, 0, nullptr);
  }

  // Binds the mesh's VAO, uploading what changed; returns the attributes it carries.
  unsigned BindMesh(const Mesh& mesh) {
    // The cast gives null both when there is no resource yet and when it is of another type;
    // either way a new one replaces it.
    auto* gpu = dynamic_cast<GlMesh*>(mesh.Gpu().Resource.get());
    if (!gpu) {
      auto fresh = std::make_unique<GlMesh>();
      fresh->Context = context;
      glGenVertexArrays(1, &fresh->Vao);
      glGenBuffers(1, &fresh->IndexBuffer);
      gpu = fresh.get();
      // The mesh owns the object from here on. Moving the unique_ptr does not move the object, so
      // gpu stays valid.
      mesh.Gpu().Resource = std::move(fresh);
    }
    glBindVertexArray(gpu->Vao);
    // Vertices and indices have separate versions, so deforming a mesh does not send its indices
    // again.
    if (gpu->VertexVersion != mesh.VertexVersion()) {
      const MeshData& d = mesh.Data();
      const std::size_t n = d.Positions.size();
      unsigned present = 1u << kPosition;
      // Counted before the uploads, because UploadArray reads the count to pick the usage hint.
      ++gpu->Uploads;
      UploadArray(*gpu, kPosition, d.Positions, 3);
      // An optional array counts only if it matches the positions in length; a shorter one would
      // let the GPU read past its end. With 24 positions and 20 normals, the normals are left out
      // and DrawOne supplies the constant one.
      if (d.Normals.size() == n) { UploadArray(*gpu, kNormal, d.Normals, 3); present |= 1u << kNormal; }
      if (d.UVs.size() == n) { UploadArray(*gpu, kUV, d.UVs, 2); present |= 1u << kUV; }
      if (d.Colors.size() == n) { UploadArray(*gpu, kColor, d.Colors, 4); present |= 1u << kColor; }
      // Switches off arrays that an earlier upload enabled and this one lacks, so that old data is
      // not read. Slot 0, the positions, stays on.
      for (int slot = 1; slot < 4; ++slot)
        if (!(present & (1u << slot))) glDisableVertexAttribArray(static_cast<GLuint>(slot));
      gpu->Attributes = present;
      gpu->VertexVersion = mesh.VertexVersion();
    }
    if (gpu->IndexVersion != mesh.IndexVersion()) {
      const auto& indices = mesh.Indices();
      const std::size_t bytes = indices.size() * sizeof(std::uint32_t);
      // Recorded in the mesh's VAO, which is bound above, so drawing needs no index binding of its
      // own.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->IndexBuffer);
      if (bytes == gpu->IndexBytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), indices.data());
      } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(), GL_STATIC_DRAW);
        gpu->IndexBytes = bytes;
      }
      gpu->IndexVersion = mesh.IndexVersion();
    }
    return gpu->Attributes;
  }

  GLuint TextureId(const Texture& texture) {
    auto* gpu = dynamic_cast<GlTexture*>(texture.Gpu().Resource.get());
    if (!gpu) {
      auto fresh = std::make_unique<GlTexture>();
      fresh->Context = context;
      glGenTextures(1, &fresh->Id);
      gpu = fresh.get();
      texture.Gpu().Resource = std::move(fresh);
    }
    // Filter and Wrap are read only below this point, so a change to them takes effect with the
    // next change of version.
    if (gpu->Version == texture.Version()) return gpu->Id;
    glBindTexture(GL_TEXTURE_2D, gpu->Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL copies the pixels before the call returns, so they need not outlive it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.GetPixels32().data());
    const bool point = texture.Filter == FilterMode::Point;
    // The smaller levels are not updated by the upload above and would keep the old image. Point
    // filtering reads level 0 only and needs none.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.Wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu->Version = texture.Version();
    return gpu->Id;
  }

  // --- The overlay -------------------------------------------------------------------------------

  void DrawOverlay(OverlayHooks& overlay) {
    // Without an ImGui context there is no overlay. With one, its OpenGL and SDL backends must
    // already be initialised, as nothing here does that.
    if (!ImGui::GetCurrentContext()) return;
    overlay.SetActive(true);
    // Runs before NewFrame because ImGui locks the font atlas during a frame. On the first frame
    // the font texture does not exist yet and NewFrame makes it, so only later additions need the
    // rebuild.
    if (overlay.HasPendingInitHooks()) {
      overlay.RunPendingInitHooks();
      // Fonts added after the atlas was built need a new atlas texture.
      if (overlayStarted) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
      }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    overlay.RunDrawHooks();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    overlayStarted = true;
    const ImGuiIO& io = ImGui::GetIO();
    overlay.SetWants(io.WantCaptureMouse, io.WantCaptureKeyboard);
  }

  // Held by reference, so the log must outlive the backend.
  Log& log;
  GlRenderSettings settings;
  ShaderDialect dialect;
  SceneTarget target;
  bool targetFailed = false;
  bool resolveIntoWindow = true;  // until the driver refuses it
  bool resolveChecked = false;
  std::shared_ptr<ContextFlag> context;
  const ShaderLibrary* shaders = nullptr;
  std::map<std::string, Program, std::less<>> programs;
  GLuint emptyVao = 0;
  GLuint dynamicVao = 0;
  GLuint dynamicVertexBuffer = 0;
  GLuint dynamicIndexBuffer = 0;
  // Capacities are in bytes and may exceed what the current frame uses.
  std::size_t dynamicVertexCapacity = 0;
  std::size_t dynamicIndexCapacity = 0;
  GLuint whiteTexture = 0;
  // Meaningful only within one DrawScene call; compared by address and never read through.
  const Program* lastProgram = nullptr;
  const Material* lastMaterial = nullptr;
  long long frameNumber = 0;
  bool overlayStarted = false;
};

}  // namespace

// --- Making the backend and GL queries -----------------------------------------------------------

std::unique_ptr<RenderBackend> MakeGlRenderBackend(Log& log, GlRenderSettings settings, ShaderDialect dialect) {
  return std::make_unique<GlBackend>(log, settings, dialect);
}

// Without a current context glGetString returns null, which becomes an empty string;
// IsSoftwareRenderer then answers false.
std::string CurrentGlRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

// The search is case-sensitive, which is why one word is listed in two spellings.
bool IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view marker : {"llvmpipe", "softpipe", "swrast", "Software", "software", "GDI Generic"})
    if (glRenderer.find(marker) != std::string_view::npos) return true;
  return false;
}

// A software rasteriser pays for every extra sample in CPU time, so it gets none. The 4 is only a
// wish, which ClampSettings lowers if the GPU offers less.
int DefaultMsaaSamples(std::string_view glRenderer) { return IsSoftwareRenderer(glRenderer) ? 0 : 4; }

// Builds the program only to learn whether it compiles and links, then discards it. It needs a
// current context, and errors are appended to whatever log already holds.
bool TryCompileShader(const ShaderSource& source, ShaderDialect dialect, std::string& log) {
  GLuint program = BuildProgram(source, dialect, log);
  if (!program) return false;
  glDeleteProgram(program);
  return true;
}

}  // namespace sj
