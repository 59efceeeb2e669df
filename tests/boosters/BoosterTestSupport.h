#pragma once
// Small boards for the booster tests. A picture as in the board tests, with more cells:
//   1..6 colour block   # Empty   _ None (starts empty)   . random colour
//   H V D  horizontal bomb, vertical bomb, dynamite      K<n> colour bomb of Block<n> (K = Block1)
//   any BlockType name (Stone, Box2, Shell, Jelly, Fish, BigBearPool, BigSpot …)
//   a suffix ":<n>" gives the cell's life; "*" lays ice over the cell, "~" a bubble.
// Boosters that only come from combos are put on a built board with Put().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "board/BoardSession.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"
#include "boosters/SpecialBlocks.h"
#include "host/Engine.h"
#include "host/EnumTable.h"
#include "host/Random.h"
#include "host/TempDataDir.h"

namespace Tessel::testing {

inline std::unique_ptr<LevelTile> RichCell(std::string token) {
    BlockerType blocker = BlockerType::None;
    while (!token.empty() && (token.back() == '*' || token.back() == '~')) {
        blocker = token.back() == '*' ? BlockerType::Ice : BlockerType::Bubble;
        token.pop_back();
    }
    int life = 1;
    if (auto colon = token.find(':'); colon != std::string::npos) {
        life = std::stoi(token.substr(colon + 1));
        token = token.substr(0, colon);
    }
    std::unique_ptr<LevelTile> t;
    if (token == "H" || token == "V" || token == "D" || token[0] == 'K') {
        auto b = std::make_unique<BoosterTile>();
        b->type = token == "H"   ? BoosterType::HorizontalBomb
                  : token == "V" ? BoosterType::VerticalBomb
                  : token == "D" ? BoosterType::Dynamite
                                 : BoosterType::ColorBomb;
        if (token[0] == 'K') life = token.size() > 1 ? std::stoi(token.substr(1)) : 1;
        t = std::move(b);
    } else if (token.size() == 1) {
        t = Cell(token);
    } else {
        auto b = std::make_unique<BlockTile>();
        auto type = host::ParseEnum<BlockType>(token);
        if (!type) ADD_FAILURE() << "unknown cell " << token;
        b->type = type.value_or(BlockType::Block1);
        t = std::move(b);
    }
    t->life = life;
    t->blockerType = blocker;
    return t;
}

inline Level MakeRichLevel(LevelSketch sketch) {
    const std::string picture = sketch.picture;
    sketch.picture = "1";
    Level level = MakeLevel(std::move(sketch));
    const auto rows = ParsePicture(picture);
    level.height = int(rows.size());
    level.width = int(rows.front().size());
    level.tiles.clear();
    for (const auto& r : rows) {
        EXPECT_EQ(int(r.size()), level.width) << "ragged picture";
        for (const auto& token : r) level.tiles.push_back(RichCell(token));
    }
    return level;
}

class BoosterTest : public BoardTest {
  protected:
    GameScene& StartRich(LevelSketch sketch, GameConfiguration config = MakeConfig(),
                         BoardSession::Options o = {}) {
        if (!o.spacing) o.spacing = 0.0f;
        session = std::make_unique<BoardSession>(MakeRichLevel(std::move(sketch)), std::move(config), o);
        return session->scene();
    }
    int Idx(int col, int row) { return row * scene().width() + col; }
    // Puts a booster of any kind on a cell of the built board (the old tile leaves silently).
    Booster* Put(int col, int row, BoosterType type) {
        GameScene& s = scene();
        const int idx = Idx(col, row);
        if (TileEntity* old = s.tileEntities[idx]) {
            s.tileEntities[idx] = nullptr;
            ReturnToPool(&old->object());
        }
        auto* b = Inside(s).gamePools->GetBoosterPool(type)->GetObject()->GetComponent<Booster>();
        b->Spawn();
        b->transform().SetPosition({s.tilePositions[idx].x, s.tilePositions[idx].y, 0});
        s.tileEntities[idx] = b;
        return b;
    }
    template <class T = TileEntity>
    T* As(int col, int row) {
        return dynamic_cast<T*>(At(col, row));
    }
    // Cells of a list as "x,y" strings, in order.
    std::vector<std::string> CellsOf(const std::vector<TileEntity*>& list) {
        std::vector<std::string> out;
        for (TileEntity* t : list) {
            const int i = Inside(scene()).FindTileIndex(t);
            out.push_back(std::to_string(i % scene().width()) + "," + std::to_string(i / scene().width()));
        }
        return out;
    }
    // Frames until every chain, combo and settle has ended (at most `seconds`).
    void Settle(float seconds = 20) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (Inside(scene()).RunningBoosterTasks() == 0 && session->TapAccepted()) return;
            session->Frame();
        }
    }
    int Count(const std::string& name) {
        int n = 0;
        for (TileEntity* t : scene().tileEntities)
            if (t && t->TypeName() == name) ++n;
        return n;
    }
    int Sounds(const std::string& id) {
        int n = 0;
        for (const auto& s : session->host().sounds) n += s == id;
        return n;
    }
};

}  // namespace Tessel::testing
