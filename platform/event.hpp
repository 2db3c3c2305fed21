#pragma once
// Handler lists for clicks, value changes and the game's own events.
//
// Two kinds of listener, as the original engine had: persistent ones, set up
// by a layout, and run-time ones added by controllers. RemoveAllListeners()
// drops only the run-time ones, so "replace" (RemoveAllListeners + AddListener)
// never loses what the layout wired.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

using ListenerId = uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy keeps the persistent listeners only: run-time listeners belong
    // to the controller that added them, not to a cloned node.
    Event(const Event& other) : persistent_(other.persistent_) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            persistent_ = other.persistent_;
            runtime_.clear();
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId AddListener(Handler h) { return Add(runtime_, std::move(h)); }
    ListenerId AddPersistentListener(Handler h) { return Add(persistent_, std::move(h)); }
    // Removes one listener of either kind; false when it is not there.
    bool RemoveListener(ListenerId id) { return Remove(runtime_, id) || Remove(persistent_, id); }
    void RemoveAllListeners() { runtime_.clear(); }
    // Drops the run-time listeners and adds `h` as the only one.
    ListenerId Replace(Handler h) {
        RemoveAllListeners();
        return AddListener(std::move(h));
    }
    size_t ListenerCount() const { return persistent_.size() + runtime_.size(); }
    size_t RuntimeListenerCount() const { return runtime_.size(); }

    // Persistent listeners first, then run-time ones, in the order added.
    // Works on a snapshot: a handler may change the list or destroy the
    // object that owns this event without upsetting the call.
    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        std::vector<std::shared_ptr<const Handler>> calls;
        calls.reserve(persistent_.size() + runtime_.size());
        for (const auto& e : persistent_) calls.push_back(e.fn);
        for (const auto& e : runtime_) calls.push_back(e.fn);
        for (const auto& fn : calls) (*fn)(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<const Handler> fn;
    };
    ListenerId Add(std::vector<Entry>& list, Handler h) {
        const ListenerId id = ++lastId_;
        list.push_back({id, std::make_shared<const Handler>(std::move(h))});
        return id;
    }
    static bool Remove(std::vector<Entry>& list, ListenerId id) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }
    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    // Ids name listeners of this event only, so each event counts its own.
    ListenerId lastId_ = 0;
};

}  // namespace Platform
