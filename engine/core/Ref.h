// Intrusive reference counting for engine objects (nodes, actions).
//
// How to use, in order:
//   auto* s = Sprite::create("a.png");  // count 1, owned by the autorelease pool
//   parent->addChild(s);                // the parent takes a count
//   // at the end of the frame the pool drops its count: the parent is the owner
//   Ref<Scene> keep(scene);             // hold an object beyond its place in the tree
// Nothing outside engine/ calls retain()/release().
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lum {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++count_; }
    void release()
    {
        if (--count_ == 0) delete this;
    }
    // Hands the object to the autorelease pool, drained at the end of every frame.
    void autorelease();
    int32_t referenceCount() const { return count_; }

private:
    int32_t count_ = 1;
};

// The pool that takes the first count of every created() object.
class AutoreleasePool {
public:
    static AutoreleasePool& get();
    void add(RefCounted* o) { objects_.push_back(o); }
    void drain();  // releases everything added so far
    size_t size() const { return objects_.size(); }

private:
    std::vector<RefCounted*> objects_;
};

inline void RefCounted::autorelease() { AutoreleasePool::get().add(this); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p)
    {
        if (p_) p_->retain();
    }  // adds a count
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref()
    {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const Ref& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace lum
