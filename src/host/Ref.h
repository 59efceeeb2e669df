#pragma once
// Weak handles. Every engine object and component is Trackable; a Ref<T> to it reads as null
// once it has been destroyed, so game code can ask "does it still exist" at any time.
#include <memory>

namespace host {

class Trackable {
  public:
    Trackable() : alive_(std::make_shared<const Trackable*>(this)) {}
    // A copy is a new thing: it gets its own liveness token.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { *alive_ = nullptr; }

    const std::shared_ptr<const Trackable*>& AliveToken() const { return alive_; }

  private:
    std::shared_ptr<const Trackable*> alive_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, as with a pointer
    Ref(T* p) : token_(p ? p->AliveToken() : nullptr), ptr_(p) {}  // NOLINT: same
    template <class U>
    Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}  // NOLINT: upcast

    T* Get() const { return token_ && *token_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { token_.reset(), ptr_ = nullptr; }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<const Trackable*> token_;
    T* ptr_ = nullptr;
};

}  // namespace host
