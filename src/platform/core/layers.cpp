/*
 * Keeps 32 layer names by index and turns names into indices and bit masks; Mask looks each name
 * up through NameToLayer, so renames by SetName affect later masks.
 */
#include "platform/core/layers.h"

namespace sj {

LayerTable::LayerTable() {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[3] = "Gloves";
  names[4] = "Water";
  names[5] = "UI";
  names[6] = "Enemy Gloves";
  names[7] = "Enemy";
  names[8] = "Player";
  names[9] = "Floor";
  names[kPlayerRagdoll] = "Player Ragdoll";
  names[kEnemyRagdoll] = "Enemy Ragdoll";
  names[12] = "Environment";
  names[13] = "Kinematic Environment";
  names[14] = "SimpleEnemy";
  names[15] = "Dead";
  names[16] = "Pushable";  // props at rest; punched and flying they are "Environment"
  names[17] = "Debris";    // glass shards and spilled coins: they fall, they block no one
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Slots 18 to 31 start out empty, so an empty name would otherwise match slot 18.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string kEmpty;
  // The result is a reference, so an out-of-range layer needs a string that outlives the call.
  return layer >= 0 && layer < kCount ? names[layer] : kEmpty;
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> list, std::string* unknown) const {
  LayerMask mask = 0;
  for (auto name : list) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      if (unknown) {
        if (!unknown->empty()) *unknown += ", ";
        *unknown += name;
      }
      continue;
    }
    // "Gloves" (3) and "UI" (5) give 8 | 32 = 40; a repeated name changes nothing.
    mask |= LayerBit(layer);
  }
  return mask;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names[layer] = std::move(name);
}

}  // namespace sj
