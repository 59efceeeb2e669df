#pragma once
// A transient tip: its text (looked up in the language table when the tip is made) and how long it
// stays.
#include <functional>
#include <string>
#include <string_view>

#include "ui/BaseContext.h"

namespace brixel {

class TipContext : public BaseContext {
  public:
    TipContext(const UIType& viewType, std::string_view key, float duration,
               std::function<void()> onCompleted = {});

    int id;
    std::string content;
    float duraction;
    std::function<void()> completed;  // run when the tip has gone

    // Numbers every tip of the run, from 1.
    static int NextId();
};

}  // namespace brixel
