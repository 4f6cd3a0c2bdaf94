// The OpenGL 3.3 core backend of the render module, for a window whose context is current. It
// compiles shaders on first use (a failing one logs and draws plain colour), uploads meshes and
// textures when their versions change, draws the 3D scene (multisampled and at a render scale
// when asked, in an offscreen target scaled up to the window), then the ImGui overlay hooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/render.h"
#include "platform/render/shader_library.h"

namespace sj {

class Log;

// How the 3D scene is rasterised; the UI overlay is always drawn at the window's resolution.
// Either setting off the default (samples > 0 or a scale below 1) draws the scene into an
// offscreen target first, resolved and scaled into the window.
struct GlRenderSettings {
  static constexpr int kMsaaChoices[] = {0, 2, 4, 8};
  static constexpr float kMinRenderScale = 0.25f;
  static constexpr float kMaxRenderScale = 1.f;

  int MsaaSamples = 0;  // samples per pixel, one of kMsaaChoices; more than the GPU has: its most
  float RenderScale = 1.f;  // the scene's resolution against the window's, kMin..kMaxRenderScale

  static bool IsMsaaChoice(long long samples) {
    for (int choice : kMsaaChoices)
      if (samples == choice) return true;
    return false;
  }
  static bool IsRenderScaleChoice(float scale) { return scale >= kMinRenderScale && scale <= kMaxRenderScale; }
};

std::unique_ptr<RenderBackend> MakeGlRenderBackend(Log& log, GlRenderSettings settings = {},
                                                   ShaderDialect dialect = ShaderDialect::Glsl330Core);

// GL_RENDERER of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty without one.
std::string CurrentGlRenderer();
// True for a renderer that rasterises on the CPU (Mesa's llvmpipe, softpipe and swrast, Apple's
// Software Renderer, Windows' GDI Generic), where multisampling costs most of a frame.
bool IsSoftwareRenderer(std::string_view glRenderer);
// The sample count for a player who chose none: 0 on a software renderer, 4 elsewhere.
int DefaultMsaaSamples(std::string_view glRenderer);

// Compiles and links one shader in the current context; false with the compiler's log.
// The render backend uses it; tests use it to check every library shader in both dialects.
bool TryCompileShader(const ShaderSource& source, ShaderDialect dialect, std::string& log);

}  // namespace sj
