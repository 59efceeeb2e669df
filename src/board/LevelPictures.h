#pragma once
// The pictures a level can show after its first frame (its boosters going off, its blocks and
// blockers breaking), loaded when the level is built and rasterised ahead on a worker at the
// sizes they are first drawn at, so that the first blast of a kind does not stop the frame to
// read and rasterise them. Nothing is asked for when no renderer draws (the bot, tests).
#include <vector>

#include "host/Graphics.h"
#include "host/Object.h"
#include "host/Pictures.h"

namespace Tessel {

class GameScene;
class ObjectPool;

class LevelPictures : public host::Behaviour {
  public:
    // The pools whose objects the level can show: every booster and its effects (any level
    // makes boosters, and the in-game ones are always at hand), the tiles and blockers the
    // level holds and the pieces those break into.
    static std::vector<ObjectPool*> PoolsOf(const GameScene& scene);
    // The rasters the pools' objects ask for as they start showing, each once.
    static std::vector<host::RasterAsk> AsksOf(const GameScene& scene);

    // Asks for them once the level's first frame has been drawn: the screen fits the camera to
    // the board only then, and that frame's own rasters are made by then. Once per level.
    void PrepareSoon(const GameScene& scene) { scene_ = &scene; }
    // Loads and asks for them now (the board built and the camera fitted).
    void Prepare(const GameScene& scene);
    size_t asked() const { return asked_; }
    void Update() override;
    void OnDestroy() override;

  private:
    const GameScene* scene_ = nullptr;
    int frames_ = 0;
    bool prepared_ = false;
    size_t asked_ = 0;
    std::vector<host::PicturePtr> held_;  // kept loaded while the level lasts
};

}  // namespace Tessel
