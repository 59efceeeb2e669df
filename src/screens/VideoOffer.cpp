/*
 * Tries the rewarded video first; only when AdTool refuses it does the player get the two-second
 * tip.
 */
#include "screens/VideoOffer.h"

#include "ads/AdTool.h"
#include "ui/ContextManager.h"

namespace brixel {

bool ShowVideoOrTip(std::string_view source, std::function<void()> onReward) {
    if (AdTool::Instance().ShowVideo(source, std::move(onReward))) return true;
    ContextManager::Instance().PushTip(NO_VIDEO_TIP, NO_VIDEO_TIP_SECONDS);
    return false;
}

}  // namespace brixel
