#pragma once
// A typed message: several fields sent under one MsgType key. Each message class has one shared
// instance; a sender fills it and sends, a listener receives a pointer to it (T*) and must copy what
// it needs during the call, because the next send of the same class overwrites it, also a send made
// by another listener while the first send is still running.
#include "core/Message.h"
#include "core/MsgType.h"

namespace brixel {

template <class T>
class MsgBase {
  public:
    static T& Instance() {
        if (instance_ == nullptr) {
            instance_ = new T();
            Message::RegisterSharedMessage(&Destroy);
        }
        return *instance_;
    }

    static void Send(MsgType type) { Message::Send(type, &Instance()); }

  private:
    static void Destroy() {
        delete instance_;
        instance_ = nullptr;
    }

    static inline T* instance_ = nullptr;
};

}  // namespace brixel
