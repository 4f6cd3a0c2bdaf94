// The skins manager: owns the game's list of skins, picks the skin of each level number, changes
// the active skin on request (by index, next, previous, random or a given skin) and blends from
// the old skin to the new one over LerpTime, telling the skin setters at every step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/singleton_component.h"
#include "game/skins/skin.h"
#include "game/skins/skins_tag_manager.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace sj {

// Rules:
// - A change sets the active skin, runs the blend's first step at once (OnLerpingSkinChange),
//   then raises OnActiveSkinChange; a change to the skin already active is a change too.
// - The first change of a run (no active skin before it) does not blend. Otherwise a running
//   blend stops and a new one starts from the skin that was active before this change.
// - A blend raises OnLerpingSkinChange once at t = 0 and once per frame after, progress growing
//   by the scaled frame time over LerpTime, until it reaches 1 (the last step shows the new skin
//   exactly); with LerpTime 0 it raises once with the new skin. The blended skin is rewritten at
//   every step: listeners apply it during the call and keep no reference.
// - Level N shows skin ((N - 1) / LevelsPerSkin) mod count; the level-change event recolours.
// - An empty list makes every change by index or by process do nothing.
class SkinsManager : public SingletonComponent<SkinsManager> {
 public:
  enum class SkinChangeProcessType : std::int32_t { Incremental = 0, Random = 1, Decremental = 2 };

  void OnFirstFrame() override;

  const std::shared_ptr<Skin>& ActiveSkin() const { return activeSkin; }
  // An initial active skin, set before the first frame: the first change then blends from it.
  void SetActiveSkin(std::shared_ptr<Skin> skin) { activeSkin = std::move(skin); }
  const std::vector<std::shared_ptr<Skin>>& Skins() const { return skins; }
  // Replaces the list and changes to its first skin.
  void SetSkins(std::vector<std::shared_ptr<Skin>> value);
  // The list itself, for the serialize manager (clear, append, replace); changes nothing on screen.
  std::vector<std::shared_ptr<Skin>>& SkinList() { return skins; }
  int SelectedSkinIndex() const { return selectedSkinIndex; }

  float LerpTime() const { return lerpTime; }
  void SetLerpTime(float seconds) { lerpTime = seconds > 0.f ? seconds : 0.f; }
  int LevelsPerSkin() const { return levelsPerSkin; }
  // Values below 1 are taken as 1.
  void SetLevelsPerSkin(int levels) { levelsPerSkin = levels < 1 ? 1 : levels; }
  const sj::SkinsTagManager& SkinsTagManager() const { return skinsTagManager; }
  void SetSkinsTagManager(sj::SkinsTagManager tags) { skinsTagManager = std::move(tags); }
  // The skin of the blend's last step; null before the first blend.
  const Skin* LerpingSkin() const { return lerpingSkin.get(); }
  bool IsLerping() const { return IsRoutineRunning(skinLerpProcess); }

  void ChangeSkin(int index);
  void ChangeSkin(std::shared_ptr<Skin> skin, float seconds);
  void ChangeSkin(std::shared_ptr<Skin> skin) { ChangeSkin(std::move(skin), lerpTime); }
  void ChangeSkin(SkinChangeProcessType process);

  int GetSkinIndexForLevel(int level) const;
  // Null when the list is empty.
  std::shared_ptr<Skin> GetSkinForLevel(int level) const;
  // The same without sharing ownership (the setters ask it at every step of a blend).
  const Skin* FindSkinForLevel(int level) const;
  // The index of the skin in the list (by identity), or -1.
  int IndexOf(const Skin* skin) const;

  Event<const Skin&> OnActiveSkinChange;
  Event<const Skin&> OnLerpingSkinChange;
  // For reporters: a blend begins (from, to, seconds) and reaches its end (the new skin).
  Event<const Skin&, const Skin&, float> OnLerpStart;
  Event<const Skin&> OnLerpEnd;

 private:
  void StartLerp(const std::shared_ptr<Skin>& previous, float seconds);
  void LerpStep(const Skin& previous, float progress);
  Routine SkinLerpProcess(std::shared_ptr<Skin> previous, float seconds);
  void OnLevelChange();

  std::shared_ptr<Skin> activeSkin;
  int selectedSkinIndex = 0;
  std::vector<std::shared_ptr<Skin>> skins;
  float lerpTime = 0.f;
  std::unique_ptr<Skin> lerpingSkin;
  RoutineHandle skinLerpProcess;
  int levelsPerSkin = 1;
  sj::SkinsTagManager skinsTagManager = sj::SkinsTagManager::WithNotSetSlots();
  Subscription levelChange;
};

}  // namespace sj
