// Named moments at which the player's progress is being kept: a win's commit, the award on
// screen, a purchase's writes, Continue. The code that keeps the progress raises them; nothing in
// the game listens. The app's testers' kill hook (--kill-at) does, so a test can stop the process
// at one of them and read the store back.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/event.h"

namespace sj {

class Scene;

namespace checkpoint {
// Right after the win's commit: the next level and the award are on disk.
inline constexpr std::string_view WinCommitted = "win-committed";
// The award screen is up, its first coin on the way to the counter.
inline constexpr std::string_view AwardShower = "award-shower";
// A purchase begins: nothing of it is written yet.
inline constexpr std::string_view PurchaseStart = "purchase-start";
// A purchase's coins are written, its upgrade level not yet; neither is committed.
inline constexpr std::string_view PurchaseBetween = "purchase-between";
// Right after a purchase's commit.
inline constexpr std::string_view PurchaseCommitted = "purchase-committed";
// The win screen's Continue is pressed, before anything happens.
inline constexpr std::string_view ContinueStart = "continue-start";
// Inside Continue: the level has moved on in memory, the next one is not built yet.
inline constexpr std::string_view ContinueAdvanced = "continue-advanced";
}  // namespace checkpoint

// Every name above, in the order a player meets them.
inline constexpr std::array<std::string_view, 7> PROGRESS_CHECKPOINTS = {
    checkpoint::WinCommitted,      checkpoint::AwardShower,   checkpoint::PurchaseStart,
    checkpoint::PurchaseBetween,   checkpoint::PurchaseCommitted, checkpoint::ContinueStart,
    checkpoint::ContinueAdvanced,
};

// The scene's checkpoint event; its handlers get the name reached.
Event<std::string_view>& ProgressCheckpoints(Scene& scene);
// Raises the scene's checkpoint event with the name.
void ReachProgressCheckpoint(Scene& scene, std::string_view name);

}  // namespace sj
