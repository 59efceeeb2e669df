// Rasters made ahead on a worker thread: handed out with the same pixels as one made on the spot,
// once, within bounds; and the note of the rasters a stretch of the run made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/Pictures.h"
#include "host/Services.h"

using namespace host;

namespace {

// A picture with edges and a gradient, so a raster at another size or shape differs.
constexpr const char* SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs>
  <rect x="2" y="2" width="36" height="16" rx="5" fill="url(#g)"/><circle cx="30" cy="10" r="6" fill="#0f0" fill-opacity="0.5"/>
</svg>)svg";

std::shared_ptr<PictureSource> Make(const std::string& name) {
    return std::dynamic_pointer_cast<PictureSource>(MakeSvgPicture(name, SVG));
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

struct RasterisedAhead : ::testing::Test {
    void TearDown() override { Services::ResetAll(); }
};

}  // namespace

TEST_F(RasterisedAhead, APreparedRasterHasTheSamePixelsAndIsTakenOnce) {
    auto picture = Make("Test/Prepared");
    auto fresh = Make("Test/Fresh");
    ASSERT_TRUE(picture && fresh);
    // As drawn, and stretched into another shape.
    const std::vector<std::pair<int, int>> sizes = {{80, 40}, {120, 24}};
    std::vector<RasterAsk> asks;
    for (auto [w, h] : sizes) asks.push_back({picture, w, h});
    RasteriseAhead(asks);
    EXPECT_EQ(RastersAheadCount(), 2u);
    // Once the worker is through, what is handed out is its work.
    for (int i = 0; i < 500 && RastersAheadCount(true) < 2; ++i) SDL_Delay(10);
    ASSERT_EQ(RastersAheadCount(true), 2u);
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        SDL_Surface* taken = picture->Rasterise(w, h);
        SDL_Surface* made = fresh->Rasterise(w, h);
        EXPECT_TRUE(SamePixels(taken, made));
        SDL_FreeSurface(taken);
        SDL_FreeSurface(made);
    }
    EXPECT_EQ(RastersAheadCount(), 0u);
    // Taken, it is gone: the next ask at that size makes one again.
    SDL_Surface* again = picture->Rasterise(80, 40);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, 80);
    SDL_FreeSurface(again);
}

TEST_F(RasterisedAhead, AsksOutsideTheBoundsOrRepeatedAreLeftOut) {
    auto picture = Make("Test/Bounds");
    PicturePtr none;
    RasteriseAhead({{picture, 0, 10},
                    {picture, 10, 5000},
                    {none, 10, 10},
                    {picture, 16, 8},
                    {picture, 16, 8},
                    // Over 31 MB each: the third would pass the budget.
                    {picture, 4096, 2000},
                    {picture, 2000, 4096},
                    {picture, 4096, 4096}});
    EXPECT_EQ(RastersAheadCount(), 3u);
    DropRastersAhead();
    EXPECT_EQ(RastersAheadCount(), 0u);
    // Dropped, and the worker stopped: pictures rasterise as ever, and can be prepared again.
    SDL_Surface* s = picture->Rasterise(16, 8);
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);
    RasteriseAhead({{picture, 16, 8}});
    EXPECT_EQ(RastersAheadCount(), 1u);
}

TEST_F(RasterisedAhead, RastersMadeWhileNotingAreListedOnceEachInOrder) {
    auto a = Make("Test/A");
    auto b = Make("Test/B");
    auto rasterise = [](const std::shared_ptr<PictureSource>& p, int w, int h) {
        SDL_FreeSurface(p->Rasterise(w, h));
    };
    rasterise(a, 8, 8);  // before: not noted
    NoteRasters(true);
    rasterise(b, 20, 10);
    rasterise(a, 40, 20);
    rasterise(b, 20, 10);
    RasteriseAhead({{a, 60, 30}});
    rasterise(a, 60, 30);  // taken ready, still made for the screen
    NoteRasters(false);
    rasterise(a, 80, 40);
    const std::vector<NotedRaster> noted = NotedRasters();
    ASSERT_EQ(noted.size(), 3u);
    const std::vector<std::tuple<std::string, int, int>> want = {
        {"Test/B", 20, 10}, {"Test/A", 40, 20}, {"Test/A", 60, 30}};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(std::tie(noted[i].path, noted[i].w, noted[i].h), want[i]) << i;
}

TEST_F(RasterisedAhead, DroppingOneOwnersAsksLeavesTheOthers) {
    auto picture = Make("Test/Owners");
    const int level = 0, startUp = 0;  // two askers, told apart by address
    RasteriseAhead({{picture, 40, 20, &level}, {picture, 80, 40, &level}, {picture, 60, 30, &startUp}});
    ASSERT_EQ(RastersAheadCount(), 3u);
    DropRastersAheadOf(&level);
    EXPECT_EQ(RastersAheadCount(), 1u);
    EXPECT_FALSE(HasRasterAhead(*picture, 40, 20));
    EXPECT_FALSE(HasRasterAhead(*picture, 80, 40));
    EXPECT_TRUE(HasRasterAhead(*picture, 60, 30));
    // The others' raster is still handed out, once; a dropped size is made on the spot.
    for (int i = 0; i < 500 && RastersAheadCount(true) < 1; ++i) SDL_Delay(10);
    SDL_Surface* kept = picture->Rasterise(60, 30);
    SDL_Surface* made = picture->Rasterise(40, 20);
    ASSERT_TRUE(kept && made);
    EXPECT_EQ(made->w, 40);
    EXPECT_EQ(RastersAheadCount(), 0u);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(made);
    // Asked again after the drop, the same size is prepared anew.
    RasteriseAhead({{picture, 40, 20, &level}});
    EXPECT_TRUE(HasRasterAhead(*picture, 40, 20));
}

// The renderer starts rasters on workers while the first frame is recorded, so the first raster of
// a run may well be made on one while the main thread makes its caches and registers their resets.
TEST_F(RasterisedAhead, AWorkersFirstRasterLeavesTheResetListToTheMainThread) {
    auto picture = Make("Test/OnAWorker");
    ASSERT_TRUE(picture);
    auto resets = std::make_shared<int>(0);  // the hooks stay registered after the test
    SDL_Surface* made = nullptr;
    std::thread worker([&] { made = picture->Rasterise(24, 12); });
    for (int i = 0; i < 50; ++i) Services::OnReset([resets] { ++*resets; });
    worker.join();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->w, 24);
    EXPECT_EQ(made->h, 12);
    SDL_FreeSurface(made);
    Services::ResetAll();
    EXPECT_EQ(*resets, 50);
    // The prepared rasters' own reset is still registered: noting ends with a reset.
    NoteRasters(true);
    Services::ResetAll();
    SDL_FreeSurface(picture->Rasterise(30, 15));
    EXPECT_TRUE(NotedRasters().empty());
}
