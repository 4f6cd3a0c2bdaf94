// Multicast events: handlers run in subscription order; subscribing or unsubscribing while the
// event is being raised is safe (new handlers wait for the next raise, removed ones stop at once).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sj {

// Identifies one subscription; zero is "none".
using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler) {
    EventToken token = ++lastToken;
    Entry entry{token, std::move(handler)};
    if (raiseDepth > 0)
      pending.push_back(std::move(entry));
    else
      entries.push_back(std::move(entry));
    return token;
  }

  // Removes one subscription; an unknown or zero token does nothing.
  void Unsubscribe(EventToken token) {
    if (token == 0) return;
    for (auto* list : {&entries, &pending}) {
      for (auto& entry : *list) {
        if (entry.token != token) continue;
        entry.token = 0;
        dirty = true;
        Compact();
        return;
      }
    }
  }

  // Replaces every handler with this one (an assignment rather than an addition).
  EventToken Set(Handler handler) {
    Clear();
    return Subscribe(std::move(handler));
  }

  void Clear() {
    for (auto& entry : entries) entry.token = 0;
    for (auto& entry : pending) entry.token = 0;
    dirty = true;
    Compact();
  }

  void Raise(Args... args) {
    ++raiseDepth;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries[i].token != 0) entries[i].handler(args...);
    }
    --raiseDepth;
    if (raiseDepth == 0) {
      for (auto& entry : pending) entries.push_back(std::move(entry));
      pending.clear();
      Compact();
    }
  }
  void operator()(Args... args) { Raise(args...); }

  std::size_t HandlerCount() const {
    std::size_t count = 0;
    for (const auto& e : entries) count += e.token != 0;
    for (const auto& e : pending) count += e.token != 0;
    return count;
  }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };

  void Compact() {
    if (raiseDepth > 0 || !dirty) return;
    std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
    std::erase_if(pending, [](const Entry& e) { return e.token == 0; });
    dirty = false;
  }

  std::vector<Entry> entries;
  std::vector<Entry> pending;
  bool dirty = false;
  int raiseDepth = 0;
  EventToken lastToken = 0;
};

}  // namespace sj
