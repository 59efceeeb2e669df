#pragma once
// The board's floating "+N" score texts, drawn on the game screen where the board's animation
// has them (rising and fading; the board moves them, the screen only draws them).
#include "host/Object.h"

namespace Tessel {
class GameScene;
}

namespace brixel {

// Keeps one label under `screen` for every score text the board shows now.
void SyncScoreTexts(host::Object& screen, Tessel::GameScene& scene);

}  // namespace brixel
