#include "board/LevelCheck.h"

#include <algorithm>
#include <set>

#include <optional>
#include <utility>

#include "board/TileDefaults.h"
#include "host/EnumTable.h"

namespace Tessel {

namespace {

bool IsBox(BlockType t) {
    return int(t) >= int(BlockType::Box1) && int(t) <= int(BlockType::Box6);
}

std::string Cell(const Level& l, int i) {
    return "cell " + std::to_string(i) + " (column " + std::to_string(i % std::max(1, l.width)) + ", row " +
           std::to_string(i / std::max(1, l.width)) + ")";
}

}  // namespace

std::vector<BigBlockFault> FindBigBlockFaults(const Level& level) {
    const int w = level.width, h = level.height;
    std::vector<BigBlockFault> faults;
    if (w <= 0 || h <= 0 || level.tiles.size() != size_t(w) * size_t(h)) return faults;
    auto typeAt = [&](int x, int y) -> std::optional<BlockType> {
        auto* b = dynamic_cast<const BlockTile*>(level.tiles[size_t(y * w + x)].get());
        return b ? std::optional<BlockType>(b->type) : std::nullopt;
    };
    std::vector<int> covers(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto type = typeAt(x, y);
            if (!type || !IsBigBlockType(*type)) continue;
            if (x + 1 >= w || y - 1 < 0) {
                faults.push_back({BigBlockFault::Kind::SpotsOffBoard, y * w + x});
                continue;
            }
            for (auto [sx, sy] : {std::pair{x + 1, y}, {x, y - 1}, {x + 1, y - 1}}) {
                if (typeAt(sx, sy) != BlockType::BigSpot) {
                    faults.push_back({BigBlockFault::Kind::NotASpot, y * w + x, sy * w + sx});
                    break;
                }
                ++covers[size_t(sy * w + sx)];
            }
        }
    for (int i = 0; i < w * h; ++i)
        if (typeAt(i % w, i / w) == BlockType::BigSpot && covers[size_t(i)] != 1)
            faults.push_back(
                {covers[size_t(i)] == 0 ? BigBlockFault::Kind::Uncovered : BigBlockFault::Kind::Shared, i});
    return faults;
}

std::vector<std::string> CheckLevel(const Level& l) {
    std::vector<std::string> problems;
    auto fail = [&](std::string s) { problems.push_back(std::move(s)); };
    if (l.width < 3 || l.height < 3 || l.width > 11 || l.height > 12)
        fail("the board is " + std::to_string(l.width) + " x " + std::to_string(l.height) +
             "; the screen shows 3 x 3 to 11 x 12 well");
    const int cells = l.width * l.height;
    if (int(l.tiles.size()) != cells) {
        fail("the board has " + std::to_string(l.tiles.size()) +
             " cells, not width x height = " + std::to_string(cells));
        return problems;
    }
    if (l.limit <= 0) fail("the limit is " + std::to_string(l.limit));
    if (!(0 < l.score1 && l.score1 < l.score2 && l.score2 < l.score3))
        fail("the star scores " + std::to_string(l.score1) + ", " + std::to_string(l.score2) + ", " +
             std::to_string(l.score3) + " do not rise");
    for (BoosterType k : {BoosterType::HorizontalBomb, BoosterType::VerticalBomb, BoosterType::Dynamite,
                          BoosterType::ColorBomb})
        if (!l.availableBoosters.count(k)) fail("availableBoosters lacks " + std::string(host::EnumName(k)));
    // Refills draw from the colours, so every level needs some.
    if (l.availableColors.empty()) fail("no available colours for refills");

    std::map<BlockType, int> blocks;
    std::map<BlockerType, int> blockers;
    std::set<BlockType> colours;
    for (ColorBlockType c : l.availableColors) colours.insert(ToBlockType(c));
    auto at = [&](int x, int y) -> const BlockTile* {
        if (x < 0 || y < 0 || x >= l.width || y >= l.height) return nullptr;
        return dynamic_cast<const BlockTile*>(l.tiles[size_t(y * l.width + x)].get());
    };
    for (int i = 0; i < cells; ++i) {
        const LevelTile* t = l.tiles[size_t(i)].get();
        if (!t) {
            fail(Cell(l, i) + " makes no tile (no \"$type\")");
            continue;
        }
        blockers[t->blockerType]++;
        if (auto* b = dynamic_cast<const BoosterTile*>(t)) {
            if (int(b->type) > int(BoosterType::ColorBomb))
                fail(Cell(l, i) + " is a " + std::string(host::EnumName(b->type)) +
                     ", which cannot be placed");
            if (b->type == BoosterType::ColorBomb && (b->life < 1 || b->life > 6))
                fail(Cell(l, i) + ": a colour bomb's life " + std::to_string(b->life) + " names no colour");
            continue;
        }
        auto* b = dynamic_cast<const BlockTile*>(t);
        if (!b) continue;
        blocks[b->type]++;
        if (b->type == BlockType::BigBear || b->type == BlockType::Can)
            fail(Cell(l, i) + " is a " + std::string(host::EnumName(b->type)) +
                 ", which makes no tile on its own");
        if (b->type == BlockType::Fish && (b->life < 0 || b->life > 3))
            fail(Cell(l, i) + ": a fish's life " + std::to_string(b->life) + " is no direction (0 to 3)");
        if (b->type == BlockType::Empty && t->blockerType != BlockerType::None)
            fail(Cell(l, i) + " is outside the field but carries a blocker");
    }
    for (const BigBlockFault& f : FindBigBlockFaults(l)) {
        if (f.kind == BigBlockFault::Kind::SpotsOffBoard || f.kind == BigBlockFault::Kind::NotASpot) {
            const auto* b = at(f.cell % l.width, f.cell / l.width);
            fail(Cell(l, f.cell) + ": the " + std::string(host::EnumName(b->type)) +
                 " does not fit; it needs BigSpot cells above, to the right and above right");
        } else {
            fail(Cell(l, f.cell) + " is a BigSpot that " +
                 (f.kind == BigBlockFault::Kind::Uncovered ? std::string("no big block covers")
                                                           : std::string("two big blocks cover")));
        }
    }

    // What can still come onto the board during play.
    auto present = [&](BlockType t) { return blocks.count(t) ? blocks[t] : 0; };
    for (size_t g = 0; g < l.goals.size(); ++g) {
        const std::string name = "goal " + std::to_string(g + 1);
        const Goal* goal = l.goals[g].get();
        if (auto* c = dynamic_cast<const CollectBlockGoal*>(goal)) {
            const BlockType t = c->blockType;
            const std::string type(host::EnumName(t));
            bool reachable = true;
            if (IsColorBlock(t)) {
                reachable = colours.count(t) || present(t) >= c->amount;
            } else if (IsBox(t)) {
                // only a group of its own colour breaks a crate
                const BlockType own = BlockType(int(t) - int(BlockType::Box1));
                reachable = present(t) >= c->amount && (colours.count(own) || present(own) > 0);
            } else if (t == BlockType::Jelly) {
                reachable = present(t) > 0;  // it spreads
            } else if (t == BlockType::Collectable) {
                reachable = present(t) >= c->amount || l.collectableChance > 0;  // refills bring more
            } else if (t == BlockType::BigBear) {
                reachable = present(BlockType::BigBearPool) > 0;
            } else if (t == BlockType::Can) {
                reachable = present(BlockType::CanPool) > 0;
            } else if (t == BlockType::Carrot) {
                reachable = present(BlockType::CarrotPot) > 0 || present(t) >= c->amount;
            } else if (t == BlockType::RandomBlock || t == BlockType::Empty || t == BlockType::None ||
                       t == BlockType::BigSpot) {
                reachable = false;
            } else {
                reachable = present(t) >= c->amount;
            }
            if (!reachable)
                fail(name + " asks for " + std::to_string(c->amount) + " " + type +
                     ", which this board cannot give");
        } else if (auto* k = dynamic_cast<const CollectBlockerGoal*>(goal)) {
            const int have = blockers.count(k->blockerType) ? blockers[k->blockerType] : 0;
            const bool fish = k->blockerType == BlockerType::Ice && present(BlockType::Fish) > 0;
            if (k->blockerType == BlockerType::None || (have < k->amount && !fish))
                fail(name + " asks for " + std::to_string(k->amount) + " " +
                     std::string(host::EnumName(k->blockerType)) + ", the board has " + std::to_string(have));
        } else if (auto* s = dynamic_cast<const ReachScoreGoal*>(goal)) {
            if (s->score <= 0) fail(name + " asks for a score of " + std::to_string(s->score));
        }
    }
    if (l.goals.empty()) fail("the level has no goal");

    if (l.isGuide && l.guideSetups.empty()) fail("the level has a guide without steps");
    for (const LevelGuide& step : l.guideSetups) {
        const std::string name = "guide step " + std::to_string(step.setupId);
        auto inside = [&](int i) {
            if (i < 0 || i >= cells) return false;
            const BlockTile* b = at(i % l.width, i / l.width);
            return !b || b->type != BlockType::Empty;
        };
        for (int i : step.showBlocks)
            if (!inside(i)) fail(name + " shows cell " + std::to_string(i) + ", which is not on the field");
        if (step.hand >= 0 && !inside(step.hand))
            fail(name + " points at cell " + std::to_string(step.hand) + ", which is not on the field");
    }
    return problems;
}

}  // namespace Tessel
