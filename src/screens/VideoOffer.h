#pragma once
// The "watch a video" buttons. A rewarded video that cannot be shown now (in this product's no-ad
// mode, never) must not leave the button looking dead: the player gets a tip saying so.
#include <functional>
#include <string_view>

namespace brixel {

inline constexpr const char* NO_VIDEO_TIP = "LB_NO_VIDEO";
inline constexpr float NO_VIDEO_TIP_SECONDS = 2.0f;

// Asks for the video; `onReward` runs once it has been watched. False, with the tip, when no
// video can be shown.
bool ShowVideoOrTip(std::string_view source, std::function<void()> onReward);

}  // namespace brixel
