// Multicast events: order, changes while raising, replace-all, and scoped subscriptions that
// let go by themselves and outlive their event safely.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

// --- Scoped subscriptions ---------------------------------------------------------------------

// The handler holds a share of `life`, so the test sees when the event lets the handler go.
struct Watched {
  std::shared_ptr<int> life = std::make_shared<int>(0);
  std::weak_ptr<int> watch = life;
  int calls = 0;
  Event<>::Handler Handler() {
    return [this, share = std::exchange(life, nullptr)] { ++calls; };
  }
};

TEST(SubscriptionTest, LetsGoWhenDestroyedResetOrAssignedOver) {
  Event<> event;
  Watched a, b, c;
  {
    Subscription scoped = event.SubscribeScoped(a.Handler());
    EXPECT_TRUE(scoped);
  }
  EXPECT_TRUE(a.watch.expired()) << "destroyed: the handler is freed, not only skipped";

  Subscription held = event.SubscribeScoped(b.Handler());
  held = event.SubscribeScoped(c.Handler());
  EXPECT_TRUE(b.watch.expired()) << "assigned over";
  event.Raise();
  EXPECT_EQ(b.calls, 0);
  EXPECT_EQ(c.calls, 1);

  held.Reset();
  EXPECT_FALSE(held);
  EXPECT_TRUE(c.watch.expired());
  EXPECT_EQ(event.HandlerCount(), 0u);
  held.Reset();  // twice is harmless
}

TEST(SubscriptionTest, MovingKeepsOneOwnerOfTheHandler) {
  Event<int> event;
  int sum = 0;
  std::optional<Subscription> first(event.SubscribeScoped([&](int v) { sum += v; }));
  Subscription second(std::move(*first));
  EXPECT_FALSE(*first);
  first.reset();  // the moved-from one unsubscribes nothing
  event.Raise(2);
  EXPECT_EQ(sum, 2);

  Subscription third;
  third = std::move(second);
  Subscription& alias = third;
  third = std::move(alias);  // self-assignment keeps it
  event.Raise(3);
  EXPECT_EQ(sum, 5);
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(SubscriptionTest, OutlivesItsEvent) {
  Watched w;
  Subscription kept;
  Subscription other;
  {
    Event<> event;
    kept = event.SubscribeScoped(w.Handler());
    other = event.SubscribeScoped([] {});
  }
  EXPECT_TRUE(w.watch.expired()) << "the dead event freed its handlers";
  EXPECT_FALSE(kept);
  // Reset, move and destruction after the event is gone touch nothing.
  kept.Reset();
  Subscription moved(std::move(other));
  moved = Subscription();
}

TEST(SubscriptionTest, ChangesWhileRaisingAreSafe) {
  Event<> event;
  std::vector<int> seen;
  Subscription self, later, added;
  self = event.SubscribeScoped([&] {
    seen.push_back(1);
    self.Reset();   // its own: it finishes this call and never runs again
    later.Reset();  // a later one stops at once
    added = event.SubscribeScoped([&] { seen.push_back(3); });  // waits for the next raise
  });
  later = event.SubscribeScoped([&] { seen.push_back(2); });
  event.Raise();
  EXPECT_EQ(seen, std::vector<int>{1});
  event.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(SubscriptionTest, ClearedEventLeavesItEmpty) {
  Event<> event;
  Subscription s = event.SubscribeScoped([] {});
  const EventToken other = event.Subscribe([] {});
  event.Clear();
  EXPECT_FALSE(s);
  const EventToken next = event.Subscribe([] {});
  EXPECT_NE(next, other) << "tokens are never reused, so a stale one cannot hit a new handler";
  s.Reset();
  EXPECT_EQ(event.HandlerCount(), 1u);
}

}  // namespace
}  // namespace sj
