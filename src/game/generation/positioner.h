// The positioner role: places a newly generated object relative to the one before it and
// gives its new position. PositionerAdapter wraps a positioner so that it can be set up as data
// beside the generator that uses it.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace sj {

template <class TData, class TGenerator>
class IPositioner {
 public:
  virtual ~IPositioner() = default;
  virtual glm::vec3 Place(TData& data) = 0;
  virtual void Initialize(TGenerator& generator) = 0;
};

template <class TPositioner, class TData, class TGenerator>
class PositionerAdapter : public IPositioner<TData, TGenerator> {
 public:
  std::unique_ptr<TPositioner> Positioner;

  glm::vec3 Place(TData& data) override {
    return Positioner ? Positioner->Place(data) : glm::vec3(0.f);
  }
  void Initialize(TGenerator& generator) override {
    if (Positioner) Positioner->Initialize(generator);
  }
};

}  // namespace sj
