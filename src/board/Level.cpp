#include "board/Level.h"

#include <limits>

#include "board/GameState.h"
#include "host/JsonTypes.h"

namespace Tessel {

void GameState::Reset() {
    score = 0;
    collectedBlocks.clear();
    collectedBlockers.clear();
    for (const auto& e : host::EnumTable<BlockType>::Get().Entries()) collectedBlocks[e.value] = 0;
    for (const auto& e : host::EnumTable<BlockerType>::Get().Entries()) collectedBlockers[e.value] = 0;
}

bool BoosterTile::IsPlaceable() const {
    return type == BoosterType::HorizontalBomb || type == BoosterType::VerticalBomb ||
           type == BoosterType::Dynamite || type == BoosterType::ColorBomb;
}

namespace {
int CountOf(const auto& counts, auto key) {
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}
}  // namespace

bool CollectBlockGoal::IsComplete(const GameState& state) const {
    return amount <= CountOf(state.collectedBlocks, blockType);
}

bool CollectBlockerGoal::IsComplete(const GameState& state) const {
    return amount <= CountOf(state.collectedBlockers, blockerType);
}

bool ReachScoreGoal::IsComplete(const GameState& state) const {
    return score <= state.score;
}

namespace {
template <class Override, class Type>
int FirstScore(const GameConfiguration& c, Type type) {
    for (const auto& o : c.tileScoreOverrides)
        if (auto* s = dynamic_cast<const Override*>(o.get()); s && s->type == type) return s->score;
    return c.defaultTileScore;
}

// "Equal aspect": closer than the smallest positive float, which in practice means equal.
const ResolutionOverride* MatchingOverride(const GameConfiguration& c, float w, float h) {
    const float aspect = w / h;
    for (const auto& o : c.resolutionOverrides)
        if (std::abs(o.width / o.height - aspect) < std::numeric_limits<float>::denorm_min()) return &o;
    return nullptr;
}
}  // namespace

int GameConfiguration::GetBlockScore(BlockType type) const {
    return FirstScore<BlockScore>(*this, type);
}
int GameConfiguration::GetBoosterScore(BoosterType type) const {
    return FirstScore<BoosterScore>(*this, type);
}
int GameConfiguration::GetBlockerScore(BlockerType type) const {
    return FirstScore<BlockerScore>(*this, type);
}

float GameConfiguration::GetZoomLevel(float screenWidth, float screenHeight) const {
    const auto* o = MatchingOverride(*this, screenWidth, screenHeight);
    return o ? o->zoomLevel : defaultZoomLevel;
}

float GameConfiguration::GetCanvasScalingMatch(float screenWidth, float screenHeight) const {
    const auto* o = MatchingOverride(*this, screenWidth, screenHeight);
    return o ? o->canvasScalingMatch : defaultCanvasScalingMatch;
}

void RegisterLevelTypes() {
    using host::json::TypeRegistry;
    TypeRegistry::Name<LevelTile>("Tessel.Game.Common.LevelTile");
    TypeRegistry::Name<Goal>("Tessel.Game.Common.Goal");
    TypeRegistry::Name<TileScoreOverride>("Tessel.Game.Common.TileScoreOverride");
    TypeRegistry::Register<BlockTile, LevelTile>("Tessel.Game.Common.BlockTile");
    TypeRegistry::Register<BoosterTile, LevelTile>("Tessel.Game.Common.BoosterTile");
    TypeRegistry::Register<CollectBlockGoal, Goal>("Tessel.Game.Common.CollectBlockGoal");
    TypeRegistry::Register<CollectBlockerGoal, Goal>("Tessel.Game.Common.CollectBlockerGoal");
    TypeRegistry::Register<ReachScoreGoal, Goal>("Tessel.Game.Common.ReachScoreGoal");
    TypeRegistry::Register<BlockScore, TileScoreOverride>("Tessel.Game.Common.BlockScore");
    TypeRegistry::Register<BlockerScore, TileScoreOverride>("Tessel.Game.Common.BlockerScore");
    TypeRegistry::Register<BoosterScore, TileScoreOverride>("Tessel.Game.Common.BoosterScore");
}

}  // namespace Tessel
