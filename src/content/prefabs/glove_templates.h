// The glove templates and glove kinds of the game: the left and right glove of the regular and
// the ice kind (a rounded glove mesh, a sphere collider on the "Gloves" layer, the three-point
// path spline, both stretching arms), the gloves' effects (trails, hit sparks, the perfect
// throw's sparkle), and the kinds read from assets/gloves/. Scenes register the templates, load
// the kinds and hand them to the gloves manager; boxers then make their gloves from them.
#pragma once

#include <memory>
#include <string_view>

#include "game/boxers/gloves/glove_properties.h"
#include "platform/core/object_template.h"

namespace sj {

class GlovesManager;
class Scene;

inline constexpr std::string_view kLeftGloveTemplate = "LeftGlove";
inline constexpr std::string_view kRightGloveTemplate = "RightGlove";
inline constexpr std::string_view kLeftIceGloveTemplate = "LeftIceGlove";
inline constexpr std::string_view kRightIceGloveTemplate = "RightIceGlove";

// The glove's sizes: the mesh's length and the radius of its collider.
inline constexpr float kGloveMeshSize = 0.36f;
inline constexpr float kGloveColliderRadius = 0.15f;
inline constexpr float kGloveMass = 0.5f;
// The spline mover steers at the point 5 path units ahead and leaves the curve along its end
// tangent within 5 units of the end; measured in the path object's own units, a path object
// at this scale makes that lead 1.25 world units, so hooks of 4 to 8 units keep their curve
// and land on the target instead of flying off along the end tangent.
inline constexpr float kGlovePathScale = 0.25f;

// The scene's glove templates, made once per scene and registered in its TemplateRegistry by
// their names (they live as long as the scene).
struct GloveTemplates {
  ObjectTemplate LeftGlove;
  ObjectTemplate RightGlove;
  ObjectTemplate LeftIceGlove;
  ObjectTemplate RightIceGlove;
  // Effects, named "GloveHitParticles", "GloveTrail", "GlovePerfectTrail",
  // "GlovePerfectLaunchParticles", "IceGloveHitParticles", "IceGloveTrail", "IceGloveIdleTrail".
  ObjectTemplate HitParticles;
  ObjectTemplate Trail;
  ObjectTemplate PerfectTrail;
  ObjectTemplate PerfectLaunchParticles;
  ObjectTemplate IceHitParticles;
  ObjectTemplate IceTrail;
  ObjectTemplate IceIdleTrail;
};
const GloveTemplates& RegisterGloveTemplates(Scene& scene);

// The regular gloves as built in, for when their file cannot be used.
std::shared_ptr<const GloveProperties> BuiltInRegularGloves(Scene& scene);

struct GloveKinds {
  std::shared_ptr<const GloveProperties> Regular;
  std::shared_ptr<const GloveProperties> Ice;
};
// Reads regular_gloves.json and ice_gloves.json from `directory` (registering the templates
// first). A rejected file is logged; the regular gloves stand in for it (the built-in ones for
// a rejected regular file).
GloveKinds LoadGloveKinds(Scene& scene,
                          const std::filesystem::path& directory = GloveKindDirectory());

// The scene's gloves manager, made at the scene root when there is none, holding the kinds of
// assets/gloves/ (loaded when it holds none yet).
GlovesManager& SetUpGlovesManager(Scene& scene);

}  // namespace sj
