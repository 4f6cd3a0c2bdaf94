#include "content/autoplay/skin_event_printer.h"

#include <cstdio>
#include <iostream>

#include "game/core/level_manager.h"
#include "game/skins/skins_manager.h"

namespace sj {

std::ostream& SkinEventPrinter::Out() const { return Output ? *Output : std::cout; }

void SkinEventPrinter::OnCreated() { Subscribe(); }

void SkinEventPrinter::OnFirstFrame() { Subscribe(); }

void SkinEventPrinter::Subscribe() {
  if (applied) return;
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  if (!skins) return;
  applied = skins->OnActiveSkinChange.SubscribeScoped([this](const Skin& skin) {
    const LevelManager* levels = LevelManager::Instance(GetScene());
    Out() << "skin applied: " << skin.Name << " level=" << (levels ? levels->Level() : 0) << std::endl;
  });
  blendStart = skins->OnLerpStart.SubscribeScoped([this](const Skin& from, const Skin& to, float seconds) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2fs", static_cast<double>(seconds));
    Out() << "skin blend start: " << from.Name << " -> " << to.Name << " " << time << std::endl;
  });
  blendEnd = skins->OnLerpEnd.SubscribeScoped(
      [this](const Skin& skin) { Out() << "skin blend end: " << skin.Name << std::endl; });
}

void SkinEventPrinter::OnDestroyed() {
  applied.Reset();
  blendStart.Reset();
  blendEnd.Reset();
}

}  // namespace sj
