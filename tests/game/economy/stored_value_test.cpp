/*
 * Runs the same checks on a stored value holding an int, a float and a string, over an in-memory
 * preference store. Each wrapper ties a key to a default and goes to the store on every read, so
 * tests change the key through one wrapper, or directly in the store, and look through another. A
 * final plain test covers a key that holds a different type from the one asked for.
 */
#include "game/economy/stored_value.h"

#include <gtest/gtest.h>

#include <string>

namespace sj {
namespace {

// Left undefined on purpose: adding a type to StoredTypes without a specialization here fails to
// compile instead of testing made-up values.
template <class T>
struct Values;
template <>
struct Values<int> {
  static int Default() { return 3; }
  static int Other() { return -8; }
};
template <>
struct Values<float> {
  static float Default() { return 0.5f; }
  static float Other() { return 2.25f; }
};
template <>
struct Values<std::string> {
  static std::string Default() { return "default"; }
  static std::string Other() { return ""; }
};

template <class T>
class StoredValueTest : public testing::Test {
 protected:
  StoredValueTest() { log.SetStderr(false); }
  // Declared before the store, whose initializer needs it.
  Log log;
  std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory(log);
};

using StoredTypes = testing::Types<int, float, std::string>;
TYPED_TEST_SUITE(StoredValueTest, StoredTypes);

TYPED_TEST(StoredValueTest, AnAbsentKeyGivesTheDefaultWithoutCreatingIt) {
  StoredValue<TypeParam> stored(*this->store, "Key", Values<TypeParam>::Default());
  EXPECT_EQ(stored.Value(), Values<TypeParam>::Default());
  // Goes through the implicit conversion, which must give the same result as Value().
  const TypeParam plain = stored;
  EXPECT_EQ(plain, Values<TypeParam>::Default());
  // Checked after both reads, so neither of them may have written the default back.
  EXPECT_FALSE(this->store->HasKey("Key"));
}

TYPED_TEST(StoredValueTest, AfterOneWriteTheStoredValueWinsEvenWhenItEqualsTheDefault) {
  StoredValue<TypeParam> stored(*this->store, "Key", Values<TypeParam>::Default());
  stored.SetValue(Values<TypeParam>::Default());
  EXPECT_TRUE(this->store->HasKey("Key"));
  // A wrapper with a different default tells the two sources apart: reading the first default here
  // proves that it came from the store.
  StoredValue<TypeParam> otherDefault(*this->store, "Key", Values<TypeParam>::Other());
  EXPECT_EQ(otherDefault.Value(), Values<TypeParam>::Default());
}

TYPED_TEST(StoredValueTest, CopiesShareTheKeyAndNothingIsCached) {
  StoredValue<TypeParam> stored(*this->store, "Key", Values<TypeParam>::Default());
  StoredValue<TypeParam> copy = stored;
  copy.SetValue(Values<TypeParam>::Other());
  EXPECT_EQ(stored.Value(), Values<TypeParam>::Other());
  // Deleting the key behind both wrappers makes the copy fall back to its default, which a cached
  // value would prevent.
  this->store->DeleteKey("Key");
  EXPECT_EQ(copy.Value(), Values<TypeParam>::Default());
}

TEST(StoredValueTypesTest, AKeyHoldingAnotherTypeReadsAsTheDefault) {
  Log log;
  auto store = PreferenceStore::OpenInMemory(log);
  store->SetString("WinRateTrail", "not a number");
  StoredFloat winRate(*store, "WinRateTrail", 0.5f);
  EXPECT_EQ(winRate.Value(), 0.5f);
  EXPECT_EQ(winRate.KeyName(), "WinRateTrail");
}

}  // namespace
}  // namespace sj
