// PushableEnvironmentBehaviour: a prop of the arena that a glove can send flying. At rest it sits
// on its pushable layer; struck, and while it flies fast, it is on the environment layer, so a
// flying crate hits what solid scenery hits. Sits on the prop's body.
#pragma once

#include "platform/core/component.h"
#include "platform/core/layers.h"

namespace sj {

class RigidBody;

// Rules:
// - A contact with an object on one of glovesLayerMask's layers puts the prop on
//   environmentLayer.
// - Every frame: on environmentLayer and slower than REST_SPEED it goes to pushableLayer; on any
//   other layer and faster than FLYING_SPEED it goes to environmentLayer.
class PushableEnvironmentBehaviour : public Component {
 public:
  static constexpr float REST_SPEED = 0.5f;
  static constexpr float FLYING_SPEED = 4.5f;

  // Set on the component.
  LayerMask glovesLayerMask = 0;
  int environmentLayer = 0;
  int pushableLayer = 0;

  void OnCreated() override;
  void OnFrame() override;
  void OnContact(const ContactEvent& contact) override;

 private:
  RigidBody* thisBody = nullptr;  // on this object, lives with it
};

}  // namespace sj
