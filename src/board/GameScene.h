#pragma once
// The board scene: the grid of tiles and blockers, taps, gravity, goals, limits and the end of a
// level. One class over several files: GameScene.cpp (set-up, queries, geometry), GameSceneTap.cpp
// (input and matching), GameSceneGravity.cpp, GameSceneBoosterCreate.cpp, GameSceneGoals.cpp
// (goals, score, limits), GameSceneEnd.cpp (start, end, win, continue); the booster machinery,
// special blocks, blockers and hints are in boosters/GameScene*.cpp.
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "board/GameUi.h"
#include "board/Level.h"
#include "board/ObjectPool.h"
#include "boosters/InGameBoosters.h"
#include "core/BoardTypes.h"
#include "host/Camera.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Task.h"

namespace Tessel {

struct BoardSnapshot;
class BigBlock;
class Block;
class BgTile;
class Blocker;
class Booster;
class GamePools;
class GuideSystem;
class IBoardHost;
class LevelPictures;
class TileEntity;

struct TileDef {
    int x = 0;  // column
    int y = 0;  // row
};

// A level or configuration that cannot be loaded or built; the text names the file (and cell).
struct BoardLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class LevelOutcome { Playing, Won, NoMoves, Lost };

// What GameScene::DestroyTileEntity shows of a tile on its way out; the defaults are a tap's.
struct DestroyOptions {
    bool playSound = true;   // a block's explode sound
    bool playEffect = true;  // the pooled particles of its kind
    bool noFly = false;      // a goal counts it where it stands, without the flight to the panel
    bool noJump = false;     // it flies without the jump first
};

class GameScene : public host::Behaviour {
  public:
    // --- the face the game's screens, flow and tools use; the rest is the board's own ---

    // Set-up before Start (the scene builder).
    IBoardHost* host = nullptr;
    int levelNumber = 1;  // loads "Levels/" + levelNumber unless a level is given
    host::Camera* mainCamera = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The level and the attempt.
    Level level;
    GameConfiguration gameConfig;
    GameState gameState;
    GameUi gameUi;  // what the game screen draws: goals, score, limit
    int currentLimit = 0;
    int addMovesOrTimesCnt = INITIAL_CONTINUES;  // continues the out-of-moves dialog may still offer
    LevelOutcome outcome = LevelOutcome::Playing;
    bool unlockedNextLevel = false;  // set by a win of the next level to play (read by the level map)

    // The grid, row-major: the tile and the blocker of each cell (null: none), and its centre.
    int width() const { return level.width; }
    int height() const { return level.height; }
    std::vector<TileEntity*> tileEntities;
    std::vector<Blocker*> blockers;
    std::vector<host::Vec2> tilePositions;
    float HorizontalPitch() const { return blockWidth + horizontalSpacing; }
    float VerticalPitch() const { return blockHeight + verticalSpacing; }
    // The configured zoom for this screen against the default one (1 without a matching entry):
    // a screen that fits the board its own way scales its fit by it.
    float ZoomFactor() const;
    // The scale a tile flying to the goal panel ends at, for the board camera's size; the game
    // screen sets mapScaler from it once it has fitted the camera.
    float MapScalerFor(float orthographicSize) const;
    float mapScaler = 1;
    // The size of the group a tap on each cell would clear (0: none).
    std::vector<int> GroupSizes() const;
    // Every group a tap would clear, and which one a tap on each cell clears (-1: none).
    struct BoardGroups {
        std::vector<std::vector<TileEntity*>> groups;
        std::vector<int> groupOf;
    };
    BoardGroups Groups() const;
    // Settle tasks that have not finished.
    int PendingSettles() const { return *settles_; }

    // In-game boosters (boosters/GameSceneInGameBoosters.cpp).
    // The button of a stockpiled kind, null for other kinds.
    BuyBoosterButton* BoosterButton(BoosterType kind);
    bool boosterMode = false;
    InGameBoosterPanel ingameBoosterPanel;

    GuideSystem* guideSystem = nullptr;   // the tutorial (boosters/GuideSystem.cpp), on this object
    ObjectPool* scoreTextPool = nullptr;  // the score texts the game screen labels

    // The end screens' choices.
    void Continue();
    void RestartGame();
    void OpenLosePopup();

    // A sound through the board's host (no-op without one); also for the tiles' own helpers.
    void PlaySound(std::string_view audioId) const;
    // Stops every playing instance of a sound (a show's running sound at its end).
    void StopSound(std::string_view audioId) const;

  private:
    // The board's own classes: its tiles, boosters, blockers and guide, the copy for looking
    // ahead, the scripted session and the recording host.
    friend class BgTile;
    friend class BigBlock;
    friend class BigDynamite;
    friend class BigSpotBlock;
    friend class Block;
    friend class BlockBigMerge;
    friend class BlockShoot;
    friend class BlockWithAttack;
    friend class BoardModel;
    friend class BoardSession;
    friend class Booster;
    friend class BuyBoosterButton;
    friend class ColorBomb;
    friend class ColorGenBomb;
    friend class Dynamite;
    friend class GuideSystem;
    friend class LevelPictures;
    friend class RecordingBoardHost;
    friend class TileEntity;
    friend BoardSnapshot TakeSnapshot(const GameScene& scene);
    friend std::string FindPoolFault(const GameScene& scene);
    // Tests and benchmarks reach the rest through this (tests/board/GameSceneAccess.h).
    friend class GameSceneAccess;

    static constexpr float timeBetweenMatchSuggestions = 1.0f;
    static constexpr float endGamePopupDelay = 0.75f;
    static constexpr int INITIAL_CONTINUES = 2;

    // --- fields, in the game's declaration order ---
    GamePools* gamePools = nullptr;
    LevelPictures* levelPictures_ = nullptr;
    float blockFallSpeed = 0.25f;
    float horizontalSpacing = 0.02f, verticalSpacing = 0.02f;
    host::Object* levelLocation = nullptr;
    // Tints of the background pictures, by cell index parity.
    std::vector<host::Color> backgroundColors{host::Color::White(), host::Color::RGB8(0xd8, 0xe0, 0xf0)};
    bool gameStarted = false, gameFinished = false;
    float accTime = 0;
    float blockWidth = 0.62f, blockHeight = 0.62f;
    bool suggestedMatch = false;
    std::vector<PooledRef<TileEntity>> suggestedMatchBlocks;
    std::vector<host::Ref<host::Object>> flyingObjs;
    bool currentlyAwardingBoosters = false, animPlaying = false;
    std::vector<PooledRef<TileEntity>> boosterUsingList;
    // Tiles on their way in no cell that no other list names (a shooter's thrown item): the pool
    // check counts them as placed.
    std::vector<PooledRef<TileEntity>> thrownTiles_;
    host::TaskId countdownTask = 0;
    // One button per stockpiled kind, at the kind's own number (HorizontalBomb, VerticalBomb,
    // Dynamite, ColorBomb).
    static constexpr int IN_GAME_BOOSTER_KINDS = 4;
    std::array<BuyBoosterButton, IN_GAME_BOOSTER_KINDS> boosterButtons;
    BuyBoosterButton* currentBoosterButton = nullptr;  // the button that started booster mode
    bool applyingPenalty = false;
    int ingameBoosterBgTweenId = 0;
    int generatedCollectables = 0, neededCollectables = 0;
    std::vector<BgTile*> _bgTiles;

    // --- set-up before Start (the scripted session) ---
    std::string levelPath;  // overrides the number when set
    std::string configPath = "game_configuration";
    // Maps a world point to the object whose collider is there; unset: the 2D physics query.
    std::function<host::Object*(host::Vec2 world)> pointQuery;
    std::string loadError;  // why the level could not be played, "" when it could
    // Give the records directly instead of loading them (the session, for tests).
    void SetLevel(Level&& level, GameConfiguration&& config);

    // --- grid queries ---
    TileEntity* FindTile(int index) const;
    int FindTileIndex(const TileEntity* tile) const;
    bool IsValidTileEntity(TileDef def) const;
    static bool IsColorBlock(const TileEntity* tile);
    static bool IsEmptyBlock(const TileEntity* tile);
    bool IsEmptyBlock(int x, int y) const;
    static bool IsNoneBlock(const TileEntity* tile);
    static bool IsStoneBlock(const TileEntity* tile);
    static bool IsBoosterBlock(const TileEntity* tile);
    static bool IsBlockType(const TileEntity* tile, BlockType type);
    TileEntity* CreateBlock(TileEntity* tile);
    int GetSortOrder(int idx) const;
    int GetSortOrder(int i, int j) const;
    bool IsLockedCell(int idx) const;
    int CellIndexOfObject(const host::Object* object) const;
    host::Vec2 UncentredPosition(int col, int row) const;
    void FitCamera();

    // --- build ---
    void ResetLevelData();
    // --- taps and matching ---
    bool InputGateOpen() const;
    void DestroyBlock(TileEntity* blockToDestroy);
    void GetMatches(TileEntity* go, std::vector<TileEntity*>& matchedTiles) const;
    // May an in-game booster be put on this tile (a colour block or an obstacle)?
    static bool TakesInGameBooster(const TileEntity* tile);
    mutable std::vector<char> matchListed_;  // GetMatches' cells already listed
    // The booster a tap on this group makes; a tie between kinds is drawn once per group.
    BoosterType GroupBooster(const std::vector<TileEntity*>& group) const;
    // Removes a tile from its cell (a block first takes one damage and stays while it has life
    // left) and returns its score.
    int DestroyTileEntity(TileEntity* tileEntity, int tileIndex, DestroyOptions options = {});
    void ShowScoreText(int score, host::Vec2 pos);
    void PerformMove(bool updateLimits);
    // The tile the pointer would hit at a screen point, or null.
    TileEntity* LocateTap(host::Vec2 screen, int* cellIndex) const;

    // --- gravity ---
    host::Task ApplyGravityAsync(bool onlyGravity, bool hasGravity);
    void ApplyGravity();
    // One column of the fall, its rows below `aboveRow` from the bottom up.
    void SettleColumn(int col, int aboveRow);
    // A big block drops as one piece, by the free run under the lowest of its cells.
    void FallBigBlock(BigBlock& big, int idx);
    int FindBottom(int colStart, int row) const;
    TileEntity* CreateNewBlock();
    bool HasTileMoving() const;
    void MoveTileTo(TileEntity* tile, int toIndex, host::Vec3 from);

    // --- booster creation ---
    BoosterType GetCreateBoosterType(int numMatchedBlocks) const;
    bool CanCreateBooster(int numMatchedBlocks) const {
        return GetCreateBoosterType(numMatchedBlocks) != BoosterType::None;
    }
    BoosterType GetMatchBooster(TileEntity* blockToDestroy) const;
    void CreateBooster(std::vector<TileEntity*> blocksToDestroy, int blockIdx,
                       std::function<void()> onComplete);
    void CreateBooster(BoosterType type, int blockIdx);
    void CreateBooster(Booster* booster, int blockIdx);
    host::Task PlayTileCollectAnim(std::vector<TileEntity*> blocks, int blockIdx, bool needInstantial,
                                   std::function<void()> onComplete);
    void RefreshBoosterIcons();

    // --- goals, score, limits ---
    void AddGoals(Block* block, std::function<void()> OnComplete, bool nofly, bool noJump);
    bool IsGoalComplete(BlockType blockType) const;
    void FlyToGoals(BlockType type, host::Object* flyObj, std::function<void()> onComplete);
    void FlyToGoals(BlockerType type, host::Object* flyObj, std::function<void()> onComplete);
    void UpdateGoals();
    void UpdateScore(int score);
    void SetViewData();
    void UpdateLimitText();
    host::Task StartCountdown();
    void StopCountdown();
    // Starts a time level's countdown once play has begun (the goals panel and a guide's first
    // tip are read first); later calls do nothing.
    void StartClock();
    void ApplyPenalty();
    host::Task AnimateLimitDown(int penalty);

    // --- end of level ---
    void StartGame();
    void CheckEndGame();
    void EndGame();
    host::Task AwardBoosters();
    host::Task OpenWinPopupAsync();
    host::Task OpenNoMovesOrTimePopupAsync();
    void OpenWinPopup();
    void SendEventGameStart();
    void SendEventGameWin();
    void SendEventGameOver();
    bool AllGoalsComplete() const;

    // --- in-game boosters (boosters/GameSceneInGameBoosters.cpp) ---
    // Shows the buttons the level offers, with their badges; runs when the board starts.
    void SetPurchasableBoostersData();
    void OnBoosterButtonPressed(BuyBoosterButton& button);
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();
    // Lifts every tile, blocker and background piece above the overlay, or puts them back.
    void HighlighttAllBlock(bool isShow);

    // --- background ---
    void CreateBackgroundTiles();

    // --- the booster machinery's places (boosters/GameScene*.cpp) ---
    void DestroyBooster(Booster* booster, int score, bool updateLimits, bool noGravity);
    int DestroyConnectedStones(int idx, std::vector<TileEntity*>& touchedMergeBlocks);
    void CheckBlockReset(const std::vector<TileEntity*>& touchedMergeBlocks);
    bool CheckForCollectables();
    int DestroyBlocker(int idx);
    void HandleBoosterCombo(Booster* booster, int idx, std::function<void()> onComplete);
    void HighlightRandomMatch();
    // The shown hint stops and the idle time starts again.
    void EndHint();

    // Booster machinery, implemented in boosters/ ------------------------------------------
    // The boosters of one activation and the tiles each one's pattern listed, in firing order.
    using UsedBoosterMap = std::vector<std::pair<PooledRef<Booster>, std::vector<TileEntity*>>>;
    void DestroyBooster(int tileIdx, int score, bool updateLimits, bool withGravity);
    void DestroyBoosterRecursive(Booster* blockToDestroy, std::vector<TileEntity*>& blocksToDestroy,
                                 UsedBoosterMap& usedBoosters);
    host::Task WaitUseBooster(UsedBoosterMap usedBoosters, int score, bool updateLimits, bool withGravity);
    void WaitDestoryBooster(int tileIdx, Booster* blockToDestroy, int score,
                            std::vector<TileEntity*> blocksToDestroy, bool updateLimits);
    host::Task HandleBoosterComboTask(PooledRef<Booster> blockToDestroy, std::function<void()> onComplete);
    void GetBoosterMatches(TileEntity* go, std::vector<TileEntity*>& matchedTiles) const;
    static BoosterType GetComboType(BoosterType type1, BoosterType type2);
    Booster* ComboBooster(const std::vector<Booster*>& boosterList);
    std::vector<Booster*> GetBoostersInGame() const;
    void RefreshBlocksIcon();
    host::Object* ShowLaserEffect(int fromIdx, int toIdx);
    std::vector<Block*> GetSurroundTiles(int idx, bool withConor) const;
    TileEntity* ReplaceTile(int idx, BlockType replaceType);
    // Empties a cell for a tile that takes its place (a booster, an attacker, a recoloured block):
    // the tile there is destroyed, and one with life left is removed all the same.
    void ClearCellForNewTile(int idx, bool noFly);
    Blocker* AddBlocker(int idx, BlockerType type);
    Blocker* CreateBlocker(int tileIndex);
    host::Task RegenerateLevel();
    // Links big blocks to their spots and gives shooters their facing, once the board is built.
    void SetUpSpecialTiles();
    // Tasks of the booster machinery that have not finished (chains, combos, shows).
    int RunningBoosterTasks() const { return *boosterTasks_; }
    std::shared_ptr<int> boosterTasks_ = std::make_shared<int>(0);
    bool loggedEmptyBoard_ = false;
    // ------------------------------------------------------------------------------------------

    // Builds without NDEBUG check the pool invariant (FindPoolFault) when the last settle of a
    // move ends, and stop on a fault.
    void CheckPoolsAfterSettle() const;
    std::string PoolFault(int ownSettles) const;
    // Nothing is on its way anywhere (no fall, flight, blast or collect animation, no settle but
    // the caller's own): only then is a live tile in no cell a leak rather than a tile in motion.
    bool AtRestBut(int ownSettles) const;

    std::string Text(std::string_view key, std::string_view value = {}) const;

    // --- the scene's own steps ---
    void LoadLevelFiles();
    void ValidateLevel() const;
    void ValidateBigBlocks(const std::string& file) const;
    void BuildBoard();
    void HandleTap();
    void HandleBoosterModeTap();
    void Win();
    void PlaceBoosterTile(Booster* booster, int blockIdx);
    host::Task FireBoardBoosters();
    void OnRestartMessage(const std::any&);
    host::Task LevelGoalsPopupTask();
    // The level's own start: the game screen, the level files, the first attempt.
    void Begin();
    host::Task BeginWhenShown();

    // Shared with the settle tasks, whose frames may outlive the scene by a frame.
    std::shared_ptr<int> settles_ = std::make_shared<int>(0);
    bool levelGiven_ = false;
    bool clockStarted_ = false;
    bool restartListening_ = false;
    host::Object* scoreTexts_ = nullptr;
    host::Object* backgroundRoot_ = nullptr;
    host::TaskId goalsPopupTask_ = 0;
    std::vector<host::Ref<host::Object>> collectFlyers_;
    // The kind drawn for each group (by its members) since the board last changed.
    mutable std::map<std::vector<const TileEntity*>, BoosterType> groupBoosters_;
};

// Turns the encrypted form of a level or configuration file back into text: the resource cipher
// with the application settings' key; tests may put another in its place.
std::function<std::string(std::string_view)>& BoardDecryptor();

// The first place where a tile or blocker is not in exactly one cell or back in its pool (a cell
// pointing at a pooled tile, two cells sharing one, a free object still active, and on a board at
// rest a tile in neither); "" when none.
std::string FindPoolFault(const GameScene& scene);

// Stars of a finished attempt: 3 at score3 unless the level says no3star, 2 at score2, 0 below
// score1, else 1.
int GetStars(const Level& level, int score);

}  // namespace Tessel
