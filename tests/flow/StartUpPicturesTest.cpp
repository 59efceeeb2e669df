// The start-up's list of rasters: what one run made is kept, tagged by screen, and the next run
// prepares those, the launch screen's first; a broken list prepares what it can and no more.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "flow/StartUpPictures.h"
#include "host/Files.h"
#include "host/Pictures.h"
#include "player/PlayerFixture.h"

namespace brixel::testing {
namespace {

class StartUpPicturesTest : public PlayerFixture {
  protected:
    std::filesystem::path List() const { return dir / StartUpPictures::FILE_NAME; }
    void WriteList(const std::string& text) const { std::ofstream(List()) << text; }
    std::string ReadList() const {
        std::ifstream in(List());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Draw(const char* path, int w, int h) {
        auto picture = std::dynamic_pointer_cast<host::PictureSource>(host::LoadPicture(path));
        ASSERT_TRUE(picture) << path;
        SDL_FreeSurface(picture->Rasterise(w, h));
    }
};

TEST_F(StartUpPicturesTest, WhatARunDrewIsKeptTaggedByScreen) {
    StartUpPictures::Begin();
    Draw("Map/Logo", 448, 250);
    Draw("Map/Logo", 448, 250);
    StartUpPictures::LaunchScreenDone();
    Draw("Map/Background", 810, 960);
    Draw("Map/Logo", 224, 125);
    StartUpPictures::End();
    EXPECT_EQ(ReadList(), "launch Map/Logo 448 250\nnext Map/Background 810 960\nnext Map/Logo 224 125\n");
    // Once a run: after the end nothing more is noted or kept.
    Draw("Map/Splash", 540, 960);
    StartUpPictures::End();
    EXPECT_EQ(ReadList(), "launch Map/Logo 448 250\nnext Map/Background 810 960\nnext Map/Logo 224 125\n");
}

TEST_F(StartUpPicturesTest, TheNextRunPreparesTheLaunchScreensFirstAndTheRestWhileItWaits) {
    WriteList(
        "launch Map/Logo 448 250\n"
        "launch Map/Splash 540 960\n"
        "next Map/Background 810 960\n"
        // Left out: another tag, sizes that are not sizes, extra or missing fields, a picture
        // that is not there, a path out of the assets.
        "later Map/Logo 10 10\n"
        "launch Map/Logo 0 250\n"
        "launch Map/Logo 448 9999\n"
        "launch Map/Logo 44x 250\n"
        "launch Map/Logo 448 250 1\n"
        "next Map/Logo 448\n"
        "next Map/Nothing 10 10\n"
        "next ../assets/Map/Logo 10 10\n"
        "\n"
        "next Map/Logo 224 125");
    StartUpPictures::Begin();
    EXPECT_EQ(host::RastersAheadCount(), 2u);
    StartUpPictures::PrepareNextScreen();
    EXPECT_EQ(host::RastersAheadCount(), 4u);
    Draw("Map/Logo", 448, 250);  // taken
    EXPECT_EQ(host::RastersAheadCount(), 3u);
    StartUpPictures::LaunchScreenDone();
    StartUpPictures::End();
    // Those nobody drew are freed; the list now says what this run drew.
    EXPECT_EQ(host::RastersAheadCount(), 0u);
    EXPECT_EQ(ReadList(), "launch Map/Logo 448 250\n");
}

// A new player's level 1 asks for its own pictures before the start-up ends: the end frees only
// what the start-up asked for.
TEST_F(StartUpPicturesTest, TheEndLeavesTheRastersOthersAskedFor) {
    WriteList("launch Map/Logo 448 250\nnext Map/Background 810 960\n");
    StartUpPictures::Begin();
    StartUpPictures::PrepareNextScreen();
    const int level = 0;
    host::RasteriseAhead({{host::LoadPicture("Map/Splash"), 54, 96, &level}});
    EXPECT_EQ(host::RastersAheadCount(), 3u);
    StartUpPictures::End();
    EXPECT_EQ(host::RastersAheadCount(), 1u);
    const auto splash = host::LoadPicture("Map/Splash");
    EXPECT_TRUE(host::HasRasterAhead(*splash, 54, 96));
    host::DropRastersAheadOf(&level);
    EXPECT_EQ(host::RastersAheadCount(), 0u);
}

TEST_F(StartUpPicturesTest, ABinaryOrOversizedListPreparesNothing) {
    for (const std::string& text :
         {std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), std::string(100 * 1024, 'x')}) {
        Fresh();
        WriteList(text);
        StartUpPictures::Begin();
        StartUpPictures::PrepareNextScreen();
        EXPECT_EQ(host::RastersAheadCount(), 0u);
    }
}

}  // namespace
}  // namespace brixel::testing
