// Where the settings screen's two switches keep their state: the sound switch in the audio
// manager's "MusicMuted" and "SFXMuted", the vibration switch in the haptic manager's
// "HapticsMuted". Older saves kept them as "Sound" and "Vibration" (1 on); those move over once.
#pragma once

namespace sj {

class Log;
class PreferenceStore;

inline constexpr const char* LEGACY_SOUND_KEY = "Sound";
inline constexpr const char* LEGACY_VIBRATION_KEY = "Vibration";

// Moves the older keys into the managers' keys, unless those already hold a choice, and deletes
// them. Run before the managers read the store; a store without them is left as it is.
void MigrateSoundSettings(PreferenceStore& store, Log& log);

}  // namespace sj
