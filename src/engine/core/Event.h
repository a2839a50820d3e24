// A multicast list of handlers. A handler is known by a key (its owner and an operation id),
// so that unsubscribing removes one occurrence of an equal handler; or it is held by a
// Subscription, which removes it when the subscription goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

struct HandlerKey {
    const void* owner = nullptr;
    std::uintptr_t operation = 0;
    constexpr bool operator==(const HandlerKey&) const = default;
};

// One handler added with Event::listen. Destroying or resetting it removes the handler, so a
// handler that captures its owner cannot outlive it: make the subscription a member of the
// owner (or use Component::listenWhileShown). It is safe whichever of the event and the
// subscription goes first. A copy starts empty: the handler belongs to the original.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            list_ = std::move(other.list_);
            remove_ = other.remove_;
            id_ = other.id_;
            other.list_.reset();
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Removes the handler now (if the event is still there); the subscription is then empty.
    void reset() {
        if (auto list = list_.lock()) remove_(list.get(), id_);
        list_.reset();
    }
    // Whether a handler is held and its event still exists.
    bool active() const { return !list_.expired(); }

private:
    template <class... Args>
    friend class Event;
    using Remove = void (*)(void* list, std::uintptr_t id);
    Subscription(std::weak_ptr<void> list, Remove remove, std::uintptr_t id)
        : list_(std::move(list)), remove_(remove), id_(id) {}

    std::weak_ptr<void> list_;
    Remove remove_ = nullptr;
    std::uintptr_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    // Handlers belong to the live object they were added to; a copy starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    void subscribe(HandlerKey key, Fn fn) { list().entries.push_back({key, std::move(fn)}); }
    // Anonymous handler; answers the key that removes it again.
    HandlerKey add(Fn fn) {
        HandlerKey key{this, ++list().nextId};
        subscribe(key, std::move(fn));
        return key;
    }
    // A handler held by the answer: it is removed when the subscription goes or is reset.
    [[nodiscard]] Subscription listen(Fn fn) {
        List& l = list();
        const std::uintptr_t id = ++l.nextId;
        l.entries.push_back({HandlerKey{&l, id}, std::move(fn)});
        return Subscription(std::weak_ptr<void>(list_), &List::removeListener, id);
    }
    void unsubscribe(HandlerKey key) {
        if (list_) list_->remove(key);
    }
    void clear() {
        if (list_) list_->entries.clear();
    }
    std::size_t size() const { return list_ ? list_->entries.size() : 0; }
    bool empty() const { return size() == 0; }

    // Handlers may subscribe or unsubscribe while the event is being raised; the raise calls the
    // handlers that were subscribed when it began.
    void raise(Args... args) const {
        if (!list_ || list_->entries.empty()) return;
        auto copy = list_->entries;
        for (auto& h : copy) h.fn(args...);
    }

private:
    struct Entry {
        HandlerKey key;
        Fn fn;
    };
    // Kept apart from the event so that a Subscription can tell whether it still exists.
    struct List {
        std::vector<Entry> entries;
        std::uintptr_t nextId = 0;

        void remove(HandlerKey key) {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->key == key) {
                    entries.erase(it);
                    return;
                }
        }
        static void removeListener(void* list, std::uintptr_t id) {
            auto* l = static_cast<List*>(list);
            l->remove(HandlerKey{l, id});
        }
    };
    List& list() {
        if (!list_) list_ = std::make_shared<List>();
        return *list_;
    }

    std::shared_ptr<List> list_;
};

}  // namespace eng
