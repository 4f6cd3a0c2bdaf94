// DefaultProvider: hands the generic generation manager its pieces, each a template from
// `pieces` or, at their numbers, from `specialPieces`, chosen so that the least recently used
// come back first. Its choices are re-seeded at every level change (by the level number with
// KeepSameLevels, so a level always gets the same sequence).
#pragma once

#include <cstdint>
#include <vector>

#include "game/generation/piece_selection.h"
#include "game/generation/scene_object_provider.h"
#include "game/generation/special_piece.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"

namespace sj {

class LevelManager;

// Rules of the choice of sequence number k (1, 2, 3... one per Provide()):
// - The candidates are the special pieces that apply to k (at From, then every Repeat after it
//   when Repeat > 0), or else all `pieces`.
// - A candidate never chosen before goes first (one of them drawn at random); once every
//   candidate was chosen, one of the least recently chosen half (rounded up) is drawn.
// - Numbers are filled in order, so asking for k fills every number below it first; a number
//   once chosen keeps its template until the next re-seed (Initialize or a level change).
// - No candidate at all (no special piece applies and `pieces` is empty) gives none.
class DefaultProvider : public SceneObjectProvider {
 public:
  class Selector : public SceneObjectSelector {
   public:
    ~Selector() override;
    // Stores the provider, seeds the choices and re-seeds them at every level change.
    void Initialize(SceneObjectProvider& provider) override;
    // The template of the next sequence number.
    const ObjectTemplate* Select() override;
    // Back to sequence number 1: the recorded choices replay from the start.
    void Reset() override { pieceNumber = 1; }
    // Forgets the choices and seeds a fresh private random state (the sequence number stays).
    void Init();

    std::int32_t PieceNumber() const { return pieceNumber; }

   private:
    DefaultProvider* Owner() const;
    int Seed() const;
    void Choose(std::int32_t number, DefaultProvider& owner);

    Random::State randomState{};
    std::int32_t pieceNumber = 1;
    Ref<LevelManager> levelManager;
    Subscription levelChangeSubscription;  // goes with the selector
    std::vector<PieceWithDistance> candidates;
  };

  // Set on the component.
  std::vector<const ObjectTemplate*> pieces;
  std::vector<SpecialPiece> specialPieces;
  bool KeepSameLevels = false;

  // A new selector at sequence number 1, initialised with this provider.
  void Initialize() override;

  // What was chosen so far: `map` (number to template) and `occurrency`.
  PieceChoices& Choices() { return choices; }
  const PieceChoices& Choices() const { return choices; }
  Selector* GetSelector() const { return static_cast<Selector*>(selector.get()); }

 private:
  PieceChoices choices;
};

}  // namespace sj
