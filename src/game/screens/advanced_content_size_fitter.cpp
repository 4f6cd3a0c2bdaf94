/*
 * Clamps each axis on its own with the minimum applied last: minimum 300 and maximum 250 give 300.
 */
#include "game/screens/advanced_content_size_fitter.h"

#include <algorithm>

namespace sj {

glm::vec2 AdvancedContentSizeFitter::ConstrainSize(const glm::vec2& fitted) const {
  glm::vec2 size = fitted;
  for (int axis = 0; axis < 2; ++axis)
    size[axis] = std::max(std::min(size[axis], m_maxSize[axis]), m_minSize[axis]);
  return size;
}

}  // namespace sj
