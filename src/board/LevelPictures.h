#pragma once
// The pictures a level can show after its first frame (its boosters going off, its blocks and
// blockers breaking), loaded with the level and rasterised ahead on a worker at the sizes they
// are first drawn at, so that the first blast of a kind does not stop a frame
// to read and rasterise them. Nothing is asked for when no renderer draws (the bot, tests).
#include <set>
#include <tuple>
#include <utility>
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
    // Loads them with the level (throwaway copies of the pools' objects), and asks for their
    // rasters from the frame after the level's first is drawn (the screen has fitted the camera
    // to the board by then, and that frame's own rasters are made), about a millisecond a
    // frame. Once per level.
    void PrepareSoon(const GameScene& scene);
    // Both now (the board built and the camera fitted).
    void Prepare(const GameScene& scene);
    bool done() const { return done_; }
    size_t asked() const { return asked_; }
    void Update() override;
    void OnDestroy() override;

  private:
    // The pictures and sizes a pool's object (the copy) asks for as it starts showing.
    static void DrawsOf(const GameScene& scene, const ObjectPool& pool, host::Object* copy,
                        const std::vector<host::PicturePtr>& boosterPictures, const host::Camera& camera,
                        std::vector<host::FirstDraw>& out);
    static constexpr double ASK_MS = 1;  // a frame's share of the asking
    void Ask(double budgetMs);           // budget < 0: all of it

    const GameScene* scene_ = nullptr;
    int frames_ = 0;
    bool done_ = false;
    host::Ref<host::Object> holder_;
    std::vector<std::pair<const ObjectPool*, host::Ref<host::Object>>> copies_;
    size_t next_ = 0;  // the next copy to ask for
    std::set<std::tuple<const host::Picture*, int, int>> known_;
    std::vector<host::PicturePtr> boosterPictures_;  // what a combo can show
    size_t asked_ = 0;
    std::vector<host::PicturePtr> held_;  // kept loaded while the level lasts
};

}  // namespace Tessel
