// The provider role: a component that hands out the next piece of data (a template) through its
// selector. Provider is the base that SceneObjectProvider and LevelProvider bind; it owns its
// selector and passes itself to it on Initialize().
#pragma once

#include <memory>

#include "platform/core/component.h"

namespace sj {

template <class TData>
class IProvider {
 public:
  virtual ~IProvider() = default;
  virtual TData Provide() = 0;
  virtual void ResetState() = 0;
};

template <class TSelf, class TSelector, class TProviderData, class TSelectorData = TProviderData>
class Provider : public Component, public IProvider<TProviderData> {
 public:
  virtual void Initialize() {
    if (selector) selector->Initialize(static_cast<TSelf&>(*this));
  }
  // Nothing (a default value) before the provider has a selector.
  TProviderData Provide() override {
    if (!selector) return TProviderData{};
    return static_cast<TProviderData>(selector->Select());
  }
  void ResetState() override {
    if (selector) selector->Reset();
  }

 protected:
  std::unique_ptr<TSelector> selector;
};

}  // namespace sj
