// AdvancedContentSizeFitter: a content size fitter with limits: the rectangle grows and shrinks
// with its content like the plain fitter, but never below MinSize nor beyond MaxSize (a speech
// bubble that wraps its text until it is as wide as the screen allows).
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/ui_layout.h"

namespace sj {

class AdvancedContentSizeFitter : public ContentSizeFitter {
 public:
  glm::vec2 m_minSize{0.f, 0.f};
  glm::vec2 m_maxSize{250.f, 250.f};

  // Width into m_minSize.x..m_maxSize.x, height into m_minSize.y..m_maxSize.y; a maximum below
  // its minimum gives the minimum.
  glm::vec2 ConstrainSize(const glm::vec2& fitted) const override;
};

}  // namespace sj
