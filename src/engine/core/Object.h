// Identity of engine objects, and Ref<T>: a handle that reads empty once its target is destroyed.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

struct Handle {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object;

// Every live GameObject and Component has a slot here. A slot's generation changes when its
// object dies, so stale handles never reach a reused slot.
class ObjectRegistry {
public:
    static Handle add(Object* object);
    static void remove(Handle handle);
    static Object* find(Handle handle);
    static std::size_t liveCount();
};

// Base of everything a Ref can point at. Copying an Object gives the copy a new identity.
class Object {
public:
    Object() : handle_(ObjectRegistry::add(this)) {}
    Object(const Object&) : handle_(ObjectRegistry::add(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { ObjectRegistry::remove(handle_); }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

// Maps the objects of a template to their copies, so that references inside a copied
// hierarchy point into the copy rather than back into the template.
class CloneMap {
public:
    void add(const Object& from, Object& to) { map_[key(from.handle())] = &to; }
    Object* find(Handle h) const {
        auto it = map_.find(key(h));
        return it == map_.end() ? nullptr : it->second;
    }

private:
    static std::uint64_t key(Handle h) { return (std::uint64_t(h.index) << 32) | h.generation; }
    std::unordered_map<std::uint64_t, Object*> map_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        Object* o = ObjectRegistry::find(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    // After copying a hierarchy: point at the copy of the target if the target was copied too.
    void remap(const CloneMap& map) {
        if (Object* o = map.find(handle_)) handle_ = o->handle();
    }

private:
    Handle handle_;
};

}  // namespace eng
