// A multicast list of handlers. A handler is known by a key (its owner and an operation id),
// so that unsubscribing removes one occurrence of an equal handler.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

struct HandlerKey {
    const void* owner = nullptr;
    std::uintptr_t operation = 0;
    constexpr bool operator==(const HandlerKey&) const = default;
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the live object they were added to; a copy starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    void subscribe(HandlerKey key, Fn fn) { handlers_.push_back({key, std::move(fn)}); }
    // Anonymous handler; answers the key that removes it again.
    HandlerKey add(Fn fn) {
        HandlerKey key{this, ++nextId_};
        subscribe(key, std::move(fn));
        return key;
    }
    void unsubscribe(HandlerKey key) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->key == key) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    // Handlers may subscribe or unsubscribe while the event is being raised; the raise calls the
    // handlers that were subscribed when it began.
    void raise(Args... args) const {
        if (handlers_.empty()) return;
        auto copy = handlers_;
        for (auto& h : copy) h.fn(args...);
    }

private:
    struct Entry {
        HandlerKey key;
        Fn fn;
    };
    std::vector<Entry> handlers_;
    std::uintptr_t nextId_ = 0;
};

}  // namespace eng
