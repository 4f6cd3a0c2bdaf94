// The mesh of the second stretching arm: a low-poly rubber arm modelled along +Y from the
// shoulder (y = 0) to the wrist (y = Length), a tube tapering toward the wrist in slightly
// bulging segments, closed by flat ends. The arm's MeshStretchUtility bends it every frame.
#pragma once

#include "platform/render/mesh_data.h"

namespace sj {

struct ArmMeshSettings {
  // The standard boxer's upper arm and forearm, a little thicker than their bones' capsules,
  // so that the arm at rest on its bones is neither stretched nor thinner than the body.
  float Length = 0.53f;
  float ShoulderRadius = 0.06f;
  float WristRadius = 0.052f;
  // Around the tube (the seam vertex is doubled for the texture).
  int Sides = 20;
  // Along the tube, both ends included. Vertices are laid ring by ring from the shoulder to
  // the wrist, so they are already in order along the arm (the stretcher's fast path).
  int Rings = 92;
  // Bulging segments along the arm and how deep the grooves between them cut, as a share of
  // the radius.
  int Segments = 6;
  float GrooveDepth = 0.06f;
};

// Smooth normals on the tube, flat ones on the ends; UV u around, v along the arm. About 1,970
// vertices with the default settings.
MeshData BuildArmMesh(const ArmMeshSettings& settings = {});

}  // namespace sj
