// Multicast events: handlers run in subscription order; subscribing or unsubscribing while the
// event is being raised is safe (new handlers wait for the next raise, removed ones stop at once).
// A component that listens to another object's event keeps a Subscription, which lets go by
// itself and never touches an event that is already gone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sj {

// Identifies one subscription of one event; zero is "none".
using EventToken = std::uint64_t;

namespace detail {

// The part of an event's handler list a Subscription reaches, whatever the event's arguments.
class EventHandlerList {
 public:
  virtual void Remove(EventToken token) = 0;
  virtual bool Contains(EventToken token) const = 0;

 protected:
  ~EventHandlerList() = default;
};

}  // namespace detail

// Rules of a subscription:
// - It is made by Event::SubscribeScoped and is the only owner of its handler: destroying,
//   resetting or assigning over it unsubscribes (at once, also in the middle of a raise).
// - It holds the event's handler list weakly: once the event is destroyed the subscription is
//   empty, and resetting it touches nothing. The event frees its handlers when it dies.
// - Move only; an empty (default or moved-from) subscription tests false.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept
      : list(std::move(other.list)), token(std::exchange(other.token, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    list = std::move(other.list);
    token = std::exchange(other.token, 0);
    return *this;
  }
  ~Subscription() { Reset(); }

  // Unsubscribes (when the event still exists) and leaves this empty.
  void Reset() {
    if (auto handlers = list.lock()) handlers->Remove(token);
    list.reset();
    token = 0;
  }
  // True while the handler is subscribed: the event exists and has not cleared it.
  explicit operator bool() const {
    const auto handlers = list.lock();
    return handlers && handlers->Contains(token);
  }

 private:
  template <class... Args>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventHandlerList> handlers, EventToken id)
      : list(std::move(handlers)), token(id) {}

  std::weak_ptr<detail::EventHandlerList> list;
  EventToken token = 0;
};

// The handler list lives in a small shared block, made on the first subscription, so that
// Subscriptions can outlive the event; an event nobody listens to allocates nothing.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // For handlers that live as long as the event (its owner's own, or a test's); anything that
  // can be destroyed or disabled first takes SubscribeScoped.
  EventToken Subscribe(Handler handler) { return Handlers().Add(std::move(handler)); }

  // The handler stays subscribed as long as the returned subscription.
  [[nodiscard]] Subscription SubscribeScoped(Handler handler) {
    const EventToken token = Subscribe(std::move(handler));
    return Subscription(list, token);
  }

  // Removes one subscription; an unknown or zero token does nothing.
  void Unsubscribe(EventToken token) {
    if (list) list->Remove(token);
  }

  // Replaces every handler with this one (an assignment rather than an addition).
  EventToken Set(Handler handler) {
    Clear();
    return Subscribe(std::move(handler));
  }

  void Clear() {
    if (list) list->Clear();
  }

  void Raise(Args... args) {
    if (!list) return;
    HandlerList& handlers = *list;
    ++handlers.raiseDepth;
    const std::size_t count = handlers.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers.entries[i].token != 0) handlers.entries[i].handler(args...);
    }
    // The common raise changes nothing and ends here, so the loop stays small enough to inline.
    if (--handlers.raiseDepth == 0 && handlers.dirty) handlers.Settle();
  }
  void operator()(Args... args) { Raise(args...); }

  std::size_t HandlerCount() const { return list ? list->Count() : 0; }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };

  // Entries added during a raise wait in `pending`; removed ones are zeroed. Either marks the
  // list dirty, and it is settled once no raise walks it.
  class HandlerList final : public detail::EventHandlerList {
   public:
    EventToken Add(Handler handler) {
      Entry entry{++lastToken, std::move(handler)};
      if (raiseDepth == 0) {
        entries.push_back(std::move(entry));
      } else {
        pending.push_back(std::move(entry));
        dirty = true;
      }
      return lastToken;
    }
    void Remove(EventToken token) override {
      if (Entry* entry = Find(token)) {
        entry->token = 0;
        dirty = true;
        if (raiseDepth == 0) Settle();
      }
    }
    bool Contains(EventToken token) const override {
      const auto named = [token](const Entry& e) { return e.token == token; };
      return token != 0 && (std::any_of(entries.begin(), entries.end(), named) ||
                            std::any_of(pending.begin(), pending.end(), named));
    }
    void Clear() {
      for (auto& entry : entries) entry.token = 0;
      for (auto& entry : pending) entry.token = 0;
      dirty = true;
      if (raiseDepth == 0) Settle();
    }
    void Settle() {
      for (auto& entry : pending) entries.push_back(std::move(entry));
      pending.clear();
      std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
      dirty = false;
    }
    std::size_t Count() const {
      const auto live = [](const Entry& e) { return e.token != 0; };
      return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), live) +
                                      std::count_if(pending.begin(), pending.end(), live));
    }

    std::vector<Entry> entries;
    int raiseDepth = 0;
    bool dirty = false;

   private:
    Entry* Find(EventToken token) {
      if (token == 0) return nullptr;
      for (auto* from : {&entries, &pending})
        for (auto& entry : *from)
          if (entry.token == token) return &entry;
      return nullptr;
    }

    std::vector<Entry> pending;
    EventToken lastToken = 0;
  };

  HandlerList& Handlers() {
    if (!list) list = std::make_shared<HandlerList>();
    return *list;
  }

  std::shared_ptr<HandlerList> list;
};

}  // namespace sj
