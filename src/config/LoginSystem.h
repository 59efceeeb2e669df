#pragma once
// The daily check-in. The check-in service is switched off in this release: LoginSystem never has
// its data and no day is ever checked in, so the map's check-in button stays invisible and inert
// and no login reward is given. The red-dot hints still run: the wheel's dot shows while spins
// remain today.
#include <any>

#include "host/Object.h"

namespace host::ui {
class CanvasGroup;
class Image;
}  // namespace host::ui

namespace brixel {

class LoginSystem : public host::Behaviour {
  public:
    bool isRequesting = false;

    // The component on the puzzle manager ("BrixelManager"), added there on first use; null
    // without a puzzle manager.
    static LoginSystem* Instance();

    bool IsLoadingSuccess() const { return false; }
    bool HasCheckIn() const { return false; }
    bool HasCheckInComplete() const { return false; }
    void RequestData();
    void OnCheckHistory() { isRequesting = false; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnTomorrowComming(const std::any&) { RequestData(); }
};

// The map's check-in button: follows whether the check-in data is there (invisible and inert
// while it is not) and goes away once the calendar is complete.
class ButtonLoginReward : public host::Behaviour {
  public:
    host::Ref<host::Object> red;
    host::Ref<host::ui::CanvasGroup> group;

    void Update() override;
    void OnEnable() override { Update(); }
};

enum class HintType : int { CheckIn = 0, Wheel = 1 };

// A red dot over a map button.
class RedDotHint : public host::Behaviour {
  public:
    HintType type = HintType::CheckIn;
    host::Ref<host::Object> red;

    static bool ShouldShow(HintType type);
    void Update() override;
};

}  // namespace brixel
