// One key of the preference store bound to a typed value with a default: StoredInt, StoredFloat
// and StoredString. Small values copied freely; the level difficulty keeps the running win rate
// in one, and any manager with a single stored number can do the same.
#pragma once

#include <string>
#include <utility>

#include "platform/core/prefs.h"

namespace sj {

// Rules: a read gives the stored value while the key holds one of this type, otherwise the
// default (reading never creates the key). A write goes straight to the store, nothing is
// cached, so after one write the stored value wins even when it equals the default. The store
// must outlive the wrapper.
template <class T>
class StoredValue {
 public:
  StoredValue(PreferenceStore& store, std::string keyName, T defaultValue)
      : store(&store), keyName(std::move(keyName)), defaultValue(std::move(defaultValue)) {}

  T Value() const;
  void SetValue(const T& value);
  operator T() const { return Value(); }

  const std::string& KeyName() const { return keyName; }
  const T& DefaultValue() const { return defaultValue; }

 private:
  PreferenceStore* store;
  std::string keyName;
  T defaultValue;
};

using StoredInt = StoredValue<int>;
using StoredFloat = StoredValue<float>;
using StoredString = StoredValue<std::string>;

template <>
inline int StoredValue<int>::Value() const {
  return store->GetInt(keyName, defaultValue);
}
template <>
inline void StoredValue<int>::SetValue(const int& value) {
  store->SetInt(keyName, value);
}

template <>
inline float StoredValue<float>::Value() const {
  return store->GetFloat(keyName, defaultValue);
}
template <>
inline void StoredValue<float>::SetValue(const float& value) {
  store->SetFloat(keyName, value);
}

template <>
inline std::string StoredValue<std::string>::Value() const {
  return store->GetString(keyName, defaultValue);
}
template <>
inline void StoredValue<std::string>::SetValue(const std::string& value) {
  store->SetString(keyName, value);
}

}  // namespace sj
