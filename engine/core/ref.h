#pragma once
// Intrusive reference counting with an auto-release pool.
//
// Objects start with a count of one. create() functions hand back an object
// that has been autoreleased: the pool drops that first reference at the end
// of the frame unless somebody retained it (adding a node to a parent or a
// RefVector retains). RefPtr<T> is the RAII holder for engine code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

private:
    uint32_t refCount_ = 1;
};

// The pool drained once per frame by the director (and by tests by hand).
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every object added so far; objects added while draining are
    // kept for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer over a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT(implicit)
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

private:
    T* p_ = nullptr;
};

// Vector that retains its elements.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : v_(o.v_) { for (auto* e : v_) e->retain(); }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) { RefVector tmp(o); std::swap(v_, tmp.v_); }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* e) { if (e) { e->retain(); v_.push_back(e); } }
    void insert(size_t i, T* e) { if (e) { e->retain(); v_.insert(v_.begin() + long(i), e); } }
    void eraseObject(T* e) {
        for (auto it = v_.begin(); it != v_.end(); ++it)
            if (*it == e) { v_.erase(it); e->release(); return; }
    }
    void erase(size_t i) { T* e = v_[i]; v_.erase(v_.begin() + long(i)); e->release(); }
    void clear() { auto old = std::move(v_); v_.clear(); for (auto* e : old) e->release(); }
    bool contains(const T* e) const { for (auto* x : v_) if (x == e) return true; return false; }
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    T* at(size_t i) const { return v_[i]; }
    T* front() const { return v_.front(); }
    T* back() const { return v_.back(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    const std::vector<T*>& raw() const { return v_; }

private:
    std::vector<T*> v_;
};

}  // namespace engine
