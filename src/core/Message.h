#pragma once
// The process-wide message bus. A key is a value of any enumeration; keys of different enumerations
// never meet, even with equal numbers (MsgType::ITEM_CHANGE and item kind 20 are two keys). Send calls
// every listener of the key at once, in registration order, on the caller's thread. Listeners are not
// guarded: an exception leaves Send and the remaining listeners of that send are not called.
#include <any>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/Callback.h"

namespace brixel {

class MsgKey {
  public:
    template <class E>
    requires std::is_enum_v<E> MsgKey(E value)  // NOLINT: every enumeration value is a key
        : type_(typeid(E)),
          value_(static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value))) {}

    std::type_index Type() const { return type_; }
    std::int64_t Value() const { return value_; }
    bool operator==(const MsgKey&) const = default;

  private:
    std::type_index type_;
    std::int64_t value_;
};

struct MsgKeyHash {
    std::size_t operator()(const MsgKey& key) const {
        return key.Type().hash_code() * 31u + std::hash<std::int64_t>()(key.Value());
    }
};

// The argument of a send; empty for messages without one.
using MsgListener = Callback<const std::any&>;

class Message {
  public:
    // Adding the same listener twice makes it run twice.
    static void AddListener(MsgKey key, MsgListener listener);
    template <auto Method, class T>
    static void AddListener(MsgKey key, T* target) {
        AddListener(key, MsgListener::Of<Method>(target));
    }

    // Removes one occurrence; a key left without listeners is dropped. Unknown listeners are ignored.
    static void RemoveListener(MsgKey key, MsgListener listener);
    template <auto Method, class T>
    static void RemoveListener(MsgKey key, T* target) {
        RemoveListener(key, MsgListener::Of<Method>(target));
    }

    static void Send(MsgKey key, const std::any& argument = {});

    static bool HasKey(MsgKey key);

    // Forgets every listener and every shared message instance (tests start from an empty bus).
    static void Reset();

  private:
    template <class T>
    friend class MsgBase;
    static void RegisterSharedMessage(void (*destroy)());
};

}  // namespace brixel
