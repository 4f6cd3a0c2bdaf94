// The renderer's quality settings a player keeps between runs: the 3D scene's multisampling and
// its render scale. A flag on the command line stores its value; a run uses the stored values,
// or, for what was never chosen, the default of the machine's renderer. The app calls both.
#pragma once

#include <string_view>

#include "platform/render/render_gl.h"

namespace sj {

struct AppOptions;
class PreferenceStore;

inline constexpr const char* kMsaaKey = "RenderMsaa";
inline constexpr const char* kRenderScaleKey = "RenderScale";

// Writes --msaa and --render-scale, the ones given, into the store.
void StoreRenderFlags(const AppOptions& options, PreferenceStore& store);
// The stored settings; a value never stored, or one out of range (a hand-edited file), gives
// the default: no multisampling on a software renderer, else 4x; full scale.
GlRenderSettings LoadRenderSettings(const PreferenceStore& store, std::string_view glRenderer);

}  // namespace sj
