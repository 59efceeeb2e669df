// A level's preparation covers what its play then draws: with every frame drawn, a booster going
// off for the first time takes its pictures ready instead of rasterising them then.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "BoardTestSupport.h"
#include "board/LevelPictures.h"
#include "host/Engine.h"
#include "host/Pictures.h"
#include "host/SdlRenderer.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// A board played with every frame drawn at the game's size; the renderer is there before the
// level loads, as the window's is.
class DrawnBoard {
  public:
    explicit DrawnBoard(int level) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = host::SdlRenderer::ForSurface(surface_);
        BoardSession::Options o;
        o.levelNumber = level;
        session_ = std::make_unique<BoardSession>(o);
        session_->engine().SetStepObserver([this](double) { renderer_->RenderFrame(); });
    }
    ~DrawnBoard() {
        session_->engine().SetStepObserver({});
        session_.reset();
        renderer_.reset();
        SDL_FreeSurface(surface_);
    }
    BoardSession& session() { return *session_; }
    // Rasters drawing made and waited for while `play` ran.
    template <class F>
    uint64_t MadeDuring(F play) {
        const uint64_t before = host::SdlRenderer::RastersMadeWhileDrawing();
        play();
        return host::SdlRenderer::RastersMadeWhileDrawing() - before;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<host::SdlRenderer> renderer_;
    std::unique_ptr<BoardSession> session_;
};

struct FirstUse {
    const char* what;
    int level;
    BoosterType inGame;  // None: a tap on the cell sets off what stands there
    int col, row;
};

class LevelPicturesPlay : public host::testing::TempDataDir,
                          public ::testing::WithParamInterface<FirstUse> {};
class UndrawnLevel : public host::testing::TempDataDir {};

}  // namespace

TEST_P(LevelPicturesPlay, TheFirstBlastTakesItsPicturesReady) {
    const FirstUse& c = GetParam();
    for (const bool dropped : {false, true}) {
        // What a level prepared and did not use goes with it.
        EXPECT_EQ(host::RastersAheadCount(), 0u) << c.what << ": left by the level before";
        DrawnBoard board(c.level);
        BoardSession& session = board.session();
        ASSERT_TRUE(session.Idle(5));
        const LevelPictures* prepared = session.scene().object().GetComponent<LevelPictures>();
        ASSERT_NE(prepared, nullptr);
        EXPECT_GT(prepared->asked(), 0u) << c.what;
        // The control: the same play with the prepared rasters thrown away makes them as it goes,
        // so the counter does see this blast's pictures.
        if (dropped) host::DropRastersAhead();
        const uint64_t made = board.MadeDuring([&] {
            if (c.inGame != BoosterType::None) {
                // Put on the cell from the booster button, then set off there.
                ASSERT_TRUE(session.PressBooster(c.inGame)) << c.what;
                session.Tap(c.col, c.row);
                session.Idle(10);
            }
            session.Tap(c.col, c.row);
            session.Idle(10);
        });
        if (dropped)
            EXPECT_GT(made, 0u) << c.what << ": the blast drew nothing new";
        else
            EXPECT_EQ(made, 0u) << c.what << ": rasterised while the blast played";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, LevelPicturesPlay,
    ::testing::Values(FirstUse{"level 30's colour bomb on the board", 30, BoosterType::None, 3, 1},
                      FirstUse{"the in-game dynamite", 7, BoosterType::Dynamite, 1, 1},
                      FirstUse{"the in-game line booster", 17, BoosterType::HorizontalBomb, 3, 3},
                      FirstUse{"the in-game colour bomb", 28, BoosterType::ColorBomb, 2, 4}),
    [](const ::testing::TestParamInfo<FirstUse>& info) { return "Case" + std::to_string(info.index); });

// Nothing is asked for where no renderer draws (the bot, headless tests): no worker time spent.
TEST_F(UndrawnLevel, AsksForNoRasters) {
    BoardSession::Options o;
    o.levelNumber = 30;
    BoardSession session(o);
    ASSERT_TRUE(session.Idle(5));
    const LevelPictures* prepared = session.scene().object().GetComponent<LevelPictures>();
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->asked(), 0u);
    EXPECT_EQ(host::RastersAheadCount(), 0u);
}
