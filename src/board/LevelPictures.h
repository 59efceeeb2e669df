#pragma once
// The pictures a level can show after its first frame (its boosters going off, its blocks and
// blockers breaking), loaded in the first frames of the level and rasterised ahead on a worker
// at the sizes they are first drawn at, so that the first blast of a kind does not stop a frame
// to read and rasterise them. Nothing is asked for when no renderer draws (the bot, tests).
#include <set>
#include <tuple>
#include <vector>

#include "host/Drawable.h"
#include "host/Graphics.h"
#include "host/Object.h"
#include "host/Pictures.h"

namespace host {
class Camera;
}  // namespace host

namespace Tessel {

class GameScene;
class ObjectPool;

class LevelPictures : public host::Behaviour {
  public:
    // The pools whose objects the level can show: every booster and its effects (any level
    // makes boosters, and the in-game ones are always at hand), the tiles and blockers the
    // level holds and the pieces those break into.
    static std::vector<ObjectPool*> PoolsOf(const GameScene& scene);
    // Asks for them from the frame after the level's first is drawn, when the screen has fitted
    // the camera to the board and that frame's own rasters are made, a few pools a frame. Once
    // per level.
    void PrepareSoon(const GameScene& scene) { scene_ = &scene; }
    // All of it now (the board built and the camera fitted).
    void Prepare(const GameScene& scene);
    bool done() const { return done_; }
    size_t asked() const { return asked_; }
    void Update() override;
    void OnDestroy() override;

  private:
    static constexpr double STEP_MS = 2;  // a frame's share
    // The pictures and sizes one pool's objects ask for as they start showing.
    static void DrawsOf(const GameScene& scene, ObjectPool& pool, host::Object& holder,
                        const host::Camera& camera, std::vector<host::FirstDraw>& out);
    void Step(double budgetMs);  // budget < 0: to the end

    const GameScene* scene_ = nullptr;
    int frames_ = 0;
    bool done_ = false;
    std::vector<ObjectPool*> pools_;
    size_t next_ = 0;
    host::Ref<host::Object> holder_;
    std::set<std::tuple<const host::Picture*, int, int>> known_;
    size_t asked_ = 0;
    std::vector<host::PicturePtr> held_;  // kept loaded while the level lasts
};

}  // namespace Tessel
