// Multicast events: order, changes while raising, replace-all.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/event.h"

namespace sj {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrder) {
  Event<int> event;
  std::vector<int> seen;
  event.Subscribe([&](int v) { seen.push_back(v * 10 + 1); });
  event.Subscribe([&](int v) { seen.push_back(v * 10 + 2); });
  event.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{31, 32}));
}

TEST(EventTest, ChangesWhileRaisingAreSafe) {
  Event<> event;
  std::vector<int> seen;
  EventToken second = 0;
  event.Subscribe([&] {
    seen.push_back(1);
    event.Unsubscribe(second);  // removed handlers stop at once
    event.Subscribe([&] { seen.push_back(3); });  // added ones wait for the next raise
  });
  second = event.Subscribe([&] { seen.push_back(2); });
  event.Raise();
  EXPECT_EQ(seen, std::vector<int>{1});
  seen.clear();
  event.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));  // the second raise's addition waits again
}

TEST(EventTest, SetReplacesAllAndEmptyRaiseIsFine) {
  Event<> event;
  event.Raise();
  int calls = 0;
  event.Subscribe([&] { calls += 100; });
  event.Set([&] { calls += 1; });
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.HandlerCount(), 1u);
  event.Unsubscribe(0);
  event.Unsubscribe(12345);
  EXPECT_EQ(event.HandlerCount(), 1u);
}

}  // namespace
}  // namespace sj
