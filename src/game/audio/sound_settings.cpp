/*
 * Carries the two old on/off settings over to the managers' mute keys, one old key at a time, with
 * a log line for each key moved.
 */
#include "game/audio/sound_settings.h"

#include <string>

#include "game/audio/audio_manager.h"
#include "game/audio/haptic_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace sj {
namespace {

// An old switch stored 1 for on; anything else (0, a stray number, text) meant off.
bool WasOff(const PreferenceStore& store, const char* key) { return store.GetInt(key, 1) != 1; }

// The meaning is inverted on the way: an old 0 writes 1 (muted) to each target that has no value
// yet. The old key is deleted even when every target was already set, so a later run returns at
// the first check.
void MoveKey(PreferenceStore& store, Log& log, const char* from,
             std::initializer_list<const char*> to) {
  if (!store.HasKey(from)) return;
  const int muted = WasOff(store, from) ? 1 : 0;
  for (const char* key : to)
    if (!store.HasKey(key)) store.SetInt(key, muted);
  store.DeleteKey(from);
  log.Info(Concat("settings: moved \"", from, "\" to the ", muted ? "muted" : "unmuted",
                  " state of its switch"));
}

}  // namespace

void MigrateSoundSettings(PreferenceStore& store, Log& log) {
  MoveKey(store, log, LEGACY_SOUND_KEY,
          {AudioManager::MUSIC_MUTED_KEY, AudioManager::SFX_MUTED_KEY});
  MoveKey(store, log, LEGACY_VIBRATION_KEY, {HapticManager::HAPTICS_MUTED_KEY});
}

}  // namespace sj
