// The level map: a button per shipped level showing played (with its stars), next and locked; what
// pressing one does; the walk to a newly unlocked level and its start screen; the start popup.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/GameScene.h"
#include "config/BrixelManager.h"
#include "core/ItemType.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/Messages.h"
#include "core/MsgType.h"
#include "flow/FlowFixture.h"
#include "flow/GlobalGameManager.h"
#include "flow/LevelScene.h"
#include "flow/Transition.h"
#include "host/Camera.h"
#include "host/Graphics.h"
#include "host/Prefs.h"
#include "host/SdlRenderer.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/StartGameView.h"
#include "ui/BaseView.h"
#include "ui/ScreenArt.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

// Tests enter the map through Enter, then read its buttons, avatar and scroll position directly.
// What the map should start from, such as stars, the stored next level or a pending win, has to be
// in place before Enter loads the scene. Time moves only through Frames, RunFor, RunUntil and the
// frames run inside Enter and Hosted, so two checks with none of these between them see the same
// moment.
class LevelMap : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
    }
    // Passing 0 leaves the stored next level alone. Tests do that when they have written
    // "next_level" themselves or want to see the map with nothing stored.
    LevelScene& Enter(int nextLevel) {
        if (nextLevel > 0) host::Prefs::SetInt("next_level", nextLevel);
        engine->scenes().LoadScene(LEVEL_SCENE);
        Frames(2);
        EXPECT_NE(LevelScene::Current(), nullptr);
        return *LevelScene::Current();
    }
    // A star counts as lit by its picture, whether or not its object is active. That is why tests
    // check StarsShown separately: hidden stars could otherwise pass for shown ones.
    static int LitStars(const LevelButton& b) {
        int lit = 0;
        for (const auto* star : {&b.star1, &b.star2, &b.star3})
            lit += (*star)->picture == art::StarPicture(true);
        return lit;
    }
    // The avatar stands over the level's button (floating up and down over that spot).
    static void ExpectStandsOn(const LevelScene& map, int level) {
        const host::Vec2 at = host::ui::RectOf(*map.avatar).anchoredPosition;
        const host::Vec2 spot = map.AvatarSpot(*map.ButtonOf(level));
        EXPECT_NEAR(at.x, spot.x, 1e-3) << level;
        // Height is a range because the avatar may be caught anywhere in its float, from the spot
        // itself up to FLOAT_HEIGHT above it. Sideways it has to match, and 1e-3 only absorbs
        // float rounding.
        EXPECT_GE(at.y, spot.y - 1e-3) << level;
        EXPECT_LE(at.y, spot.y + LevelAvatar::FLOAT_HEIGHT + 1e-3) << level;
    }
    static bool StarsShown(const LevelButton& b) {
        return b.star1->object().activeSelf() && b.star2->object().activeSelf() &&
               b.star3->object().activeSelf();
    }
    // Looks for the view, then its BaseView, then a popup of type P in it, and runs one frame
    // after each miss, because the popup may arrive later than the view. It gives up after ten
    // tries and returns nullptr, so callers assert on the result before using it.
    template <class P>
    P* Hosted(const UIType& type) {
        for (int i = 0; i < 10; ++i) {
            if (host::Object* o = UIManager::Instance().FindBuiltUI(type))
                if (auto* view = o->GetComponent<BaseView>(); view && view->_popup)
                    if (auto* p = dynamic_cast<P*>(view->_popup.Get())) return p;
            Frames(1);
        }
        return nullptr;
    }
};

// The map's walk passes over buttons and stretches of path that are off screen, on their promise
// to draw within their grown boxes. Frames with and without that promise must be the same at every
// scroll position, the current level's shine turned to its widest and a button held down.
TEST_F(LevelMap, PassingOverWhatIsOffScreenChangesNoPixel) {
    LevelScene& map = Enter(12);
    Frames(30);
    ASSERT_TRUE(map.scrollView);
    LevelButton& current = *map.ButtonOf(12);
    ASSERT_TRUE(current.shineAnimation);
    // A square is widest at 45 degrees, about 1.41 times its side, so this is the angle at which
    // rays would first stick out of a box that had not grown enough.
    current.shineAnimation->transform().localRotation = 45;
    map.ButtonOf(13)->buttonImage->transform().localScale = {1.1f, 1.1f, 1};
    std::vector<host::ui::RectTransform*> promised;
    // A cullOutside of zero or more marks a node that may be skipped when off screen. A negative
    // value means it is drawn wherever it is.
    for (auto* rt : map.scrollView->object().GetComponentsInChildren<host::ui::RectTransform>())
        if (rt->cullOutside >= 0) promised.push_back(rt);
    // Guards against a comparison that proves nothing because few nodes are culled. With 30
    // buttons, for instance, more than 50 nodes must carry the promise.
    ASSERT_GT(promised.size(), 2 * map.levelButtons.size() - 10);  // buttons and path stretches

    // The engine's own renderer: it keeps its pictures from frame to frame.
    auto frame = [&] {
        // The surface that ReadFrame returns is owned by the pointer and freed with
        // SDL_FreeSurface, also when an assertion leaves the test early.
        engine->renderer().RenderFrame();
        return std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>(engine->renderer().ReadFrame(),
                                                                    SDL_FreeSurface);
    };
    const float middle = map.ContentYFor(current);
    // Steps of 23 from -1300 end at 1299, which makes 114 scroll positions.
    int differing = 0, positions = 0;
    // Level 12 passes from below the bottom edge to above the top one, a little at a time.
    for (float dy = -1300; dy <= 1300; dy += 23, ++positions) {
        map.scrollView->anchoredPosition.y = middle + dy;
        const auto culled = frame();
        std::vector<float> kept;
        // The second frame is drawn with the promise withdrawn from each node. The old values are
        // kept in the same order as the nodes and put back before anything is asserted, so the
        // next position starts with culling on again.
        for (auto* rt : promised) kept.push_back(rt->cullOutside), rt->cullOutside = -1;
        const auto whole = frame();
        for (size_t i = 0; i < promised.size(); ++i) promised[i]->cullOutside = kept[i];
        ASSERT_TRUE(culled && whole);
        // The pitch is the length of a row in bytes, so multiplied by the height it spans the
        // whole pixel block.
        const size_t bytes = size_t(whole->pitch) * size_t(whole->h);
        if (std::memcmp(culled->pixels, whole->pixels, bytes) != 0) {
            ++differing;
            // This failure does not end the test, so the sweep goes on and names each position
            // that differs.
            ADD_FAILURE() << "the frames differ with the content at " << middle + dy;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << positions << " scroll positions";
}

TEST_F(LevelMap, ThereIsAButtonForEveryShippedLevelNumberedInOrder) {
    LevelScene& map = Enter(0);
    ASSERT_EQ(int(map.levelButtons.size()), ShippedLevelCount());
    ASSERT_GE(map.levelButtons.size(), 30u);
    for (size_t i = 0; i < map.levelButtons.size(); ++i) {
        // Levels count from 1 and the list from 0, so index 0 holds level 1. ButtonOf takes the
        // level, not the index.
        EXPECT_EQ(map.levelButtons[i]->numLevel, int(i) + 1);
        EXPECT_EQ(map.levelButtons[i]->numLevelText->text, std::to_string(i + 1));
    }
    // With no stored next level the first is the one to play.
    EXPECT_EQ(map._currentButton->numLevel, 1);
    EXPECT_EQ(map.levelButtons[0]->buttonImage->picture, map.levelButtons[0]->currentButtonSprite);
}

TEST_F(LevelMap, ButtonsShowPlayedWithTheirStarsTheNextAndLocked) {
    // With 5 as the next level, 1 to 4 count as played, 5 is current and 6 upwards are locked.
    // Level 4 gets no star count on purpose: it must show its three stars with none lit, which is
    // different from hiding them.
    host::Prefs::SetInt("next_level", 5);
    GameData::SetStarCount(1, 3);
    GameData::SetStarCount(2, 2);
    GameData::SetStarCount(3, 1);
    LevelScene& map = Enter(0);
    struct Case {
        int level;
        const char* state;
        bool starsShown;
        int lit;
    };
    const Case cases[] = {
        {1, "played", true, 3},   {2, "played", true, 2},  {3, "played", true, 1},
        {4, "played", true, 0},  // played without a star to show
        {5, "current", false, 0}, {6, "locked", false, 0}, {30, "locked", false, 0},
    };
    for (const auto& c : cases) {
        const LevelButton& b = *map.ButtonOf(c.level);
        const host::PicturePtr want = std::string(c.state) == "played"    ? b.playedButtonSprite
                                      : std::string(c.state) == "current" ? b.currentButtonSprite
                                                                          : b.lockedButtonSprite;
        EXPECT_EQ(b.buttonImage->picture, want) << c.level;
        EXPECT_EQ(StarsShown(b), c.starsShown) << c.level;
        EXPECT_EQ(LitStars(b), c.lit) << c.level;
        EXPECT_EQ(b.shineAnimation->activeSelf(), std::string(c.state) == "current") << c.level;
        EXPECT_EQ(b.lockIcon->activeSelf(), std::string(c.state) == "locked") << c.level;
    }
    EXPECT_EQ(map._currentButton->numLevel, 5);
}

TEST_F(LevelMap, PressingAButtonOpensItsStartScreenUnlessLockedOrOutOfLives) {
    LevelScene& map = Enter(4);
    // Level 7 lies beyond the next level, 4, so the press must leave the map on top.
    map.ButtonOf(7)->OnButtonPressed();
    EXPECT_EQ(Top(), &UIType::MapView);

    map.ButtonOf(2)->OnButtonPressed();
    ASSERT_EQ(Top(), &UIType::StartGameView);
    auto start = std::dynamic_pointer_cast<StartGameContext>(ContextManager::Instance().PeekOrNull());
    EXPECT_EQ(start->numLevel, 2);
    // Back to the map, so that the next press is not made from under the start screen.
    ContextManager::Instance().Pop(UIType::StartGameView);

    // Level 3 is already played and would open its start screen. With no lives the press has to
    // lead to AddVitView instead.
    GameData::SetItemCnt(ItemType::Live, 0);
    map.ButtonOf(3)->OnButtonPressed();
    EXPECT_EQ(Top(), &UIType::AddVitView);
}

TEST_F(LevelMap, WithoutTheButtonPicturesOnlyTheLockedLevelsStayShut) {
    LevelScene& map = Enter(4);
    // Missing art: every node picture failed to load, so all buttons show the same (none).
    for (int level : {4, 7}) {
        LevelButton* b = map.ButtonOf(level);
        // With all three pictures null, comparing the shown picture with the locked one would
        // match for every state. The press must therefore tell locked from open by something other
        // than the picture.
        b->currentButtonSprite = b->playedButtonSprite = b->lockedButtonSprite = nullptr;
        b->Refresh();
    }
    map.ButtonOf(7)->OnButtonPressed();
    EXPECT_EQ(Top(), &UIType::MapView);
    map.ButtonOf(4)->OnButtonPressed();
    ASSERT_EQ(Top(), &UIType::StartGameView);
    auto start = std::dynamic_pointer_cast<StartGameContext>(ContextManager::Instance().PeekOrNull());
    EXPECT_EQ(start->numLevel, 4);
}

TEST_F(LevelMap, AButtonWhoseLevelFileIsMissingShowsTheAlert) {
    // The number just past the shipped levels has no file. Entering with a next level one higher
    // still makes it count as played, so the press gets past the lock and reaches the missing
    // file.
    const int missing = ShippedLevelCount() + 1;
    LevelScene& map = Enter(missing + 1);
    // The map builds buttons for shipped levels only, so the one for the missing level is made by
    // hand.
    auto* button = host::CreateObject("Orphan", &map.scrollView->object())->AddComponent<LevelButton>();
    button->numLevel = missing;
    button->OnButtonPressed();
    Frames(3);
    EXPECT_EQ(Top(), &UIType::MapView);
    // The alert sits on the map scene's own popup stack rather than among the contexts, which is
    // why Top() still reports the map.
    ASSERT_EQ(map.OpenPopupCount(), 1);
    auto* alert = map.currentPopups.back()->GetComponent<AlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentText->text, LangProxy::Instance().getText("LB_NO_LEVEL"));
    EXPECT_EQ(alert->titleText->text, LangProxy::Instance().getText("LB_COMMONT_ALERT"));
}

TEST_F(LevelMap, ANextLevelBeyondTheLastButtonStandsOnTheLast) {
    const int last = ShippedLevelCount();
    LevelScene& map = Enter(last + 5);
    RunFor(0.5f);
    EXPECT_EQ(map._currentButton->numLevel, last);
    ExpectStandsOn(map, last);
    // The next level is past this button, so it shows as played although the avatar stands on it.
    EXPECT_EQ(map.ButtonOf(last)->buttonImage->picture, map.ButtonOf(last)->playedButtonSprite);
}

TEST_F(LevelMap, AfterAWinWithNextTheAvatarWalksOnAndTheNewLevelsStartScreenOpens) {
    // These three values are the state a win followed by "next" leaves behind: level 5 was played,
    // its successor was unlocked, and the player asked to go on. They must be set before the map
    // is entered.
    auto* manager = Tessel::BrixelManager::Instance();
    manager->lastSelectedLevel = 5;
    manager->unlockedNextLevel = true;
    GlobalGameManager::Instance()->GotoNextLevel = true;
    LevelScene& map = Enter(6);
    RunFor(0.2f);
    const auto spotOf = [&](int level) { return map.AvatarSpot(*map.ButtonOf(level)); };
    // After 0.2 s the walk has not begun: the avatar is exactly on level 5 and no start screen is
    // open.
    EXPECT_EQ(host::ui::RectOf(*map.avatar).anchoredPosition, spotOf(5));
    EXPECT_EQ(Top(), &UIType::MapView);
    RunFor(0.5f + 0.8f + 0.1f);
    EXPECT_TRUE(map.EnterDone());
    ExpectStandsOn(map, 6);
    ASSERT_EQ(Top(), &UIType::StartGameView);
    auto start = std::dynamic_pointer_cast<StartGameContext>(ContextManager::Instance().PeekOrNull());
    EXPECT_EQ(start->numLevel, 6);
    // The request is used up by the entry, so a later visit to the map would not find it still
    // set.
    EXPECT_FALSE(GlobalGameManager::Instance()->GotoNextLevel);
}

TEST_F(LevelMap, WithoutAWinTheAvatarStandsOnTheNextLevelAndNothingOpens) {
    host::Prefs::SetInt("avatar_selected", 1);
    LevelScene& map = Enter(6);
    auto* avatar = map.avatar->GetComponent<LevelAvatar>();
    ASSERT_NE(avatar, nullptr);
    RunFor(0.3f);
    EXPECT_TRUE(map.EnterDone());
    ExpectStandsOn(map, 6);
    EXPECT_TRUE(avatar->floating);
    EXPECT_EQ(Top(), &UIType::MapView);
    // It shows the avatar chosen in the settings, and a new choice at once.
    EXPECT_EQ(avatar->face->picture, host::LoadPicture("UI/AvatarBoy"));
    // No frame runs between the message and the check, so the picture must change while the
    // message is being sent.
    Message::Send(MsgType::CHANGE_AVATAR, MsgSubType::AvatarGirl);
    EXPECT_EQ(avatar->face->picture, host::LoadPicture("UI/AvatarGirl"));
}

// A map left alone goes still: the next level's shine and the avatar play for a moment from the
// entry, rest, and play again on the next beat (every 10 s).
TEST_F(LevelMap, TheShineAndTheAvatarPlayOnEntryThenRestUntilTheNextBeat) {
    LevelScene& map = Enter(6);
    host::Transform& shine = map.ButtonOf(6)->shineAnimation->transform();
    const host::ui::RectTransform& avatar = host::ui::RectOf(*map.avatar);
    RunFor(0.5f);
    EXPECT_LT(shine.localRotation, -10);  // turning from where it was built
    RunFor(2.0f);
    // Taken about 2.5 s after entry, when the first play is over. The rest is checked at about 4.5
    // s and 9.5 s against these exact values, and the last run ends at about 10.5 s, past the
    // beat.
    const float angle = shine.localRotation;
    const host::Vec2 at = avatar.anchoredPosition;
    EXPECT_NEAR(angle, -90, 1e-3);  // one play: a quarter turn, its rays where they were
    ExpectStandsOn(map, 6);
    EXPECT_NEAR(at.y, map.AvatarSpot(*map.ButtonOf(6)).y, 1e-3);  // back on its spot
    for (float wait : {2.0f, 5.0f}) {
        RunFor(wait);
        EXPECT_EQ(shine.localRotation, angle) << "resting";
        EXPECT_EQ(avatar.anchoredPosition, at) << "resting";
    }
    RunFor(1.0f);  // past the beat at 10 s
    EXPECT_LT(shine.localRotation, angle - 10);
    EXPECT_GT(avatar.anchoredPosition.y, at.y + 1);
}

TEST_F(LevelMap, TheStartPopupShowsTheLevelAndPlayTakesItToTheBoard) {
    host::Prefs::SetInt("next_level", 4);
    GameData::SetStarCount(2, 2);
    LevelScene& map = Enter(0);
    map.ButtonOf(2)->OnButtonPressed();
    auto* popup = Hosted<StartGamePopup>(UIType::StartGameView);
    ASSERT_NE(popup, nullptr);
    Frames(1);
    EXPECT_EQ(popup->numLevel, 2);
    EXPECT_NE(popup->levelText->text.find('2'), std::string::npos);
    EXPECT_EQ(popup->shownStars, 2);
    // The popup must have goals, and the group one child for each, so leftover or missing goal
    // icons would show up here.
    EXPECT_GT(popup->goalCount, 0);
    EXPECT_EQ(popup->goalGroup->transform().childCount(), popup->goalCount);

    popup->OnPlay();
    // The choice is recorded as soon as play is pressed, while the board appears only once the
    // transition has ended.
    EXPECT_EQ(Tessel::BrixelManager::Instance()->lastSelectedLevel, 2);
    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    ASSERT_EQ(Active(), GAME_SCENE);
    EXPECT_EQ(host::Object::Find(GAME_SCENE)->GetComponent<Tessel::GameScene>()->levelNumber, 2);
}

TEST_F(LevelMap, TheStartPopupOfAScoreLevelShowsTheScoreInPlaceOfGoals) {
    struct Case {
        int level;
        bool scoreGoal;
    };
    // A next level of 12 leaves both 5 and 4 open to play.
    LevelScene& map = Enter(12);
    for (const Case c : {Case{5, true}, Case{4, false}}) {
        map.ButtonOf(c.level)->OnButtonPressed();
        auto* popup = Hosted<StartGamePopup>(UIType::StartGameView);
        ASSERT_NE(popup, nullptr) << c.level;
        Frames(1);
        EXPECT_EQ(popup->scoreCaption->object().activeSelf(), c.scoreGoal) << c.level;
        EXPECT_EQ(popup->scoreAmount->object().activeSelf(), c.scoreGoal) << c.level;
        EXPECT_EQ(popup->goalCaption->object().activeSelf(), !c.scoreGoal) << c.level;
        // Checks both ways round: the score level must have no goals, and the other must have at
        // least one.
        EXPECT_EQ(popup->goalCount == 0, c.scoreGoal) << c.level;
        if (c.scoreGoal) {
            EXPECT_EQ(popup->scoreAmount->text, "1,200");
        }
        // Closing and waiting brings the map back on top, so the second level is opened from the
        // same state as the first.
        popup->OnCloseClick();
        RunFor(1);
        ASSERT_EQ(Top(), &UIType::MapView);
    }
}

TEST_F(LevelMap, CloseOnTheStartPopupLeavesTheMapAsItWas) {
    LevelScene& map = Enter(3);
    map.ButtonOf(1)->OnButtonPressed();
    auto* popup = Hosted<StartGamePopup>(UIType::StartGameView);
    ASSERT_NE(popup, nullptr);
    popup->OnCloseClick();
    RunFor(1);
    EXPECT_EQ(Top(), &UIType::MapView);
    EXPECT_EQ(Active(), LEVEL_SCENE);
}

TEST_F(LevelMap, TheLocateButtonScrollsBackToTheNextLevel) {
    LevelScene& map = Enter(20);
    RunFor(0.3f);
    const float home = map.scrollView->anchoredPosition.y;
    map.Locate2Level(1, false, false);
    // The jump to level 1 takes effect at once, without a frame. Were the position still the same,
    // the scroll back below would prove nothing.
    EXPECT_NE(map.scrollView->anchoredPosition.y, home);
    // The message is a single shared object and Send is given only the type, so its fields must be
    // filled in before sending.
    auto& msg = MsgMapLocal::Instance();
    msg.levelId = GameData::NextLevel();
    // With autoStart off, locating only scrolls: the map must still be on top at the end.
    msg.autoStart = false;
    MsgMapLocal::Send(MsgType::MAP_LOCATE);
    RunFor(0.6f);
    EXPECT_NEAR(map.scrollView->anchoredPosition.y, home, 1e-3);
    EXPECT_EQ(map._currentButton->numLevel, 20);
    EXPECT_EQ(Top(), &UIType::MapView);
}

TEST_F(LevelMap, PastTheLastLevelTheSignSaysItIsTheLast) {
    // Every level the game numbers ships, so nothing more is coming.
    ASSERT_EQ(ShippedLevelCount(), GameData::MAX_LEVEL);
    LevelScene& map = Enter(GameData::MAX_LEVEL + 1);
    // The sign and its label are looked up by name, so renaming either node breaks this test.
    host::Transform* sign = map.scrollView->object().transform().Find("ComingSoon");
    ASSERT_NE(sign, nullptr);
    host::Transform* label = sign->Find("Text");
    ASSERT_NE(label, nullptr);
    auto* text = label->object().GetComponent<host::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, LangProxy::Instance().getText("LB_MAP_LAST"));
    // After the line above, this can fail only if both keys give the same text, which would mean
    // the sign has no wording of its own.
    EXPECT_NE(text->text, LangProxy::Instance().getText("LB_NO_LEVEL"));
}

}  // namespace
}  // namespace brixel::testing
