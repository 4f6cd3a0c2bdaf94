// The selector role: chooses the next piece of data (a template) for its provider. Selector is
// the plain base; DataAssetSelector and SelectorAdapter are the data-asset forms, which keep no
// state of their own to reset.
#pragma once

#include <memory>
#include <stdexcept>

namespace sj {

template <class TProvider, class TData>
class ISelector {
 public:
  virtual ~ISelector() = default;
  virtual TData Select() = 0;
  virtual void Reset() = 0;
  virtual void Initialize(TProvider& provider) = 0;
};

// The provider owns its selector, so the selector's pointer back never outlives it.
template <class TProvider, class TProviderData, class TData = TProviderData>
class Selector : public ISelector<TProvider, TData> {
 public:
  void Initialize(TProvider& value) override { provider = &value; }

 protected:
  TProvider* provider = nullptr;
};

// Rules: Reset() is not supported and throws std::logic_error; nothing in the game calls it.
template <class TProvider, class TProviderData, class TData = TProviderData>
class DataAssetSelector : public ISelector<TProvider, TData> {
 public:
  void Initialize(TProvider& value) override { provider = &value; }
  void Reset() override {
    throw std::logic_error("DataAssetSelector: Reset is not supported, its state cannot restart");
  }

 protected:
  TProvider* provider = nullptr;
};

// Rules: Reset() is not supported and throws std::logic_error; nothing in the game calls it.
template <class TSelector, class TProvider, class TProviderData, class TData = TProviderData>
class SelectorAdapter : public ISelector<TProvider, TData> {
 public:
  // The wrapped selector.
  std::unique_ptr<TSelector> Selector;

  TData Select() override { return Selector ? Selector->Select() : TData{}; }
  void Initialize(TProvider& provider) override {
    if (Selector) Selector->Initialize(provider);
  }
  void Reset() override {
    throw std::logic_error("SelectorAdapter: Reset is not supported, its state cannot restart");
  }
};

}  // namespace sj
