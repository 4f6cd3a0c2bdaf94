// Starting tweens: moves, scales, rotations and punches of a transform, float, integer, vector
// and colour values through a getter and a setter, fades, delayed calls and sequences; and
// killing or completing every tween of a target. Game code and screens start their tweens here.
#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Every function here returns a handle, so no caller can use one without these.
#include "platform/animation/sequence.h"
#include "platform/animation/tween.h"

namespace sj {

class Component;
class Scene;
class SceneObject;
class Transform;

// Transform tweens are bound to the transform's scene object; the start value is taken when the
// tween starts (after its delay), so a delayed or sequenced tween starts from where it is then.

Tween TweenMove(Transform& transform, const glm::vec3& to, float duration);
Tween TweenMoveX(Transform& transform, float to, float duration);
Tween TweenMoveY(Transform& transform, float to, float duration);
Tween TweenMoveZ(Transform& transform, float to, float duration);
Tween TweenMoveLocal(Transform& transform, const glm::vec3& to, float duration);
Tween TweenMoveLocalX(Transform& transform, float to, float duration);
Tween TweenMoveLocalY(Transform& transform, float to, float duration);
Tween TweenMoveLocalZ(Transform& transform, float to, float duration);
// Local scale.
Tween TweenScale(Transform& transform, const glm::vec3& to, float duration);
Tween TweenScale(Transform& transform, float uniform, float duration);
// Shortest-path turns to a world or local rotation.
Tween TweenRotate(Transform& transform, const glm::quat& to, float duration);
Tween TweenRotateLocal(Transform& transform, const glm::quat& to, float duration);

// Punches swing the local value out by `punch` and back, `vibrato` times per second of the
// duration with shrinking swings, and end exactly where they started. Elasticity 1 swings as far
// past the start as toward the punch; 0 only between the start and the punch.
Tween TweenPunchScale(Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.f);
Tween TweenPunchPosition(Transform& transform, const glm::vec3& punch, float duration,
                         int vibrato = 10, float elasticity = 1.f);
// Punch of the local rotation by Euler angles in degrees.
Tween TweenPunchRotation(Transform& transform, const glm::vec3& punchDegrees, float duration,
                         int vibrato = 10, float elasticity = 1.f);

// Values through a getter and a setter. The target (a component or scene object) owns the
// tween's life; the Scene& forms make unbound tweens.
using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using IntGetter = std::function<int()>;
using IntSetter = std::function<void(int)>;
using ColorGetter = std::function<glm::vec4()>;
using ColorSetter = std::function<void(const glm::vec4&)>;
using Vector3Getter = std::function<glm::vec3()>;
using Vector3Setter = std::function<void(const glm::vec3&)>;

Tween TweenFloat(Component& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenFloat(SceneObject& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenFloat(Scene& scene, FloatGetter get, FloatSetter set, float to, float duration);
// Integer values are rounded to the nearest whole number at every step (a rolling counter).
Tween TweenInt(Component& target, IntGetter get, IntSetter set, int to, float duration);
Tween TweenInt(SceneObject& target, IntGetter get, IntSetter set, int to, float duration);
Tween TweenInt(Scene& scene, IntGetter get, IntSetter set, int to, float duration);
Tween TweenVector3(Component& target, Vector3Getter get, Vector3Setter set, const glm::vec3& to,
                   float duration);
// RGBA colours, channel by channel.
Tween TweenColor(Component& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float duration);
Tween TweenColor(SceneObject& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float duration);
// Fades: an opacity (canvas group, image, text) through its getter and setter.
Tween TweenAlpha(Component& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenAlpha(SceneObject& target, FloatGetter get, FloatSetter set, float to, float duration);

// Runs `callback` after `seconds`; bound to the owner, so it never calls into a destroyed one.
Tween DelayedCall(Component& owner, float seconds, std::function<void()> callback);
Tween DelayedCall(Scene& scene, float seconds, std::function<void()> callback);

Sequence CreateSequence(Component& owner);
Sequence CreateSequence(SceneObject& owner);
Sequence CreateSequence(Scene& scene);

// Kill or complete every tween bound to the target; a Transform stands for its scene object.
int KillTweens(Component& target, bool complete = false);
int KillTweens(SceneObject& target, bool complete = false);
int KillTweens(Transform& target, bool complete = false);
int CompleteTweens(Component& target);
int CompleteTweens(SceneObject& target);
int CompleteTweens(Transform& target);

}  // namespace sj
