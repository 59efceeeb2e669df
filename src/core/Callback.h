#pragma once
// A listener that can be removed again: it is a (target object, method) pair, so two callbacks are equal
// exactly when they name the same method on the same object. No allocation: the method is baked into a
// per-method thunk at compile time.
//
//     Message::AddListener(MsgType::ITEM_CHANGE, MsgListener::Of<&MapView::OnItemChange>(this));
//
// A method may take the argument type of the bus, nothing, or (on the message bus only) the concrete
// type carried in the std::any, which is then unpacked; a wrong type throws std::bad_any_cast.
#include <any>
#include <functional>
#include <type_traits>

namespace brixel {

namespace callback_detail {

template <class F>
struct FirstArg;
template <class R, class C, class A>
struct FirstArg<R (C::*)(A)> {
    using type = A;
};
template <class R, class C, class A>
struct FirstArg<R (C::*)(A) const> {
    using type = A;
};
template <class R, class A>
struct FirstArg<R (*)(A)> {
    using type = A;
};

template <class Arg, auto F, class... Self>
void Invoke(Self*... self, Arg arg) {
    using Fn = decltype(F);
    if constexpr (std::is_invocable_v<Fn, Self*..., Arg>) {
        std::invoke(F, self..., arg);
    } else if constexpr (std::is_invocable_v<Fn, Self*...>) {
        std::invoke(F, self...);
    } else {
        static_assert(std::is_same_v<Arg, const std::any&>, "a listener takes the event argument or nothing");
        using V = std::remove_cvref_t<typename FirstArg<Fn>::type>;
        const V* value = std::any_cast<V>(&arg);
        if (value == nullptr) throw std::bad_any_cast();
        std::invoke(F, self..., *value);
    }
}

}  // namespace callback_detail

template <class Arg>
class Callback {
  public:
    // `Method` is a member function pointer of T, called on `target`.
    template <auto Method, class T>
    static Callback Of(T* target) {
        return Callback(const_cast<void*>(static_cast<const void*>(target)), &MethodThunk<T, Method>);
    }
    // `Function` is a free function.
    template <auto Function>
    static Callback Of() {
        return Callback(nullptr, &FunctionThunk<Function>);
    }

    void operator()(Arg arg) const { thunk_(target_, arg); }
    const void* Target() const { return target_; }
    bool operator==(const Callback&) const = default;

  private:
    using Thunk = void (*)(void*, Arg);
    Callback(void* target, Thunk thunk) : target_(target), thunk_(thunk) {}

    template <class T, auto Method>
    static void MethodThunk(void* target, Arg arg) {
        callback_detail::Invoke<Arg, Method, T>(static_cast<T*>(target), arg);
    }
    template <auto Function>
    static void FunctionThunk(void*, Arg arg) {
        callback_detail::Invoke<Arg, Function>(arg);
    }

    void* target_;
    Thunk thunk_;
};

}  // namespace brixel
