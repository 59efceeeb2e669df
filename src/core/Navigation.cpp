#include "core/Navigation.h"

#include "host/Log.h"

namespace brixel {
namespace {

class Unwired final : public Navigation {
  public:
    void GoHome(std::string_view source, float) override {
        host::Log::Warn("Navigation: no flow to go home ({})", source);
    }
    void SwitchScene(const std::string& sceneName) override {
        host::Log::Warn("Navigation: no flow to switch to {}", sceneName);
    }
    void ShowNextLevelOnMap() override {}
    bool Switching() const override { return false; }
};

Unwired unwired;
Navigation* installed = &unwired;

}  // namespace

Navigation& Navigation::Instance() {
    return *installed;
}

void Navigation::Install(Navigation* navigation) {
    // The pointer is only borrowed: neither the old nor the new one is deleted here.
    installed = navigation ? navigation : &unwired;
}

}  // namespace brixel
