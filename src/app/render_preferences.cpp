/*
 * Passes the quality settings through the preference store in both directions. The app stores the
 * flags before it loads, so a flag given now already counts in this run.
 */
#include "app/render_preferences.h"

#include "app/app_options.h"
#include "platform/core/prefs.h"

namespace sj {

void StoreRenderFlags(const AppOptions& options, PreferenceStore& store) {
  if (options.msaa) store.SetInt(kMsaaKey, *options.msaa);
  if (options.renderScale) store.SetFloat(kRenderScaleKey, *options.renderScale);
}

GlRenderSettings LoadRenderSettings(const PreferenceStore& store, std::string_view glRenderer) {
  GlRenderSettings settings;
  // Set first, so a missing or rejected stored value leaves it standing.
  settings.MsaaSamples = DefaultMsaaSamples(glRenderer);
  if (store.HasKey(kMsaaKey)) {
    const int stored = store.GetInt(kMsaaKey, -1);
    if (GlRenderSettings::IsMsaaChoice(stored)) settings.MsaaSamples = stored;
  }
  if (store.HasKey(kRenderScaleKey)) {
    const float stored = store.GetFloat(kRenderScaleKey, -1.f);
    if (GlRenderSettings::IsRenderScaleChoice(stored)) settings.RenderScale = stored;
  }
  return settings;
}

}  // namespace sj
