// Paints a scene object in a given colour: the main colour ("_BaseColor") of its renderer's own
// material. It listens to the image-to-objects generator, so each object wears its pixel's colour.
#pragma once

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace sj {

class SceneObject;

// Rules: the object's own renderer is painted, or else the first one among its children; the
// renderer gets its own copy of the material, so objects sharing a material keep theirs. An
// object with no renderer is left as it is. Bytes 0..255 become 0..1.
class MaterialColorizer : public Component {
 public:
  void Colorize(Color32 color, SceneObject& object);
};

}  // namespace sj
