/*
 * Gives board tests direct hold of a live scene's private state. A GameSceneAccess keeps no state
 * of its own: its constructor binds references to the scene's fields, so a write through it is a
 * write to the scene, and its methods pass calls straight on. Inside() builds one on the spot, and
 * the tile classifiers and timing constants can be used without an instance. A view is valid only
 * as long as the scene it was made from.
 */
#pragma once
// What the board tests and benchmarks reach inside a GameScene beyond its public face: the
// scene names this class a friend. Game code never includes it.
//   Inside(scene).gamePools, Inside(scene).FindTile(3), GameSceneAccess::IsColorBlock(tile)
#include <utility>

#include "board/GameScene.h"

namespace Tessel {

// Copying a view yields a second view of the same scene, and the reference members rule out
// assigning one view to another. Const on a method here covers only the references themselves, not
// what they refer to, so a const forwarder can still call a scene method that changes the board.
class GameSceneAccess {
  public:
    // Binds, never copies: a field that changes later is seen through the view at once. A
    // reference must be bound at construction, so a new field needs both a declaration below and
    // an initialiser here, in the same order, because members are initialised in declaration
    // order.
    explicit GameSceneAccess(GameScene& s)
        : scene(s),
          gamePools(s.gamePools),
          blockFallSpeed(s.blockFallSpeed),
          horizontalSpacing(s.horizontalSpacing),
          verticalSpacing(s.verticalSpacing),
          backgroundColors(s.backgroundColors),
          gameStarted(s.gameStarted),
          gameFinished(s.gameFinished),
          accTime(s.accTime),
          suggestedMatch(s.suggestedMatch),
          suggestedMatchBlocks(s.suggestedMatchBlocks),
          flyingObjs(s.flyingObjs),
          currentlyAwardingBoosters(s.currentlyAwardingBoosters),
          animPlaying(s.animPlaying),
          boosterUsingList(s.boosterUsingList),
          currentBoosterButton(s.currentBoosterButton),
          applyingPenalty(s.applyingPenalty),
          generatedCollectables(s.generatedCollectables),
          neededCollectables(s.neededCollectables),
          _bgTiles(s._bgTiles),
          levelPath(s.levelPath),
          configPath(s.configPath),
          pointQuery(s.pointQuery),
          loadError(s.loadError) {}

    GameScene& scene;
    // A reference to the pointer itself: assigning here repoints the scene's own field instead of
    // altering the pools behind it.
    GamePools*& gamePools;
    float& blockFallSpeed;
    float& horizontalSpacing;
    float& verticalSpacing;
    std::vector<host::Color>& backgroundColors;
    bool& gameStarted;
    bool& gameFinished;
    float& accTime;
    bool& suggestedMatch;
    std::vector<PooledRef<TileEntity>>& suggestedMatchBlocks;
    std::vector<host::Ref<host::Object>>& flyingObjs;
    bool& currentlyAwardingBoosters;
    bool& animPlaying;
    std::vector<PooledRef<TileEntity>>& boosterUsingList;
    BuyBoosterButton*& currentBoosterButton;
    bool& applyingPenalty;
    int& generatedCollectables;
    int& neededCollectables;
    std::vector<BgTile*>& _bgTiles;
    std::string& levelPath;
    std::string& configPath;
    // Assigning a callable here replaces the one the scene holds, for as long as the scene keeps
    // it.
    std::function<host::Object*(host::Vec2 world)>& pointQuery;
    std::string& loadError;

    using UsedBoosterMap = GameScene::UsedBoosterMap;
    // Constants of the class, not of one scene, so a test can compute a wait from them before any
    // scene exists.
    static constexpr float timeBetweenMatchSuggestions = GameScene::timeBetweenMatchSuggestions;
    static constexpr float endGamePopupDelay = GameScene::endGamePopupDelay;

    // The scene's own steps, called as the scene would call them.
    template <class... A>
    decltype(auto) FindTile(A&&... a) const {
        // The call is made on the scene with the arguments exactly as given, so overloads and
        // default arguments are settled there, and decltype(auto) hands back a reference where the
        // scene returns one. A braced list cannot be passed through such a forwarder, since the
        // pack has no type to deduce from it.
        return scene.FindTile(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) FindTileIndex(A&&... a) const {
        return scene.FindTileIndex(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) IsLockedCell(A&&... a) const {
        return scene.IsLockedCell(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) GetSortOrder(A&&... a) const {
        return scene.GetSortOrder(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) GetMatches(A&&... a) const {
        return scene.GetMatches(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) GetBoosterMatches(A&&... a) const {
        return scene.GetBoosterMatches(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) GetCreateBoosterType(A&&... a) const {
        return scene.GetCreateBoosterType(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) CanCreateBooster(A&&... a) const {
        return scene.CanCreateBooster(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) FindBottom(A&&... a) const {
        return scene.FindBottom(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) UncentredPosition(A&&... a) const {
        return scene.UncentredPosition(std::forward<A>(a)...);
    }
    bool HasTileMoving() const { return scene.HasTileMoving(); }
    bool InputGateOpen() const { return scene.InputGateOpen(); }
    int RunningBoosterTasks() const { return scene.RunningBoosterTasks(); }
    template <class... A>
    decltype(auto) Text(A&&... a) const {
        return scene.Text(std::forward<A>(a)...);
    }
    // Asks about a cell by its coordinates and so needs a scene; the static overload further down
    // takes a tile pointer instead.
    bool IsEmptyBlock(int x, int y) const { return scene.IsEmptyBlock(x, y); }

    void ApplyGravity() { scene.ApplyGravity(); }
    TileEntity* CreateNewBlock() { return scene.CreateNewBlock(); }
    bool CheckForCollectables() { return scene.CheckForCollectables(); }
    void HighlightRandomMatch() { scene.HighlightRandomMatch(); }
    void RefreshBlocksIcon() { scene.RefreshBlocksIcon(); }
    void StopCountdown() { scene.StopCountdown(); }
    // The task is handed on to the caller; the view keeps no hold of it.
    host::Task StartCountdown() { return scene.StartCountdown(); }
    void CheckBlockReset(const std::vector<TileEntity*>& touched) { scene.CheckBlockReset(touched); }
    template <class... A>
    decltype(auto) CreateBooster(A&&... a) {
        return scene.CreateBooster(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) DestroyBooster(A&&... a) {
        return scene.DestroyBooster(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) DestroyBoosterRecursive(A&&... a) {
        return scene.DestroyBoosterRecursive(std::forward<A>(a)...);
    }
    // Spelled out with real parameter types, so a test may leave the options out or write them in
    // braces, which the forwarding templates cannot accept.
    int DestroyTileEntity(TileEntity* tile, int cell, DestroyOptions options = {}) {
        return scene.DestroyTileEntity(tile, cell, options);
    }
    template <class... A>
    decltype(auto) OnBoosterButtonPressed(A&&... a) {
        return scene.OnBoosterButtonPressed(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) ShowScoreText(A&&... a) {
        return scene.ShowScoreText(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) UpdateScore(A&&... a) {
        return scene.UpdateScore(std::forward<A>(a)...);
    }
    template <class... A>
    decltype(auto) PlaySound(A&&... a) const {
        return scene.PlaySound(std::forward<A>(a)...);
    }

    // The scene's tile classifiers.
    static bool IsColorBlock(const TileEntity* t) { return GameScene::IsColorBlock(t); }
    // Shares its name with the cell version above; the argument list picks between the two.
    static bool IsEmptyBlock(const TileEntity* t) { return GameScene::IsEmptyBlock(t); }
    static bool IsNoneBlock(const TileEntity* t) { return GameScene::IsNoneBlock(t); }
    static bool IsStoneBlock(const TileEntity* t) { return GameScene::IsStoneBlock(t); }
    static bool IsBoosterBlock(const TileEntity* t) { return GameScene::IsBoosterBlock(t); }
    static BoosterType GetComboType(BoosterType a, BoosterType b) { return GameScene::GetComboType(a, b); }
};

// The view returned is usually a temporary, but a reference taken from it, as in auto& t =
// Inside(s).accTime, stays good after the statement, because it names the scene's field and not
// the view's.
inline GameSceneAccess Inside(GameScene& scene) {
    return GameSceneAccess(scene);
}

}  // namespace Tessel
