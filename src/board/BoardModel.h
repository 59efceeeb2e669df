#pragma once
// A copy of the board as plain values, cheap to copy, for looking ahead without the scene: what
// each cell holds and what a tap there would clear, damage and leave behind after the fall. It
// is an estimate, not the rules: refills are unknown cells, booster combos are a wide cross, and
// special blocks only lose life. Nothing in it draws random numbers, so looking ahead never
// changes the game.
#include <array>
#include <cstdint>
#include <vector>

#include "core/BoardTypes.h"

namespace Tessel {

class GameScene;
struct GameConfiguration;

struct ModelCell {
    enum class Kind : uint8_t { Outside, Hole, Unknown, Colour, Booster, Obstacle };
    Kind kind = Kind::Hole;
    BlockType block = BlockType::None;        // colour blocks and obstacles
    BoosterType booster = BoosterType::None;  // boosters; a colour bomb's colour is in `block`
    BlockerType blocker = BlockerType::None;
    bool locked = false;   // a blocker that keeps the tile from matching and falling
    bool statics = false;  // never falls
    // Which groups damage an obstacle beside them: -1 any colour, 0..5 that colour only, -2 none
    // (only blasts).
    int8_t mergeColour = -2;
    int8_t life = 1;
};

// What a line of taps has achieved: the blocks and blockers it counted and the score.
struct ModelTally {
    std::array<int, 40> blocks{};
    std::array<int, 3> blockers{};
    int score = 0;
    int boostersMade = 0;
};

class BoardModel {
  public:
    int width = 0, height = 0;
    std::vector<ModelCell> cells;
    // Smallest group that makes each booster kind (H, V, Dynamite, ColorBomb); 0: never.
    std::array<int, 4> needed{};
    int tileScore = 10;

    static BoardModel FromScene(const GameScene& scene);

    // The group a tap on a colour block would clear, in cell indices; empty when none.
    std::vector<int> Group(int cell) const;
    // One tap per distinct group of two or more, and one per tappable booster: the tapped cells.
    std::vector<int> Taps() const;
    // Plays a tap on the copy: clears, damages, makes or fires boosters, lets tiles fall. False
    // when the cell takes no tap.
    bool Tap(int cell, ModelTally& tally);
    // How many cells a booster's blast would clear on this board (its own pattern, no chain).
    int BlastSize(int cell) const;

  private:
    void Clear(int cell, ModelTally& tally, std::vector<int>& chain);
    void Damage(int cell, int colour, ModelTally& tally);
    void Fire(int cell, ModelTally& tally);
    void Fall();
    std::vector<int> Pattern(int cell) const;
};

}  // namespace Tessel
