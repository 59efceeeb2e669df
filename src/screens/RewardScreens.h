#pragma once
// The templates of the reward screens: the reward popup, the star box screen, the lucky wheel and
// the free reward box. Once per run, before any of them is pushed.
namespace brixel {

void RegisterRewardViews();

}  // namespace brixel
