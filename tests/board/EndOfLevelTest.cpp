// The end of a level: winning, "next_level", the remaining-moves award, running out with two
// continues, restart and the level's analytics events; and levels that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BoardTestSupport.h"
#include "board/IBoardHost.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Engine.h"
#include "host/Prefs.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Two columns of pairs: tapping the bottom row always finds a pair while the old rows last.
constexpr const char* PAIRS = "1 1 / 2 2 / 3 3 / 4 4";

// Keeps the order in which the events were sent, so tests can check the sequence as well as the
// names.
std::vector<std::string> EventNames(const RecordingBoardHost& h) {
    std::vector<std::string> out;
    for (const auto& e : h.events) out.push_back(e.name);
    return out;
}

}  // namespace

TEST_F(BoardTest, LastMoveThatCompletesTheGoalsWinsWithNoMovesLeft) {
    LevelSketch sketch = Pic(PAIRS);
    sketch.id = 4;
    // With a single move, the tap both meets the goal and uses up the limit. The win has to be
    // looked at before running out, or the player would get the continue popup.
    sketch.limit = 1;
    sketch.goals.push_back(Collect(BlockType::Block4, 2));
    GameScene& s = Start(std::move(sketch));
    Play();
    session->Tap(0, 3);
    // Checked before the board settles: a plain group spends its move at the tap, whereas a group
    // that makes a booster spends it later.
    EXPECT_EQ(s.currentLimit, 0);
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(s.outcome, LevelOutcome::Won);
    EXPECT_EQ(session->host().contexts, std::vector<std::string>{"win"});
    EXPECT_TRUE(Inside(s).gameFinished);
    EXPECT_FALSE(session->TapAccepted());
    const auto names = EventNames(session->host());
    // An assertion and not a mere expectation, because the lines below index both events.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Level_Start");
    EXPECT_EQ(session->host().events[0].params.at("level"), "4");
    EXPECT_EQ(names[1], "Level_Finish_4");
    // Two blocks at 10 points make 20, and the first star needs 100.
    EXPECT_EQ(session->host().events[1].params.at("star"), "0");  // a score of 20 is below score1
}

TEST_F(BoardTest, NextLevelIsUnlockedOnlyByWinningTheNextLevelToPlay) {
    struct Case {
        int stored;  // 0: the key is missing
        int level;
        int after;
        bool unlocked;
    };
    // A missing key counts as level 1 being next, so winning it stores 2. Winning the stored level
    // 7 moves on to 8. Winning level 3 again with 7 stored must not set the progress back.
    for (const Case c : {Case{0, 1, 2, true}, Case{7, 7, 8, true}, Case{7, 3, 7, false}}) {
        // Clears what the previous round stored; the case's own value must be written before Start
        // builds the new session.
        host::Prefs::DeleteAll();
        if (c.stored) host::Prefs::SetInt("next_level", c.stored);
        LevelSketch sketch = Pic(PAIRS);
        sketch.id = c.level;
        sketch.goals.push_back(Collect(BlockType::Block4, 2));
        GameScene& s = Start(std::move(sketch));
        Play();
        session->Tap(0, 3);
        ASSERT_TRUE(session->Idle(10));
        ASSERT_EQ(s.outcome, LevelOutcome::Won);
        EXPECT_EQ(host::Prefs::GetInt("next_level", 0), c.after) << "level " << c.level;
        EXPECT_EQ(s.unlockedNextLevel, c.unlocked) << "level " << c.level;
        // The snapshot has to agree with the stored value in each case, also when nothing was
        // unlocked.
        EXPECT_EQ(session->Snapshot().nextLevel, c.after);
    }
}

TEST_F(BoardTest, RemainingMovesBecomeBombsThatAllGoOffBeforeTheWinScreen) {
    LevelSketch sketch = Pic(PAIRS);
    // The winning tap spends one of the five moves and leaves four, hence the four bombs counted
    // below.
    sketch.limit = 5;
    sketch.award = true;
    sketch.goals.push_back(Collect(BlockType::Block4, 2));
    GameScene& s = Start(std::move(sketch));
    Play();
    session->Tap(0, 3);
    session->Advance(0.7f);  // the settle found the level won
    ASSERT_EQ(s.outcome, LevelOutcome::Won);
    EXPECT_EQ(s.currentLimit, 4);
    session->Advance(2.0f);  // 0.5 s, the banner for 1.5 s
    EXPECT_EQ(session->host().popupsOpened.back(), "Popups/BoosterAwardPopup");
    EXPECT_TRUE(Inside(s).currentlyAwardingBoosters);
    // Samples the limit every quarter second. The first bomb has already taken a move when
    // sampling starts, so the list begins at 3, and the repeated 0 shows that the award stops
    // there and does not go below.
    std::vector<int> limits;
    for (int i = 0; i < 5; ++i) {
        limits.push_back(s.currentLimit);
        session->Advance(0.25f);
    }
    EXPECT_EQ(limits, (std::vector<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(s.gameUi.limitText, "0");
    EXPECT_EQ(session->host().SoundCount("BoosterAward"), 4);
    ASSERT_TRUE(session->Idle(20));
    EXPECT_EQ(session->host().contexts, std::vector<std::string>{"win"});
    // Four bombs made and four set off: the counts must match, or the win screen would have come
    // up over a bomb still waiting.
    EXPECT_EQ(session->host().SoundCount("item_special_create"), 4);
    EXPECT_EQ(session->host().SoundCount("item_special_rocket"), 4);  // every bomb went off
    // Looks at the final board as well, since sound counts alone would not show a booster left
    // standing.
    for (auto* t : s.tileEntities) EXPECT_FALSE(GameSceneAccess::IsBoosterBlock(t));
}

TEST_F(BoardTest, TimeLevelWonWithTimeLeftShowsTheWinScreenWithoutAwards) {
    LevelSketch sketch = Pic(PAIRS);
    sketch.limitType = LimitType::Time;
    sketch.limit = 60;
    // The award is switched on, yet it must not happen: it turns moves into bombs, and a time
    // level has only seconds left.
    sketch.award = true;
    sketch.goals.push_back(Collect(BlockType::Block4, 2));
    GameScene& s = Start(std::move(sketch));
    Play();
    session->Tap(0, 3);
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(session->host().contexts, std::vector<std::string>{"win"});
    EXPECT_EQ(session->host().SoundCount("BoosterAward"), 0);
    // Taken after the win screen opened; three more seconds would show a countdown that was still
    // running.
    const int left = s.currentLimit;
    session->Advance(3);
    EXPECT_EQ(s.currentLimit, left);  // the countdown stopped with the win
}

TEST_F(BoardTest, TwoContinuesThenTheLoseScreen) {
    LevelSketch sketch = Pic(PAIRS);
    sketch.id = 9;
    // One move for each run, and the configuration's continue adds one more, so each round is a
    // single tap. The sketch names no goal, and the filler goal is out of reach.
    sketch.limit = 1;
    GameScene& s = Start(std::move(sketch));
    RecordingBoardHost& h = session->host();
    Play();
    // The first continue costs 900 and the second 1900. With both used, the third run goes to the
    // lose screen without an offer.
    const std::vector<std::string> expected{"no_moves:900", "no_moves:1900", "lose"};
    for (int run = 0; run < 3; ++run) {
        // Each tap clears the bottom pair and the old rows drop: the runs take the 4s, then the
        // 3s, then the 2s. The same cell therefore works three times, whatever colours fall in
        // from above.
        session->Tap(0, 3);
        ASSERT_TRUE(session->Idle(10)) << "run " << run;
        ASSERT_EQ(h.contexts.size(), size_t(run + 1));
        EXPECT_EQ(h.contexts.back(), expected[run]);
        if (run < 2) {
            EXPECT_EQ(s.outcome, LevelOutcome::NoMoves);
            EXPECT_EQ(session->Snapshot().outcome, "no_moves");
            h.BuyContinue(s);
            EXPECT_EQ(s.currentLimit, 1);
            EXPECT_EQ(s.gameUi.limitText, "1");
            // The continue must also open the board for taps again, since running out had closed
            // it.
            EXPECT_TRUE(session->TapAccepted());
        }
    }
    EXPECT_EQ(s.outcome, LevelOutcome::Lost);
    EXPECT_EQ(EventNames(h).back(), "Level_Giveup_9");
    EXPECT_TRUE(h.events.back().params.empty());
}

TEST_F(BoardTest, ContinueOnATimeLevelShowsTheExtraTimeAtOnce) {
    LevelSketch sketch = Pic(PAIRS);
    sketch.limitType = LimitType::Time;
    sketch.limit = 3;
    GameScene& s = Start(std::move(sketch));
    Play();
    // Longer than the whole limit of 3 s, so the time has run out however much of it Play used.
    session->Advance(3.5f);
    ASSERT_TRUE(Inside(s).gameFinished);
    ASSERT_TRUE(session->Idle(2));
    ASSERT_EQ(s.outcome, LevelOutcome::NoMoves);
    EXPECT_EQ(session->host().contexts.back(), "no_moves:800");
    session->host().BuyContinue(s);
    // The continue adds 30 s and the restarted countdown takes its first second at once, so 00:29
    // is shown without any frame in between.
    EXPECT_EQ(s.gameUi.limitText, "00:29");
    EXPECT_FALSE(Inside(s).gameFinished);
}

TEST_F(BoardTest, RestartRebuildsTheAttemptAndSendsLevelStartAgain) {
    LevelSketch sketch = Pic(PAIRS);
    sketch.limit = 1;
    GameScene& s = Start(std::move(sketch));
    Play();
    session->Tap(0, 3);
    ASSERT_TRUE(session->Idle(10));
    ASSERT_EQ(s.outcome, LevelOutcome::NoMoves);
    // Refuses the continue, which turns NoMoves into Lost although both continues are still
    // unused.
    session->host().GiveUp(s);
    EXPECT_EQ(s.outcome, LevelOutcome::Lost);
    session->host().openPopups.clear();  // the lose screen's Replay closes it
    // The checks follow without a frame in between, so the restart has to happen while the message
    // is being sent.
    brixel::Message::Send(brixel::MsgType::GAME_RESTART);
    // Both continues are available again; a restart that kept the old count would go on to the
    // higher price or to the lose screen.
    EXPECT_EQ(s.addMovesOrTimesCnt, 2);
    EXPECT_EQ(s.currentLimit, 1);
    EXPECT_EQ(s.outcome, LevelOutcome::Playing);
    EXPECT_EQ(Name(0, 3), "Block4");
    Play();
    EXPECT_TRUE(session->TapAccepted());
    const auto names = EventNames(session->host());
    // One event for each attempt: the first from Start, the second from the restart.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Level_Start"), 2);
}

// Levels that cannot be played are reported with the file (and cell), never built half-way.
class BadLevel : public host::testing::TempDataDir {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // The temporary stream closes at the end of the statement, so the text is fully on disk
        // before the path is used. Writing to the same name again replaces the old content.
        std::ofstream(path) << text;
        return path.string();
    }
    // Builds a session from the file and returns the load error's text, or "" if it loaded, which
    // then fails the caller's searches. An exception of another type is not caught and fails the
    // test by itself.
    std::string Failure(const std::string& file) {
        BoardSession::Options o;
        o.levelFile = file;
        try {
            BoardSession session(o);
        } catch (const BoardLoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BadLevel, ReportsTheFileAndTheReason) {
    // A valid tile and a valid colour list, from which the cases are put together so that each
    // gives the reason it is meant to. Some cases leave the colours out and still expect their own
    // reason, such as the unknown limit type or the negative limit; these must be reported ahead
    // of the empty colour list.
    const std::string cell = R"({"$type": "Tessel.Game.Common.BlockTile", "type": "Block1"})";
    const std::string colours = R"("availableColors": ["ColorBlock1"])";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"short.json", R"({"width": 2, "height": 2, "tiles": [)" + cell + "], " + colours + "}",
         "\"tiles\" has 1 entries, the board needs 4"},
        {"bigbear.json",
         R"({"width": 2, "height": 1, "tiles": [)" + cell +
             R"(, {"$type": "Tessel.Game.Common.BlockTile", "type": "BigBear"}], )" + colours + "}",
         "cell 1 (column 1, row 0): block type BigBear yields no tile"},
        {"booster.json",
         R"({"width": 1, "height": 1, "tiles": [{"$type": "Tessel.Game.Common.BoosterTile", "type": "CrossBomb"}], )" +
             colours + "}",
         "booster type CrossBomb cannot be placed"},
        {"notype.json", R"({"width": 1, "height": 1, "tiles": [{"type": "Block1"}], )" + colours + "}",
         "has no \"$type\""},
        {"nocolours.json", R"({"width": 1, "height": 1, "tiles": [)" + cell + "]}",
         "\"availableColors\" is empty"},
        {"enum.json", R"({"width": 1, "height": 1, "limitType": "Turns", "tiles": [)" + cell + "]}", "Turns"},
        {"garbage.json", "not a level", "garbage.json"},
        // Plain JSON with a slip is a syntax error, not a failed decryption.
        {"syntax.json", R"({"width": 1,, "height": 1})", "syntax error"},
        // Numbers that read but cannot be played name their field.
        {"wide.json", R"({"width": 1000, "height": 1000, "tiles": []})", "width: 1000 is outside 1..20"},
        {"tall.json", R"({"width": 2, "height": 21, "tiles": []})", "height: 21 is outside 1..20"},
        {"endless.json",
         R"({"width": 1, "height": 1, "limitType": "Time", "limit": -10, "tiles": [)" + cell + "]}",
         "limit: -10 is outside"},
    };
    for (const auto& c : cases) {
        const std::string file = Write(c.name, c.text);
        const std::string err = Failure(file);
        // The file name must be in each message, because the reason alone would not tell which
        // level is broken. For garbage.json the name is all that is asked for.
        EXPECT_NE(err.find(c.name), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        // Only text that is not JSON at all is taken for the encrypted form.
        if (c.text.front() == '{') EXPECT_EQ(err.find("Base64"), std::string::npos) << c.name << ": " << err;
    }
}

// A continue that pays the player (negative price) or takes moves (negative count) is refused
// when the configuration loads, naming the field.
TEST_F(BadLevel, ConfigurationNumbersThatCannotBePlayedAreRefused) {
    // Each text breaks a single field. A price of 0 is refused as well as a negative one, so a
    // continue cannot be free either.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"numExtraMoves": -5})", "numExtraMoves: -5 is outside 1..1000"},
        {R"({"extraMovesCost": -900})", "extraMovesCost: -900 is outside"},
        {R"({"firstExtraTimeCost": 0})", "firstExtraTimeCost: 0 is outside"},
        {R"({"ingameBoosterCost": {"Dynamite": -1}})", "ingameBoosterCost: -1 is outside"},
        {R"({"maxLives": -3})", "maxLives: -3 is outside"},
    };
    for (const auto& [text, reason] : cases) {
        const std::string file = Write("config.json", text);
        try {
            (void)LoadConfigurationFile(file);
            // Reached only when the load returned normally; without it, a bad value that was
            // accepted would pass unnoticed.
            ADD_FAILURE() << text << " loaded";
        } catch (const BoardLoadError& e) {
            const std::string err = e.what();
            EXPECT_NE(err.find("config.json"), std::string::npos) << err;
            EXPECT_NE(err.find(reason), std::string::npos) << err;
        }
    }
    // The counterpart to the cases above: a number within range loads, even with the other fields
    // left out, so the refusals are due to the values and not to the short file.
    EXPECT_NO_THROW((void)LoadConfigurationFile(Write("config.json", R"({"numExtraMoves": 5})")));
}

TEST_F(BoardTest, RestartInTheMiddleOfABoosterLeavesNothingOfTheOldAttempt) {
    GameScene& s = Start(Pic("1 1 1 1 1 / 2 3 4 2 3"));
    Play();
    session->Tap(0, 0);
    // Well before the booster stands, and the assertion below makes sure of it; otherwise the
    // restart would not interrupt anything.
    session->Advance(0.1f);  // the copies are on their way into the new booster
    ASSERT_TRUE(Inside(s).animPlaying);
    s.RestartGame();
    session->Frame();
    EXPECT_FALSE(Inside(s).animPlaying);
    size_t tiles = 0;
    // Searches from the roots of the scenes and not only below the game scene, so a flying copy
    // attached elsewhere is counted too. The board is 5 x 2, so anything above 10 is left over.
    session->engine().scenes().ForEachRoot([&](host::Object& root) {
        for (auto* t : root.GetComponentsInChildren<TileEntity>(false)) tiles += t != nullptr;
    });
    EXPECT_EQ(tiles, 10u);  // the new board, and no flying copy
    // The level-goals popup of the new attempt opens and closes once: play starts again.
    EXPECT_EQ(session->host().openPopups, std::vector<std::string>{"Popups/LevelGoalsPopup"});
    ASSERT_TRUE(session->Idle(5));
    EXPECT_TRUE(Inside(s).gameStarted);
    // The interrupted tap must not charge its move to the new attempt: the cost of a booster group
    // comes late, and a step still pending from the old attempt would make this 19.
    EXPECT_EQ(s.currentLimit, 20);
}
