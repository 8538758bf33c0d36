#pragma once
// Ownership rule: every engine object that the scene graph shares (nodes, actions, timelines,
// listeners) is reference counted. A RefPtr owns one reference; plain pointers are non-owning
// handles that must not outlive the graph that holds the object.

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release()
    {
        assert(refs_ > 0);
        if (--refs_ == 0)
            delete this;
    }
    int referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refs_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* detach() { return std::exchange(p_, nullptr); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

// Two-phase construction: allocate, run init(args...), and hand back nothing when it fails
// (the half-built object is destroyed with the last reference).
template <class T, class... Args>
RefPtr<T> createWithInit(Args&&... args)
{
    RefPtr<T> object(new T());
    if (!object->init(std::forward<Args>(args)...))
        return nullptr;
    return object;
}

} // namespace engine
