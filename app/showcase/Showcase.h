#pragma once
// The showcase scene: what the engine draws, in one screen. A board-like grid of blocks on
// sorting layers over a background panel, a pulsing highlight, a laser, a title ribbon with a
// star, and a particle burst (with the block breaking) where the player clicks.
#include <string>

#include "host/Math.h"
#include "host/Scene.h"

namespace brixel {

struct ShowcaseLayout {
    static constexpr int COLUMNS = 9, ROWS = 9;
    static constexpr float PITCH = 0.56f;       // world units between cell centres
    static constexpr float BLOCK_SIZE = 0.52f;  // world size of a block
    static constexpr float BOARD_Y = 0.3f;      // world y of the board's centre
    static constexpr float CAMERA_SIZE = 4.8f;  // 960 pixels show 9.6 units
    static constexpr host::Color BACKGROUND = host::Color::RGB8(29, 37, 64);
    static constexpr host::Vec2 RIBBON_AT{0, 4.0f}, RIBBON_SIZE{4.4f, 1.1f};
    static constexpr host::Vec2 STAR_AT{-1.75f, 4.05f};
    static constexpr float STAR_SIZE = 0.9f;
    static constexpr const char* STAR = "Effects/Star";

    static host::Vec2 CellCentre(int col, int row);
    // Colour block 1..6 at a cell.
    static int BlockAt(int col, int row);
    // The picture drawn on a cell: a colour block, or one of two boosters.
    static std::string PictureAt(int col, int row);
};

// Registers the scene "Showcase".
void RegisterShowcase(host::SceneManager& scenes);

}  // namespace brixel
