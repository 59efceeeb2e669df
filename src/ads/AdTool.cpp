#include "ads/AdTool.h"

#include <memory>

#include "config/NumberConfig.h"
#include "flow/GameData.h"
#include "flow/PrefsManager.h"
#include "host/Log.h"
#include "host/Services.h"
#include "host/Time.h"

namespace brixel {

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
}  // namespace

AdTool& AdTool::inst() {
    static auto* slot = [] {
        auto* s = new std::unique_ptr<AdTool>();
        host::Services::OnReset([s] { s->reset(); });
        return s;
    }();
    if (!*slot) {
        *slot = std::make_unique<AdTool>();
        if (PrefsManager::IsInitialized()) (*slot)->isAdUnlock = PrefsManager::GetBool("app_is_ad_unlock", false);
    }
    return **slot;
}

void AdTool::LogTag(std::string_view tag, std::string_view source) {
    host::Log::Info("AdTool tag:{0} , source:{1}.", tag, source);
}

float AdTool::intLimitTime() const { return float(NumberConfig::Instance().intAdTimeDt); }

void AdTool::Init() {
    LogTag("Init", "");
    LogTag("Init  IsNoAd", "");
}

void AdTool::RequestDefault(std::string_view source) { LogTag("RequestDefault ", source); }
void AdTool::RequestIntDefault(std::string_view source) { LogTag("Int Request", source); }
bool AdTool::IsRewardAvaiable(bool) const { return false; }

bool AdTool::IsIntUnlock(IntType type) const {
    const int level = GameData::HasInit() ? GameData::NextLevel() : 1;
    const AdConfig& config = NumberConfig::Instance().GetAdConfig();
    switch (type) {
        case IntType::Type1: return level >= config.cdt123Level;
        case IntType::Type2: return level >= config.cdt45Level;
        case IntType::Type3: return level >= config.cdt6Level;
    }
    return true;
}

bool AdTool::IsTimeLimit(IntType type) const {
    if (!IsIntUnlock(type)) return true;
    return intLimitTime() >= float(host::Time::RealtimeSinceStartup()) - lastShowIntTime;
}

void AdTool::ShowIntAd(IntType intType, std::string_view source, std::function<void()> onClose,
                       std::function<void()>) {
    LogTag("Int Show", source);
    const bool timeLimit = IsTimeLimit(intType);
    const bool unlock = IsIntUnlock(intType);
    host::Log::Info("AdTool Int refused , source:{0} , noAdUnlock:{1} , timeLimit:{2} , intUnlock:{3}.", source,
                    TrueFalse(!isAdUnlock), TrueFalse(timeLimit), TrueFalse(unlock));
    if (onClose) onClose();
}

bool AdTool::ShowVideo(std::string_view source, std::function<void()>, std::function<void()>,
                       std::function<void()>, std::function<void()>, bool) {
    LogTag("RewardVideo Show", source);
    return false;
}

}  // namespace brixel
