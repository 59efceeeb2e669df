#pragma once
// The animation states of the board's tiles: the hint pulse ("SuggestedMatch") and its end
// ("Reset"), the no-match shake ("NoMatches"), the open and close of chests and shells, the
// shooters' recoil ("Shoot") and the boosters' idle motion. Clips add their motion on top of what
// tweens do to a tile (falls, flights, the big dynamite's swell), so the two never fight.
#include <string>
#include <string_view>

#include "host/Animator.h"
#include "host/Math.h"

namespace Tessel {

// What a tile's clips add to its transform right now.
class TilePose : public host::Cloneable<TilePose, host::Behaviour> {
  public:
    host::Vec2 offset;
    float rotation = 0;
    host::Vec2 scale{1, 1};

    // Replaces the contribution. A transform value somebody else wrote since the last call (a
    // fall tween, the landing squash) is taken as the new rest the contribution sits on.
    void Set(host::Vec2 newOffset, float newRotation, host::Vec2 newScale);
    // The contribution is gone (the tile left its pool or went back to it).
    void Forget();
    void OnEnable() override { Forget(); }
    void OnDisable() override { Forget(); }

    // Where the contribution stood when the clip now sampling began (for clips that blend out).
    host::Vec2 entryOffset;
    float entryRotation = 0;
    host::Vec2 entryScale{1, 1};
    // Notes the clip sampling at `t`; captures the entry pose when a clip starts or restarts.
    void Track(const void* clip, float t);

  private:
    bool written_ = false;
    host::Vec3 writtenPos_, writtenScale_;
    float writtenRot_ = 0;
    const void* lastClip_ = nullptr;
    float lastT_ = 0;
};

enum class TileMotion {
    Block,    // hint pulse, its reset, the no-match shake
    Chest,    // a block plus "Open" and "Close"
    Shooter,  // a block plus "Shoot"
    Booster,  // idle motion, hint pulse, reset
};

// The animator of a tile template: "Idle" by default and one state per trigger, each reached from
// any state by the trigger of its name and handing back to "Idle" when it ends.
host::Animator* AddTileAnimator(host::Object& tile, TileMotion motion);
// How much a booster's idle breath grows and shrinks it at most, how big the match hint makes a
// tile, and how far a shooter pulls in and kicks out as it throws (fractions of its size).
constexpr float BOOSTER_BREATH = 0.03f;
constexpr float HINT_GROWTH = 1.1f;
constexpr float SHOOT_PULL = 0.15f, SHOOT_KICK = 0.2f;

// Throws a life-loss piece off its block: it jumps up and aside, spins and falls (gravity x 6).
void ThrowLifePiece(host::Object& piece);

// Adds the animations a pooled template needs; called on every object a board pool makes.
host::Object* DressPooledObject(std::string_view templatePath, host::Object* object);

}  // namespace Tessel
