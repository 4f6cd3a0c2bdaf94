// The named layer table (32 layers) shared by physics, rendering and the game. Masks are
// built from names; an unknown name is reported, never silently taken as layer 0.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace sj {

using LayerMask = std::uint32_t;

class LayerTable {
 public:
  static constexpr int kCount = 32;
  static constexpr int kPlayerRagdoll = 10;
  static constexpr int kEnemyRagdoll = 11;

  // The game's standard table.
  LayerTable();

  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // A mask of the named layers; unknown names are listed in `unknown` (if given) and skipped.
  LayerMask Mask(std::initializer_list<std::string_view> names, std::string* unknown = nullptr) const;
  void SetName(int layer, std::string name);

 private:
  std::array<std::string, kCount> names;
};

constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

}  // namespace sj
