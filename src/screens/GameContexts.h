#pragma once
// The contexts the board pushes: the game screen, and the three end-of-level screens with what
// they show (the board, its attempt state, the level and its game panel).
#include "board/GameScene.h"
#include "host/Object.h"
#include "ui/BaseContext.h"

namespace brixel {

struct GameContext : BaseContext {
    explicit GameContext(Tessel::GameScene* scene) : BaseContext(UIType::GameView), gameScene(scene) {}
    host::Ref<Tessel::GameScene> gameScene;
};

// The win and lose screens read the final state through the board, which outlives them.
struct EndGameContext : BaseContext {
    EndGameContext(const UIType& type, Tessel::GameScene* scene)
        : BaseContext(type),
          gameScene(scene),
          gameState(&scene->gameState),
          level(&scene->level),
          gameUi(&scene->gameUi) {}
    host::Ref<Tessel::GameScene> gameScene;
    const Tessel::GameState* gameState;
    const Tessel::Level* level;
    const Tessel::GameUi* gameUi;
};

struct WinContext : EndGameContext {
    explicit WinContext(Tessel::GameScene* scene) : EndGameContext(UIType::WinView, scene) {}
};

struct LoseContext : EndGameContext {
    explicit LoseContext(Tessel::GameScene* scene) : EndGameContext(UIType::LoseView, scene) {}
};

struct NoMovesContext : BaseContext {
    NoMovesContext(Tessel::GameScene* scene, int price)
        : BaseContext(UIType::NoMovesView), gameScene(scene), price(price) {}
    host::Ref<Tessel::GameScene> gameScene;
    int price;
};

}  // namespace brixel
