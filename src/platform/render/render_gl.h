// The OpenGL 3.3 core backend of the render module, for a window whose context is current. It
// compiles shaders on first use (a failing one logs and draws plain colour), uploads meshes and
// textures when their versions change, draws the frame, then the ImGui overlay hooks.
#pragma once

#include <memory>
#include <string>

#include "platform/render/render.h"
#include "platform/render/shader_library.h"

namespace sj {

class Log;

std::unique_ptr<RenderBackend> MakeGlRenderBackend(Log& log,
                                                   ShaderDialect dialect = ShaderDialect::Glsl330Core);

// Compiles and links one shader in the current context; false with the compiler's log.
// The render backend uses it; tests use it to check every library shader in both dialects.
bool TryCompileShader(const ShaderSource& source, ShaderDialect dialect, std::string& log);

}  // namespace sj
