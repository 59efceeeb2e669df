/*
 * Sets up the board scene and answers questions about its grid. Awake makes the pools, helpers and
 * camera; Start leads to Begin, which loads the level unless SetLevel gave one, checks it and
 * hands over to ResetLevelData. BuildBoard fills tileEntities, blockers and tilePositions, three
 * row-major lists that share one index, row * width + column, and the queries rely on that. The
 * checks run before the build because the build dereferences level entries without testing them.
 * RestartGame uses the same level again after clearing what the last attempt left in motion.
 */
#include "board/GameScene.h"

#include <fmt/format.h>

#include "board/BgTile.h"
#include "board/GamePools.h"
#include "board/IBoardHost.h"
#include "board/JsonFileLoader.h"
#include "board/LevelCheck.h"
#include "board/LevelPictures.h"
#include "board/ObjectPool.h"
#include "board/TileDefaults.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Resources.h"
#include "services/AesUtil.h"
#include "services/AppSettings.h"

namespace Tessel {

// Takes the records over by move and sets the flag that makes Begin skip LoadLevelFiles. It must
// be called before Begin runs; ValidateLevel still checks a level given this way.
void GameScene::SetLevel(Level&& l, GameConfiguration&& c) {
    level = std::move(l);
    gameConfig = std::move(c);
    levelGiven_ = true;
}

void GameScene::Awake() {
    RegisterLevelTypes();
    RegisterBoardTemplates();
    // The pools have to exist before Begin runs, since both ValidateLevel and BuildBoard ask them
    // for tiles.
    host::Object* poolsObject = host::CreateObject("GamePools", &object());
    gamePools = poolsObject->AddComponent<GamePools>();
    gamePools->Init();
    levelLocation = host::CreateObject("LevelLocation", &object());
    scoreTexts_ = host::CreateObject("ScoreTexts", &object());
    host::Object* scorePoolObject = host::CreateObject("scoreTextPool", scoreTexts_);
    scoreTextPool = scorePoolObject->AddComponent<ObjectPool>();
    scoreTextPool->prefabPath = "Effects/ScoreText";
    scoreTextPool->prefab = [](host::Object* parent) {
        return host::Resources::Instantiate("Effects/ScoreText", parent);
    };
    guideSystem = object().AddComponent<GuideSystem>();
    guideSystem->gameScene = this;
    // A camera assigned before Awake is kept, then the host's main camera is tried, and only when
    // both are null is one created, so FitCamera has a camera to size.
    if (!mainCamera) mainCamera = host::Camera::main();
    if (!mainCamera) {
        host::Object* cam = host::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        mainCamera = cam->AddComponent<host::Camera>();
    }
}

void GameScene::Start() {
    brixel::Message::AddListener<&GameScene::OnRestartMessage>(brixel::MsgType::GAME_RESTART, this);
    // Remembers that the listener is registered, so OnDestroy removes it only if Start got this
    // far.
    restartListening_ = true;
    // Under the loading screen the level waits: its goals panel and clock are for the player's eyes.
    if (host && host->IsScreenCovered()) {
        StartTask(BeginWhenShown());
        return;
    }
    Begin();
}

host::Task GameScene::BeginWhenShown() {
    // The condition also holds once host is null, so the wait cannot hang on a host that has been
    // taken away.
    auto shown = host::WaitUntil([this] { return !host || !host->IsScreenCovered(); });
    co_await shown;
    Begin();
}

// A level that fails to load or validate ends here: the reason stays in loadError, the host shows
// it, and neither the attempt nor the background is started. Nothing after the try block runs on a
// level that did not pass ValidateLevel.
void GameScene::Begin() {
    if (host) host->PushGameContext(*this);
    try {
        if (!levelGiven_) LoadLevelFiles();
        ValidateLevel();
    } catch (const std::exception& e) {
        loadError = e.what();
        host::Log::Error("GameScene: {}", loadError);
        if (host) host->ShowAlert(loadError);
        return;
    }
    ResetLevelData();
    // RestartGame does not call this step; it belongs to the first start of the scene.
    CreateBackgroundTiles();
}

void GameScene::OnDestroy() {
    // The listener was registered with this scene's address, so it has to go before the scene
    // does; otherwise a later restart message would reach a destroyed object.
    if (restartListening_)
        brixel::Message::RemoveListener<&GameScene::OnRestartMessage>(brixel::MsgType::GAME_RESTART, this);
    restartListening_ = false;
    if (host) host->PopGameContext();
}

void GameScene::OnRestartMessage(const std::any&) {
    RestartGame();
}

// Reads the configuration first, then the level, both through the board decryptor. With levelPath
// empty and levelNumber 7 the level comes from "Levels/7". A failure in either file is rethrown as
// BoardLoadError with its text kept, and Begin catches it.
void GameScene::LoadLevelFiles() {
    JsonFileLoader loader(BoardDecryptor());
    const std::string path = levelPath.empty() ? "Levels/" + std::to_string(levelNumber) : levelPath;
    try {
        gameConfig = loader.LoadJsonFile<GameConfiguration>(configPath);
        level = loader.LoadJsonFile<Level>(path);
    } catch (const std::exception& e) {
        throw BoardLoadError(e.what());
    }
    // A numbered file without its own id takes the number it was loaded by; a level loaded through
    // levelPath keeps whatever id it has.
    if (levelPath.empty() && level.id == 0) level.id = levelNumber;
}

// Returns a reference to one shared function, so assigning to the result replaces the decryptor
// for each load that starts afterwards.
std::function<std::string(std::string_view)>& BoardDecryptor() {
    // The shipped resources are encrypted with the key and IV of the application settings.
    static std::function<std::string(std::string_view)> decryptor = [](std::string_view text) {
        return brixel::AesUtil::decryptWithAES(brixel::ServiceDefine::KEY(), text);
    };
    return decryptor;
}

// Throws BoardLoadError at the first problem, with the file and, for a bad entry, the cell. The
// cheap checks of size, entry count and colours come first because the loop over the cells indexes
// level.tiles up to width * height.
void GameScene::ValidateLevel() const {
    const std::string file = levelPath.empty() ? "Levels/" + std::to_string(levelNumber) : levelPath;
    if (level.width <= 0 || level.height <= 0)
        throw BoardLoadError(fmt::format("{}: the board is {} x {}", file, level.width, level.height));
    // Each side is widened before multiplying, so large dimensions do not overflow int. Entries
    // beyond this count are accepted and not looked at.
    const size_t cells = size_t(level.width) * size_t(level.height);
    if (level.tiles.size() < cells)
        throw BoardLoadError(fmt::format("{}: \"tiles\" has {} entries, the board needs {} ({} x {})", file,
                                         level.tiles.size(), cells, level.width, level.height));
    if (level.availableColors.empty())
        throw BoardLoadError(fmt::format("{}: \"availableColors\" is empty, so no block can be made", file));
    // A null entry fails both casts and ends in the last branch, so after this loop the first
    // width * height entries are known to be non-null. RandomBlock is let through without a pool
    // of its own. On a board 9 wide, cell 11 is reported as column 2, row 1.
    for (size_t i = 0; i < cells; ++i) {
        const LevelTile* t = level.tiles[i].get();
        std::string why;
        if (auto* b = dynamic_cast<const BlockTile*>(t)) {
            if (b->type != BlockType::RandomBlock && !gamePools->PoolOfBlock(b->type))
                why = fmt::format("block type {} yields no tile", host::EnumName(b->type));
        } else if (auto* bo = dynamic_cast<const BoosterTile*>(t)) {
            if (!bo->IsPlaceable())
                why = fmt::format("booster type {} cannot be placed", host::EnumName(bo->type));
        } else {
            why = "the entry has no \"$type\"";
        }
        if (!why.empty())
            throw BoardLoadError(fmt::format("{}: cell {} (column {}, row {}): {}", file, i,
                                             int(i) % level.width, int(i) / level.width, why));
    }
    ValidateBigBlocks(file);
}

void GameScene::ValidateBigBlocks(const std::string& file) const {
    // A big block that does not fit would split at run time; the first fault refuses the level.
    const std::vector<BigBlockFault> faults = FindBigBlockFaults(level);
    if (faults.empty()) return;
    const BigBlockFault& f = faults.front();
    const int w = level.width;
    auto where = [&](int i) { return fmt::format("cell {} (column {}, row {})", i, i % w, i / w); };
    // Gives no value for a cell that holds something other than a block; the last message below
    // words that case as a booster.
    auto typeAt = [&](int i) -> std::optional<BlockType> {
        auto* b = dynamic_cast<const BlockTile*>(level.tiles[size_t(i)].get());
        return b ? std::optional<BlockType>(b->type) : std::nullopt;
    };
    using Kind = BigBlockFault::Kind;
    // These two kinds are about a BigSpot cell itself, so they are reported before the text about
    // the big block is put together from the type at f.cell.
    if (f.kind == Kind::Uncovered || f.kind == Kind::Shared)
        throw BoardLoadError(fmt::format("{}: {}: a BigSpot belongs to {} big blocks", file, where(f.cell),
                                         f.kind == Kind::Uncovered ? "no" : "two"));
    const std::string big =
        fmt::format("{}: {}: the big block {} needs BigSpot cells right of, above and above-right of it",
                    file, where(f.cell), host::EnumName(*typeAt(f.cell)));
    // Thrown before f.other is looked up, because spots that lie off the board have no cell to
    // describe.
    if (f.kind == Kind::SpotsOffBoard) throw BoardLoadError(big + "; they lie off the board");
    const auto spot = typeAt(f.other);
    throw BoardLoadError(fmt::format("{}; {} is {}", big, where(f.other),
                                     spot ? host::EnumName(*spot) : std::string("a booster")));
}

// ---------------------------------------------------------------------------------------------
// Grid queries

TileEntity* GameScene::FindTile(int index) const {
    // Null means either an index off the board or a cell that is empty at the moment; callers
    // cannot tell the two apart from the result.
    if (index < 0 || index >= int(tileEntities.size())) return nullptr;
    return tileEntities[index];
}

int GameScene::FindTileIndex(const TileEntity* tile) const {
    if (!tile) return -1;
    // Tiles mostly stay where they were last found; the whole board is searched only after a move.
    const int hint = tile->cellHint;
    // The hint is trusted only if the cell it names still holds this very tile, so an outdated
    // hint costs a search but cannot give a wrong index. A tile in no cell is searched for in full
    // on each call and returns -1.
    if (hint >= 0 && hint < int(tileEntities.size()) && tileEntities[size_t(hint)] == tile) return hint;
    for (size_t i = 0; i < tileEntities.size(); ++i)
        if (tileEntities[i] == tile) {
            tile->cellHint = int(i);
            return int(i);
        }
    return -1;
}

bool GameScene::IsValidTileEntity(TileDef d) const {
    return d.x >= 0 && d.x < width() && d.y >= 0 && d.y < height();
}

bool GameScene::IsColorBlock(const TileEntity* tile) {
    auto* b = dynamic_cast<const Block*>(tile);
    return b && b->IsColorBlock();
}
bool GameScene::IsEmptyBlock(const TileEntity* tile) {
    return IsBlockType(tile, BlockType::Empty);
}
bool GameScene::IsEmptyBlock(int x, int y) const {
    // Both coordinates are checked before they are combined, since on a board 9 wide x = 9, y = 0
    // would otherwise give index 9, the first cell of the next row. A position off the board
    // counts as empty, while a cell on the board holding null does not, because a null tile has no
    // block type.
    if (!IsValidTileEntity({x, y})) return true;
    return IsEmptyBlock(FindTile(y * width() + x));
}
bool GameScene::IsNoneBlock(const TileEntity* tile) {
    return IsBlockType(tile, BlockType::None);
}
bool GameScene::IsStoneBlock(const TileEntity* tile) {
    // The cast comes first so that null and tiles other than blocks answer false without IsStatics
    // being called on them.
    return dynamic_cast<const Block*>(tile) && tile->IsStatics();
}
bool GameScene::IsBoosterBlock(const TileEntity* tile) {
    return dynamic_cast<const Booster*>(tile) != nullptr;
}
bool GameScene::IsBlockType(const TileEntity* tile, BlockType type) {
    auto* b = dynamic_cast<const Block*>(tile);
    return b && b->type == type;
}

// Passes null through, so the result of a pool request can be handed in directly.
TileEntity* GameScene::CreateBlock(TileEntity* tile) {
    if (tile) tile->Spawn();
    return tile;
}

int GameScene::GetSortOrder(int idx) const {
    if (width() <= 0) return 0;
    // Integer division truncates, so a tile in no cell (-1) sorts as column -1 of row 0.
    return GetSortOrder(idx % width(), idx / width());
}
int GameScene::GetSortOrder(int i, int j) const {
    // Columns further left get higher orders, and within a column upper rows do. On a 9 x 9 board
    // column 0 runs from 909 in row 0 to 901 in row 8, and column 1 starts at 809. The step of 100
    // keeps the columns' ranges apart as long as the board has at most 100 rows.
    return (width() - i) * 100 + height() - j;
}

bool GameScene::IsLockedCell(int idx) const {
    // Indexes off the board, such as the -1 of a tile in no cell, count as not locked.
    if (idx < 0 || idx >= int(blockers.size())) return false;
    const Blocker* b = blockers[idx];
    return b && b->LockBlock;
}

// Compares object addresses against the tiles only, so the object of a blocker or of a tile
// outside the grid gives -1.
int GameScene::CellIndexOfObject(const host::Object* o) const {
    for (size_t i = 0; i < tileEntities.size(); ++i)
        if (tileEntities[i] && &tileEntities[i]->object() == o) return int(i);
    return -1;
}

// Places cell (0, 0) at the origin with rows going down, hence the negative y. With a pitch of
// 0.64, column 2 of row 1 is at (1.28, -0.64). BuildBoard shifts the result to centre the board.
host::Vec2 GameScene::UncentredPosition(int col, int row) const {
    return {col * HorizontalPitch(), -row * VerticalPitch()};
}

// Sizes the camera so that the visible width is zoom times the longer side of the board, measured
// between the centres of its outer cells. For 9 x 9 cells at pitch 0.64 that side is 5.12; with
// zoom 1.2 on a 1080 x 1920 screen the orthographic size is 1.2 * 5.12 * 1.778 * 0.5, about 5.46.
void GameScene::FitCamera() {
    const float W = HorizontalPitch() * float(width() - 1);
    const float H = VerticalPitch() * float(height() - 1);
    const float m = std::max(W, H);
    const host::Vec2 screen = host::Camera::ScreenSize();
    const float zoom = gameConfig.GetZoomLevel(screen.x, screen.y);
    if (mainCamera && screen.x > 0) mainCamera->orthographicSize = zoom * m * (screen.y / screen.x) * 0.5f;
    const float denom = zoom * HorizontalPitch() * 9;
    // The zoom cancels out, leaving the longer side over nine pitches: 5.12 / 5.76, about 0.89,
    // for a 9 x 9 board. MapScalerFor gives the same value for the camera size set above.
    mapScaler = denom != 0 ? (zoom * m) / denom : 1.0f;
}

float GameScene::ZoomFactor() const {
    const host::Vec2 screen = host::Camera::ScreenSize();
    // An unknown screen size or a default zoom that is not positive gives the neutral factor 1,
    // which also keeps the division below away from zero. A zoom of 1.5 against a default of 1.2
    // gives 1.25.
    if (screen.x <= 0 || screen.y <= 0 || gameConfig.defaultZoomLevel <= 0) return 1;
    const float zoom = gameConfig.GetZoomLevel(screen.x, screen.y);
    return zoom > 0 ? zoom / gameConfig.defaultZoomLevel : 1;
}

float GameScene::MapScalerFor(float orthographicSize) const {
    // The camera a board of nine columns would get at this zoom: a flying tile ends at the size
    // it would have on that board, whatever camera this one uses.
    const host::Vec2 screen = host::Camera::ScreenSize();
    const float zoom = gameConfig.GetZoomLevel(screen.x, screen.y);
    const float nineColumns = screen.x > 0 ? zoom * 9 * HorizontalPitch() * (screen.y / screen.x) * 0.5f : 0;
    return nineColumns > 0 ? orthographicSize / nineColumns : 1.0f;
}

// ---------------------------------------------------------------------------------------------
// Build

void GameScene::BuildBoard() {
    // The grid lists hold plain pointers to pooled tiles and blockers, so they are emptied
    // together with the pools; an old pointer left in a cell could name an object that is already
    // in use elsewhere on the new board.
    gamePools->Reset();
    if (scoreTextPool) scoreTextPool->Reset();
    tileEntities.clear();
    blockers.clear();
    tilePositions.clear();
    generatedCollectables = 0;
    neededCollectables = 0;
    // Adds up the amounts of the goals for the two collectable kinds; other goals do not count.
    // The loop over the cells below counts the collectables the board starts with in
    // generatedCollectables.
    for (const auto& g : level.goals)
        if (auto* c = dynamic_cast<const CollectBlockGoal*>(g.get());
            c && (c->blockType == BlockType::Collectable || c->blockType == BlockType::BigCollectable))
            neededCollectables += c->amount;

    const int w = width(), h = height();
    // Must be set before the first pass, because UncentredPosition and the centring offsets both
    // use the pitch, here 0.62 + 0.02 = 0.64.
    blockWidth = blockHeight = 0.62f;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int idx = row * w + col;
            // The pools can still yield no tile for a level that passed validation, so the result
            // is checked before it is spawned. Even a None cell gets a tile for now, which gives
            // the next pass a position to record.
            TileEntity* tile = gamePools->GetTileEntity(level, *level.tiles[idx]);
            if (!tile) throw BoardLoadError(fmt::format("level {}: cell {} yields no tile", level.id, idx));
            tile->Spawn();
            tile->transform().SetPosition(UncentredPosition(col, row));
            tileEntities.push_back(tile);
            tile->SetSortOrder("Default", GetSortOrder(idx));
            if (dynamic_cast<ICollectable*>(tile)) ++generatedCollectables;
        }
    }
    const float W = HorizontalPitch() * float(w - 1);
    const float H = VerticalPitch() * float(h - 1);
    const float anchorY = levelLocation ? levelLocation->transform().position().y : 0.0f;
    // Second pass: moves the whole grid so that its centre lies at x = 0 and at the height of
    // levelLocation, then records each cell's centre. Nine columns at pitch 0.64 span 5.12, so
    // column 0 moves to -2.56 and column 8 to 2.56. It has to run before None tiles are taken out,
    // as it dereferences the tile of every cell.
    for (int idx = 0; idx < w * h; ++idx) {
        TileEntity* tile = tileEntities[idx];
        host::Vec3 p = tile->transform().position();
        p.x += -W / 2;
        p.y += H / 2 + anchorY;
        tile->transform().SetPosition(p);
        tilePositions.push_back(p.xy());
    }
    // Third pass: puts the blockers on the centres recorded above and empties the None cells.
    for (int idx = 0; idx < w * h; ++idx) {
        const LevelTile& lt = *level.tiles[idx];
        Blocker* blocker = nullptr;
        if (lt.blockerType != BlockerType::None) {
            if (ObjectPool* pool = gamePools->GetBlockerPool(lt.blockerType)) {
                if (host::Object* o = pool->GetObject()) {
                    blocker = o->GetComponent<Blocker>();
                    if (blocker) {
                        o->transform().SetPosition(tilePositions[idx]);
                        blocker->Spawn();
                        // One higher than the tile in the same cell, so the blocker sorts above
                        // what it covers.
                        blocker->SetSortOrder("Default", GetSortOrder(idx) + 1);
                    }
                }
            }
        }
        // Pushed even when null, so that blockers stays in step with tileEntities by index.
        blockers.push_back(blocker);
        if (auto* bt = dynamic_cast<const BlockTile*>(&lt); bt && bt->type == BlockType::None) {
            TileEntity* tile = tileEntities[idx];
            tile->Explode(this);
            // The cell lets go of the tile before the pool takes it back, so no cell points at a
            // pooled tile. The cell's entry in tilePositions stays.
            tileEntities[idx] = nullptr;
            ReturnToPool(&tile->object());
        }
    }
    SetUpSpecialTiles();
    RefreshBlocksIcon();
    FitCamera();
    // What the level can show later is made ready now, while the level is loading anyway.
    if (!levelPictures_) levelPictures_ = object().AddComponent<LevelPictures>();
    // The component is created once and kept on the scene's object; each rebuild only asks it to
    // prepare again.
    levelPictures_->PrepareSoon(*this);
}

// Starts the attempt over without reading or validating the level files again; level and
// gameConfig stay as they are.
void GameScene::RestartGame() {
    // Tasks of the previous attempt (falls, awards, countdown) must not act on the new board.
    StopAllTasks();
    // The tasks these ids named have just been stopped, so the ids are cleared to keep later code
    // from taking them for running ones.
    countdownTask = 0;
    goalsPopupTask_ = 0;
    flyingObjs.clear();
    thrownTiles_.clear();
    // Copies flying into a new booster belong to no pool; their flights were just stopped.
    for (auto& f : collectFlyers_)
        if (f) host::Destroy(f.Get());
    collectFlyers_.clear();
    ResetLevelData();
}

void GameScene::PlaySound(std::string_view audioId) const {
    if (host && !audioId.empty()) host->PlaySound(audioId);
}

void GameScene::StopSound(std::string_view audioId) const {
    if (host && !audioId.empty()) host->StopSound(audioId);
}

std::string GameScene::Text(std::string_view key, std::string_view value) const {
    auto& lang = brixel::LangProxy::Instance();
    // An empty value uses the plain lookup; otherwise it is passed as the argument named "value"
    // for the text to fill in.
    if (value.empty()) return lang.getText(key);
    return lang.getText(key, {{"value", value}});
}

// Tests from the top down, so the first threshold reached decides. With thresholds 100, 200 and
// 300, a score of 250 gives 2 stars, 100 gives 1 and 99 gives 0; a score of 300 gives 3, or falls
// through to 2 when no3star is set.
int GetStars(const Level& level, int score) {
    if (score >= level.score3 && !level.no3star) return 3;
    if (score >= level.score2) return 2;
    if (score < level.score1) return 0;
    return 1;
}

}  // namespace Tessel
