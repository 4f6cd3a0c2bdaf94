// The standard boxer body: the bone table of its skeleton (names, rest placement, the shape,
// colour slot and mass of each part), the builder that makes the animated skeleton under a
// boxer's root, and its animation set (clips from assets/animations/ and the controller that
// plays them). Boxer templates build their bodies here; the renderer and the ragdoll read the
// part table to give each bone a low-poly mesh and a collider.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"

namespace sj {

class RagdollBehaviour;

enum class BoxerBone : std::uint8_t {
  Pelvis, Spine, Chest, Head,
  LeftUpperArm, LeftForearm, LeftHand,
  RightUpperArm, RightForearm, RightHand,
  LeftThigh, LeftShin, LeftFoot,
  RightThigh, RightShin, RightFoot,
  Count,
};
inline constexpr std::size_t kBoxerBoneCount = static_cast<std::size_t>(BoxerBone::Count);

enum class PartShapeKind : std::uint8_t { Capsule, Box };

// A part's solid, in its bone's frame. Limbs hang along the bone's -Y from the joint at the
// bone's origin, so capsules lie along local Y.
struct BoxerPartShape {
  PartShapeKind Kind = PartShapeKind::Capsule;
  float Radius = 0.f;            // capsule
  float Length = 0.f;            // capsule: distance between the cap centres
  glm::vec3 Size{0.f};           // box: full extents
  glm::vec3 Center{0.f};         // centre of the solid from the bone's origin
  std::string_view ColourSlot;   // "Skin", "Shorts", "Gloves", "Shoes"
  float Mass = 1.f;              // kg; neighbours stay within about 2:1 for a stable ragdoll
};

struct BoxerBoneInfo {
  BoxerBone Bone;
  std::string_view Name;
  BoxerBone Parent;        // Count = the body root
  glm::vec3 RestPosition;  // from the parent's origin, in metres; rest rotations are identity
  BoxerPartShape Shape;
};

// A stylised 1.8 m boxer standing on the root's origin, facing +Z, arms hanging at rest (the
// clips raise the guard). Parents come before their children.
inline constexpr std::array<BoxerBoneInfo, kBoxerBoneCount> kBoxerSkeleton = {{
    // bone, name, parent, rest position, {kind, radius, length, size, centre, colour, mass}
    {BoxerBone::Pelvis, "Pelvis", BoxerBone::Count, {0.f, 0.97f, 0.f},
     {PartShapeKind::Box, 0.f, 0.f, {0.32f, 0.18f, 0.2f}, {0.f, 0.f, 0.f}, "Shorts", 10.f}},
    {BoxerBone::Spine, "Spine", BoxerBone::Pelvis, {0.f, 0.12f, 0.f},
     {PartShapeKind::Box, 0.f, 0.f, {0.3f, 0.18f, 0.18f}, {0.f, 0.08f, 0.f}, "Skin", 8.f}},
    {BoxerBone::Chest, "Chest", BoxerBone::Spine, {0.f, 0.18f, 0.f},
     {PartShapeKind::Box, 0.f, 0.f, {0.4f, 0.26f, 0.22f}, {0.f, 0.11f, 0.f}, "Skin", 8.f}},
    {BoxerBone::Head, "Head", BoxerBone::Chest, {0.f, 0.26f, 0.f},
     {PartShapeKind::Capsule, 0.11f, 0.06f, {0.f, 0.f, 0.f}, {0.f, 0.14f, 0.f}, "Skin", 4.f}},
    {BoxerBone::LeftUpperArm, "LeftUpperArm", BoxerBone::Chest, {-0.21f, 0.2f, 0.f},
     {PartShapeKind::Capsule, 0.055f, 0.17f, {0.f, 0.f, 0.f}, {0.f, -0.14f, 0.f}, "Skin", 4.f}},
    {BoxerBone::LeftForearm, "LeftForearm", BoxerBone::LeftUpperArm, {0.f, -0.28f, 0.f},
     {PartShapeKind::Capsule, 0.05f, 0.15f, {0.f, 0.f, 0.f}, {0.f, -0.125f, 0.f}, "Skin", 2.5f}},
    {BoxerBone::LeftHand, "LeftHand", BoxerBone::LeftForearm, {0.f, -0.25f, 0.f},
     {PartShapeKind::Capsule, 0.08f, 0.04f, {0.f, 0.f, 0.f}, {0.f, -0.07f, 0.f}, "Gloves", 1.25f}},
    {BoxerBone::RightUpperArm, "RightUpperArm", BoxerBone::Chest, {0.21f, 0.2f, 0.f},
     {PartShapeKind::Capsule, 0.055f, 0.17f, {0.f, 0.f, 0.f}, {0.f, -0.14f, 0.f}, "Skin", 4.f}},
    {BoxerBone::RightForearm, "RightForearm", BoxerBone::RightUpperArm, {0.f, -0.28f, 0.f},
     {PartShapeKind::Capsule, 0.05f, 0.15f, {0.f, 0.f, 0.f}, {0.f, -0.125f, 0.f}, "Skin", 2.5f}},
    {BoxerBone::RightHand, "RightHand", BoxerBone::RightForearm, {0.f, -0.25f, 0.f},
     {PartShapeKind::Capsule, 0.08f, 0.04f, {0.f, 0.f, 0.f}, {0.f, -0.07f, 0.f}, "Gloves", 1.25f}},
    {BoxerBone::LeftThigh, "LeftThigh", BoxerBone::Pelvis, {-0.1f, -0.05f, 0.f},
     {PartShapeKind::Capsule, 0.08f, 0.26f, {0.f, 0.f, 0.f}, {0.f, -0.21f, 0.f}, "Shorts", 6.f}},
    {BoxerBone::LeftShin, "LeftShin", BoxerBone::LeftThigh, {0.f, -0.42f, 0.f},
     {PartShapeKind::Capsule, 0.06f, 0.3f, {0.f, 0.f, 0.f}, {0.f, -0.21f, 0.f}, "Skin", 4.f}},
    {BoxerBone::LeftFoot, "LeftFoot", BoxerBone::LeftShin, {0.f, -0.42f, 0.f},
     {PartShapeKind::Box, 0.f, 0.f, {0.1f, 0.08f, 0.24f}, {0.f, -0.04f, 0.06f}, "Shoes", 2.f}},
    {BoxerBone::RightThigh, "RightThigh", BoxerBone::Pelvis, {0.1f, -0.05f, 0.f},
     {PartShapeKind::Capsule, 0.08f, 0.26f, {0.f, 0.f, 0.f}, {0.f, -0.21f, 0.f}, "Shorts", 6.f}},
    {BoxerBone::RightShin, "RightShin", BoxerBone::RightThigh, {0.f, -0.42f, 0.f},
     {PartShapeKind::Capsule, 0.06f, 0.3f, {0.f, 0.f, 0.f}, {0.f, -0.21f, 0.f}, "Skin", 4.f}},
    {BoxerBone::RightFoot, "RightFoot", BoxerBone::RightShin, {0.f, -0.42f, 0.f},
     {PartShapeKind::Box, 0.f, 0.f, {0.1f, 0.08f, 0.24f}, {0.f, -0.04f, 0.06f}, "Shoes", 2.f}},
}};

const BoxerBoneInfo& BoxerBoneInfoOf(BoxerBone bone);
std::string_view BoxerBoneName(BoxerBone bone);
std::optional<BoxerBone> FindBoxerBone(std::string_view name);

// The bones of one built skeleton, by BoxerBone.
struct BoxerSkeleton {
  std::array<Transform*, kBoxerBoneCount> Bones{};
  Transform& Bone(BoxerBone bone) const { return *Bones[static_cast<std::size_t>(bone)]; }
};

// Makes one child object per bone under root (named after the bone, at its rest placement).
BoxerSkeleton BuildBoxerSkeleton(SceneObject& root);

// --- Animation ---------------------------------------------------------------------------------
// Parameters the game sets (by these names).
inline constexpr std::string_view kBoxerForward = "Forward";
inline constexpr std::string_view kBoxerDirection = "Direction";
inline constexpr std::string_view kBoxerLeftHook = "LeftHook";
inline constexpr std::string_view kBoxerRightHook = "RightHook";
inline constexpr std::string_view kBoxerReceiveHit = "ReceiveHit";      // float: 1 while hit
inline constexpr std::string_view kBoxerHitDirection = "HitDirection";  // 0 left, 0.5 front, 1 right
inline constexpr std::string_view kBoxerBackflip = "Backflip";
inline constexpr std::string_view kBoxerFall = "Fall";
inline constexpr std::string_view kBoxerStartMoving = "StartMoving";
inline constexpr std::string_view kBoxerStopMoving = "StopMoving";

// States others play by name (the ragdoll's get-ups) or test for.
inline constexpr std::string_view kBoxerLocomotionState = "Locomotion";
inline constexpr std::string_view kBoxerReceiveHitState = "ReceiveHit";
inline constexpr std::string_view kBoxerBackflipState = "Backflip";
inline constexpr std::string_view kBoxerFallState = "Fall";
inline constexpr std::string_view kBoxerGetUpFromBackState = "GetUpFromBack";
inline constexpr std::string_view kBoxerGetUpFromFrontState = "GetUpFromFront";
inline constexpr std::string_view kBoxerPunchState[2] = {"LeftHook", "RightHook"};
// Layers: 0 the whole body, 1 and 2 the left and right arm (punches over any other motion).
inline constexpr int kBoxerBaseLayer = 0;
inline constexpr int kBoxerLeftArmLayer = 1;
inline constexpr int kBoxerRightArmLayer = 2;

// The clips every boxer plays; a missing one is logged and replaced by a still clip.
inline constexpr std::array<std::string_view, 14> kBoxerClipNames = {
    "Idle", "WalkForward", "WalkBack", "WalkLeft", "WalkRight", "LeftHook", "RightHook",
    "HitFromLeft", "HitFront", "HitFromRight", "Backflip", "Fall", "GetUpFromBack",
    "GetUpFromFront"};

// The controller over a clip library (missing clips logged, see above).
std::shared_ptr<const AnimatorController> BuildBoxerAnimatorController(
    const AnimationClipLibrary& clips, Log& log);

// The clips of assets/animations/ and the controller, loaded once per scene.
struct BoxerAnimationSet {
  AnimationClipLibrary Clips;
  std::shared_ptr<const AnimatorController> Controller;
};
const BoxerAnimationSet& BoxerAnimations(Scene& scene);
std::filesystem::path BoxerAnimationDirectory();

// The animated body: the skeleton under root and an Animator on root playing the boxer set.
struct BoxerBody {
  Animator* BodyAnimator = nullptr;
  BoxerSkeleton Skeleton;
};
BoxerBody BuildAnimatedBoxerBody(SceneObject& root);

// --- The whole body -----------------------------------------------------------------------------
// Under the boxer's root: "Body" (the mover's capsule, the Animator and the skeleton: the root
// that moves) and "Puppet" (PuppetController, BalanceBehaviour and RagdollLayerSetup, with one
// part object per bone: a RigidBody with the part's mass, its capsule or box, a PuppetBodyPart
// and a joint to its parent part, limits wide enough for every clip). Prop slots sit at the grip
// of each hand ("LeftHandSlot", "RightHandSlot") and on top of the head ("HeadSlot"). A
// RagdollBehaviour on the root holds it all (its MovementController is left to the movement).
struct BoxerBodySettings {
  int CharacterLayer = 8;                         // the mover: "Player" (8) or "Enemy" (7)
  int RagdollLayer = LayerTable::kPlayerRagdoll;  // the puppet: 10 or 11
  float UnpinImpulse = 25.f;                      // a blow harder than this knocks the boxer down
};

struct BoxerRig {
  SceneObject* Body = nullptr;
  Animator* BodyAnimator = nullptr;
  CharacterMover* Mover = nullptr;
  BoxerSkeleton Skeleton;
  PuppetController* Puppet = nullptr;
  BalanceBehaviour* Balance = nullptr;
  RagdollLayerSetup* Layers = nullptr;
  std::array<PuppetBodyPart*, kBoxerBoneCount> Parts{};
  PropSlot* LeftHandSlot = nullptr;
  PropSlot* RightHandSlot = nullptr;
  PropSlot* HeadSlot = nullptr;
  RagdollBehaviour* Ragdoll = nullptr;

  PuppetBodyPart& Part(BoxerBone bone) const { return *Parts[static_cast<std::size_t>(bone)]; }
};

// The height the hand slots hold a prop at, in the hand's frame, and the top of the head.
inline constexpr glm::vec3 kBoxerGripPoint{0.f, -0.07f, 0.f};
inline constexpr glm::vec3 kBoxerCrownPoint{0.f, 0.28f, 0.f};

BoxerRig BuildBoxerBody(SceneObject& boxerRoot, const BoxerBodySettings& settings = {});

}  // namespace sj
