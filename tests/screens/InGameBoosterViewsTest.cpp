// The view side of the in-game boosters, on the game's own board scene: the game screen's booster
// buttons and their badges, the booster-mode overlay (what it lets through, what it darkens), the
// booster and coin purchase popups, the lives and coins dialogs, the item widgets and the tip.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "board/BaseScene.h"
#include "board/BoardTestSupport.h"
#include "core/LangProxy.h"
#include "flow/GameSceneSetup.h"
#include "host/Audio.h"
#include "host/AudioBackend.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/ItemIcons.h"
#include "player/LivesSystem.h"
#include "player/LivesText.h"
#include "player/PlayerFixture.h"
#include "screens/BoosterPopups.h"
#include "screens/EndScreens.h"
#include "screens/GameBoardHost.h"
#include "screens/GameView.h"
#include "screens/ItemWidgets.h"
#include "screens/TopUpContexts.h"
#include "screens/TopUpViews.h"
#include "screens/VideoOffer.h"
#include "ui/ContextManager.h"
#include "ui/LocalizedLabel.h"
#include "ui/TipContext.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::BoosterType;
using Tessel::testing::LevelSketch;
using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

// Looks a key up in the language table. Tests compare a label's drawn text with this, while the
// title checks compare TextID with the raw key.
std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

// The centre of an interface element in screen pixels.
host::Vec2 CentreOf(const host::Object& o) {
    // RectOf takes a non-const object, so the const is cast away here; the element is only read
    // through the const reference.
    const auto& rt = host::ui::RectOf(const_cast<host::Object&>(o));
    const host::ui::Canvas* canvas = rt.canvas();
    // Under a canvas the rectangle is in canvas units and has to be converted to pixels before it
    // can serve as a pointer position. Without a canvas it is used as it stands. A result of {100,
    // 40, 60, 20} gives the centre {130, 50}.
    const host::Rect r = canvas ? canvas->CanvasToScreen(rt.CanvasRect()) : rt.CanvasRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Walks from the object up through its parents, counting the object itself as under the ancestor.
// A null object gives false, so a TopHit that found nothing fails the check instead of crashing
// it.
bool IsUnder(const host::Object* o, const host::Object& ancestor) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (o == &ancestor) return true;
    return false;
}

// Runs a full board session with the game's own scene builder. Start has to come first in a test:
// the view, the popup stack and the recorded sounds that the helpers read belong to the running
// session. Popups and labels change as frames pass, so tests step time with Frame and Advance
// between an action and the check of what is drawn.
class BoosterViews : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Logging stays off for the whole test. A test that reads the log turns it on just around
        // the call it watches.
        host::Log::SetEnabled(false);
    }
    void TearDown() override {
        // The session goes before the base fixture is torn down, so the scene is destroyed while
        // the player state it was started on is still set up.
        session.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }

    Tessel::GameScene& Start(LevelSketch sketch = Pic("1 2 3 / 2 3 1 / 3 1 2")) {
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        // The recording mode keeps a list of the clips played, which Played counts.
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        Tessel::GameConfiguration config = MakeConfig();
        // Units per purchase, with the coin price by kind below. The purchase tests rely on these
        // numbers: 5,000 coins less 1,200 for dynamite leave 3,800, and an empty stock becomes 3.
        config.ingameBoosterAmount = {{BoosterType::HorizontalBomb, 3},
                                      {BoosterType::VerticalBomb, 3},
                                      {BoosterType::Dynamite, 3},
                                      {BoosterType::ColorBomb, 1}};
        config.ingameBoosterCost = {{BoosterType::HorizontalBomb, 900},
                                    {BoosterType::VerticalBomb, 900},
                                    {BoosterType::Dynamite, 1200},
                                    {BoosterType::ColorBomb, 1500}};
        session = std::make_unique<Tessel::BoardSession>(MakeLevel(std::move(sketch)), std::move(config), o);
        Tessel::GameScene& scene = session->scene();
        // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value
        // and this function has to return the scene.
        EXPECT_TRUE(session->Idle(5));
        session->Advance(0.6f);  // the level-goals popup and its panel are gone
        return scene;
    }

    // Dereferences the lookup with no null check, so the game view must already be built. The same
    // holds for the popup stack below.
    static GameView& View() {
        return *UIManager::Instance().FindBuiltUI(UIType::GameView)->GetComponent<GameView>();
    }
    static Tessel::BaseScene& PopupStack() {
        return *host::Object::Find("GameScenePopups")->GetComponent<Tessel::BaseScene>();
    }
    // The popup of that kind on the board scene's stack, waiting a few frames for it to load.
    template <class P>
    P* OpenPopup() {
        // Searches up to ten times and runs a frame after each miss, so a popup that is already up
        // is returned without moving time. Closing popups are passed over, which lets a test tell
        // a reopened popup from the one going away. A null result has cost ten frames.
        for (int i = 0; i < 10; ++i) {
            for (auto& o : PopupStack().currentPopups)
                if (o)
                    if (auto* p = o->GetComponent<P>(); p && !p->isClosing()) return p;
            session->Frame();
        }
        return nullptr;
    }
    // A press and release at a screen point, routed as the event system routes the frame's input.
    static void Click(host::Vec2 p) {
        // Press and release go into one fresh input frame and are processed at once, without
        // running the session. The handler's direct effects, such as coins spent or a popup
        // closing, can therefore be checked right after the call; labels refreshed by the view
        // need a Frame first.
        host::Input input;
        input.BeginFrame();
        input.PointerPressed(p);
        input.PointerReleased(p);
        host::ui::EventSystem::Current().Process(input);
    }
    static void Click(const host::Object& o) { Click(CentreOf(o)); }
    static host::Object* TopHit(host::Vec2 p) {
        const auto hits = host::ui::EventSystem::Current().RaycastAll(p);
        return hits.empty() ? nullptr : hits.front().object;
    }
    // The tip on top says that no video can be shown now.
    static bool NoVideoTipShown() {
        // An empty stack, or another kind of context on top, makes the cast null and the answer
        // false. The comparison with NO_VIDEO_TIP itself also demands a real translation, so a tip
        // that shows the bare key does not count.
        auto tip = std::dynamic_pointer_cast<TipContext>(ContextManager::Instance().PeekOrNull());
        return tip && tip->content == LangProxy::Instance().getText(NO_VIDEO_TIP) &&
               tip->content != NO_VIDEO_TIP;
    }
    // Compares the file name without folder and extension, and in full: a clip "sounds/Button.wav"
    // counts for "Button", while "CoinsPopButton" does not. Gives 0 when nothing is being
    // recorded.
    static int Played(std::string_view clip) {
        int n = 0;
        if (auto* rec = host::Audio::Recording())
            for (const auto& e : rec->Plays())
                if (std::filesystem::path(e.clip).stem() == clip) ++n;
        return n;
    }
    // Counts the requests the host has logged since the session began, not the popups now open. An
    // offer that is closed and asked for again therefore counts 2.
    int BuyPopupsAsked() const {
        const auto& opened = session->host().popupsOpened;
        return int(std::count(opened.begin(), opened.end(), "Popups/BuyBoostersPopup"));
    }
    // The free use spent and the stock empty: the next press asks to buy.
    static void SpendFreeUse(BoosterType kind) {
        // Both writes matter, as the free use is offered before the stock is looked at. They
        // change the player record alone; a test that needs the board button's own amount changed
        // calls UpdateAmount as well.
        GameData::SetFinishUseItem(kind, true);
        GameData::SetItemCnt(kind, 0);
    }

    std::unique_ptr<Tessel::BoardSession> session;
};

// ---------------------------------------------------------------------------------------------
// Buttons

TEST_F(BoosterViews, ButtonsShowTheOfferedKindsWithTheBoardsBadgesAndPressTheBoardsButton) {
    LevelSketch sketch = Pic("1 2 3 / 2 3 1 / 3 1 2");
    sketch.availableBoosters[BoosterType::Dynamite] = false;
    Tessel::GameScene& scene = Start(std::move(sketch));
    GameView& view = View();
    // The order of the array is used by number throughout these tests: 0 is the horizontal rocket,
    // 1 the vertical one, 2 the dynamite and 3 the colour bomb. Turning dynamite off hides index 2
    // and leaves the other indices as they were.
    auto& buttons = view.buyBoosterButtons;
    EXPECT_TRUE(buttons[0]->object().activeSelf());
    EXPECT_TRUE(buttons[1]->object().activeSelf());
    EXPECT_FALSE(buttons[2]->object().activeSelf());
    EXPECT_TRUE(buttons[3]->object().activeSelf());
    // Three buttons stand centred: the middle one on the centre line.
    EXPECT_FLOAT_EQ(host::ui::RectOf(buttons[1]->object()).anchoredPosition.x, 0);

    // Free first use, then the stock, then the offer of more, as the board's model says.
    EXPECT_TRUE(buttons[0]->amountGroup->activeSelf());
    EXPECT_FALSE(buttons[0]->moreGroup->activeSelf());
    EXPECT_EQ(buttons[0]->amountText->text, T("LB_FREE"));
    // Backs up the check above: if the lookup handed the key back, a badge showing the
    // untranslated key would pass as well.
    EXPECT_NE(T("LB_FREE"), "LB_FREE");
    GameData::SetFinishUseItem(BoosterType::HorizontalBomb, true);
    scene.BoosterButton(BoosterType::HorizontalBomb)->UpdateAmount(2);
    // UpdateAmount changes the board's button. The frame lets the view copy that into its badge
    // before the label is read.
    session->Frame();
    EXPECT_EQ(buttons[0]->amountText->text, "2");
    scene.BoosterButton(BoosterType::HorizontalBomb)->UpdateAmount(0);
    session->Frame();
    EXPECT_FALSE(buttons[0]->amountGroup->activeSelf());
    EXPECT_TRUE(buttons[0]->moreGroup->activeSelf());
    EXPECT_EQ(buttons[0]->moreText->text, "0");

    // A press on the vertical rocket's button enters booster mode with that button.
    Click(buttons[1]->object());
    EXPECT_TRUE(scene.boosterMode);
    EXPECT_EQ(Inside(scene).currentBoosterButton, scene.BoosterButton(BoosterType::VerticalBomb));
}

TEST_F(BoosterViews, ThePressOnAnEmptyButtonOpensThePurchasePopupForItOnce) {
    Tessel::GameScene& scene = Start();
    SpendFreeUse(BoosterType::Dynamite);
    scene.BoosterButton(BoosterType::Dynamite)->UpdateAmount(0);
    Click(View().buyBoosterButtons[2]->object());
    EXPECT_FALSE(scene.boosterMode);
    auto* popup = OpenPopup<BuyBoostersPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->buyButton, scene.BoosterButton(BoosterType::Dynamite));
    // One press must make one request. OpenPopup returns the first match, so a doubled popup would
    // go unnoticed without this count.
    EXPECT_EQ(BuyPopupsAsked(), 1);
    // Both texts come from the configuration in Start: a packet of 3, and a price of 1200 written
    // with a thousands separator.
    EXPECT_EQ(popup->boosterAmountText->text, "x3");
    EXPECT_EQ(popup->boosterCostText->text, "1,200");
    EXPECT_EQ(popup->itemBooster->titleTxt->TextID(), "LB_BUY_DYNAMITE_TITLE");
}

// ---------------------------------------------------------------------------------------------
// Overlay

TEST_F(BoosterViews, TheOverlayNamesTheBoosterAndTakesPressesOnlyOnceFadedIn) {
    Tessel::GameScene& scene = Start();
    GameView& view = View();
    host::ui::CanvasGroup& panel = *view.ingameBoosterPanel;
    // Taken while the overlay is still hidden, then used as one fixed probe point. What lies on
    // top there shows whether the overlay takes presses.
    const host::Vec2 settings = CentreOf(view.settingBtn->object());
    EXPECT_FALSE(panel.object().activeSelf());

    ASSERT_TRUE(session->PressBooster(BoosterType::ColorBomb));
    session->Frame();
    EXPECT_TRUE(panel.object().activeSelf());
    // One frame after the press the fade must have begun but not ended. Both bounds are needed,
    // since an overlay that appeared at full strength would make the next check meaningless.
    EXPECT_GT(panel.alpha, 0);
    EXPECT_LT(panel.alpha, 1);
    // Still fading in: the other buttons can be pressed.
    EXPECT_TRUE(IsUnder(TopHit(settings), view.settingBtn->object()));
    EXPECT_EQ(view.ingameItemBooster->titleTxt->TextID(), "LB_BUY_COLORBOMB_TITLE");
    EXPECT_EQ(view.ingameItemBooster->descTxt->object().GetComponent<host::ui::Text>()->text,
              T("LB_BUY_COLORBOMB_DESC"));

    session->Advance(0.5f);
    EXPECT_FLOAT_EQ(panel.alpha, 1);
    // The hit must be the panel object itself, so the overlay is what swallows the press and
    // nothing of the settings button is reached.
    EXPECT_EQ(TopHit(settings), &panel.object());
    host::Object* other = &View().buyBoosterButtons[0]->object();
    Click(*other);  // taken by the overlay: no other booster is picked
    EXPECT_EQ(Inside(scene).currentBoosterButton, scene.BoosterButton(BoosterType::ColorBomb));
    // The picked button is lifted over the overlay with the board; the others stay under it.
    host::Object& picked = View().buyBoosterButtons[3]->object();
    EXPECT_TRUE(IsUnder(TopHit(CentreOf(picked)), picked));
    EXPECT_TRUE(View().buyBoosterButtons[3]->lift->enabled());
    EXPECT_FALSE(View().buyBoosterButtons[0]->lift->enabled());

    // A tap off the board ends booster mode; once faded out the buttons take presses again.
    session->Tap(-3, -3);
    EXPECT_FALSE(scene.boosterMode);
    session->Advance(0.3f);
    EXPECT_FALSE(panel.object().activeSelf());
    EXPECT_TRUE(IsUnder(TopHit(settings), view.settingBtn->object()));
    EXPECT_FALSE(View().buyBoosterButtons[3]->lift->enabled());
}

// Loads a picture and holds it as 32-bit RGBA, so that Brightness can read four bytes a pixel
// whatever the file's own format. The surface stays null when loading or converting fails; the
// test asserts on it before reading a pixel.
struct Screenshot {
    SDL_Surface* surface = nullptr;
    explicit Screenshot(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            // The conversion makes a new surface, which the destructor frees. The loaded one is a
            // separate surface and is released here.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screenshot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Sum of the red, green and blue of the pixel at a screen point.
    int Brightness(host::Vec2 p) const {
        // The point is cut to whole pixels and kept within the picture, so a position on or past
        // the edge reads the nearest border pixel.
        const int x = std::clamp(int(p.x), 0, surface->w - 1), y = std::clamp(int(p.y), 0, surface->h - 1);
        // A row is stepped by its pitch in bytes, which can be more than width times 4. With a
        // pitch of 3200, the pixel at x 10, y 2 starts at byte 6400 + 40 = 6440.
        const auto* px = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return px[0] + px[1] + px[2];
    }
};

TEST_F(BoosterViews, InBoosterModeTheBoardDrawsOverTheDarkOverlayAndThePanelsUnderIt) {
    Tessel::GameScene& scene = Start();
    const host::Camera& cam = *scene.mainCamera;
    // A point on the body of the middle tile, off its symbol, and the screen's buttons.
    const host::Vec2 cell = scene.tilePositions[4] + host::Vec2{-0.2f, 0.2f};
    const host::Vec2 tile = cam.WorldToScreenPoint({cell.x, cell.y, 0}).xy();
    const host::Vec2 button = CentreOf(View().buyBoosterButtons[0]->object());
    const host::Vec2 picked = CentreOf(View().buyBoosterButtons[2]->object());
    // The settings button's body, left of its label.
    const host::Vec2 settings = CentreOf(View().settingBtn->object()) + host::Vec2{-18, 0};
    const auto before = dir / "before.png", during = dir / "during.png";
    // The picture of the normal screen has to be saved before the booster is pressed. The points
    // above are also measured beforehand, so both pictures are read at the same pixels.
    ASSERT_TRUE(session->engine().SaveScreenshot(before.string()));
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    session->Advance(0.5f);
    ASSERT_TRUE(session->engine().SaveScreenshot(during.string()));

    Screenshot a(before), b(during);
    ASSERT_TRUE(a.surface && b.surface);
    // The limits compare a point with itself, so they do not depend on the colour of the art. A
    // tile of brightness 500 must stay above 400 to count as lifted, and a button of 500 must fall
    // below 250 to count as covered.
    EXPECT_GT(b.Brightness(tile), a.Brightness(tile) * 8 / 10) << "the lifted tile is darkened";
    EXPECT_LT(b.Brightness(button), a.Brightness(button) / 2)
        << "the booster button is not under the overlay";
    EXPECT_GT(b.Brightness(picked), a.Brightness(picked) * 8 / 10)
        << "the picked booster's button is darkened";
    // A button with a canvas of its own still draws with the screen, over the board's backdrop.
    EXPECT_GT(a.Brightness(settings), 300) << "the settings button is hidden";
    EXPECT_LT(b.Brightness(settings), a.Brightness(settings) / 2)
        << "the settings button is not under the overlay";
}

// ---------------------------------------------------------------------------------------------
// Purchase

TEST_F(BoosterViews, BuyingWithEnoughCoinsAddsThePacketAndRefreshesTheBadge) {
    Tessel::GameScene& scene = Start();
    SpendFreeUse(BoosterType::Dynamite);
    GameData::SetItemCnt(ItemType::Coin, 5000);
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    auto* popup = OpenPopup<BuyBoostersPopup>();
    ASSERT_NE(popup, nullptr);
    session->Frame();
    EXPECT_EQ(popup->coinsText->text, "5,000");

    // Goes through a real click on the card's button, so the popup's layout and hit testing are
    // covered along with the purchase. Coins, stock and the board's badge are checked before any
    // frame runs.
    Click(popup->object().transform().Find("Card")->Find("BuyButton")->object());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 3800);
    EXPECT_EQ(GameData::GetItemCnt(BoosterType::Dynamite), 3);
    EXPECT_EQ(scene.BoosterButton(BoosterType::Dynamite)->amountText, "3");
    EXPECT_TRUE(popup->isClosing());
    session->Frame();
    EXPECT_EQ(Played("CoinsPopButton"), 1);
    // The board's own amount was right at once; the view's label follows after the frame above.
    EXPECT_EQ(View().buyBoosterButtons[2]->amountText->text, "3");
    EXPECT_TRUE(View().buyBoosterButtons[2]->amountGroup->activeSelf());
    // Closing takes time, and the popup stays on the stack meanwhile. A second is enough for the
    // stack to be empty.
    session->Advance(1);
    EXPECT_EQ(PopupStack().OpenPopupCount(), 0);
    // The next press uses the stock.
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    EXPECT_TRUE(scene.boosterMode);
}

TEST_F(BoosterViews, TooFewCoinsOpenTheCoinShopAndTheOfferComesBackWhenItCloses) {
    Tessel::GameScene& scene = Start();
    SpendFreeUse(BoosterType::ColorBomb);
    GameData::SetItemCnt(ItemType::Coin, 100);
    ASSERT_TRUE(session->PressBooster(BoosterType::ColorBomb));
    auto* popup = OpenPopup<BuyBoostersPopup>();
    ASSERT_NE(popup, nullptr);
    // Calls the button's handler directly. With 100 coins against a price of 1500 nothing may be
    // spent or added, and the ordinary button sound is heard in place of the purchase sound.
    popup->OnBuyButtonPressed();
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 100);
    EXPECT_EQ(GameData::GetItemCnt(BoosterType::ColorBomb), 0);
    session->Frame();
    EXPECT_EQ(Played("Button"), 1);
    EXPECT_EQ(Played("CoinsPopButton"), 0);

    auto* shop = OpenPopup<BuyCoinsPopup>();
    ASSERT_NE(shop, nullptr);
    session->Frame();
    EXPECT_EQ(shop->amountText->text, "+" + ThousandsSeparated(ScreensConfig().adGetCoin));
    EXPECT_EQ(shop->coinsText->text, "100");
    // Null here means that ten searches found no offer that is open and not closing. The request
    // count below confirms that none was asked for during those frames.
    EXPECT_EQ(OpenPopup<BuyBoostersPopup>(), nullptr) << "the offer waits for the shop";
    EXPECT_EQ(BuyPopupsAsked(), 1);

    Click(shop->closeButton->object());
    EXPECT_TRUE(shop->isClosing());
    auto* again = OpenPopup<BuyBoostersPopup>();
    ASSERT_NE(again, nullptr);
    // The offer that returns is a new popup and not the first one revived, so its button and title
    // have to be set again; the next checks confirm that.
    EXPECT_NE(again, popup);
    EXPECT_EQ(again->buyButton, scene.BoosterButton(BoosterType::ColorBomb));
    EXPECT_EQ(again->itemBooster->titleTxt->TextID(), "LB_BUY_COLORBOMB_TITLE");
    EXPECT_EQ(BuyPopupsAsked(), 2);
}

TEST_F(BoosterViews, VideoOffersGrantNothingWithoutAdsAndTheRewardGrantsThePacket) {
    Tessel::GameScene& scene = Start();
    SpendFreeUse(BoosterType::VerticalBomb);
    GameData::SetItemCnt(ItemType::Coin, 0);
    ASSERT_TRUE(session->PressBooster(BoosterType::VerticalBomb));
    auto* popup = OpenPopup<BuyBoostersPopup>();
    ASSERT_NE(popup, nullptr);
    {
        // The recorder lives just for this block, and logging is switched on around the single
        // call, so the message found can be tied to the video request.
        host::LogRecorder log;
        host::Log::SetEnabled(true);
        popup->OnAdBuy();
        host::Log::SetEnabled(false);
        EXPECT_TRUE(log.Contains("source:BUY_VerticalBomb_SHOP"));
    }
    EXPECT_TRUE(NoVideoTipShown());
    session->Advance(0.5f);
    if (const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR"))  // for a look at the tip
        session->engine().SaveScreenshot((std::filesystem::path(dir) / "no_video_tip.png").string());
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(GameData::GetItemCnt(BoosterType::VerticalBomb), 0);

    // What a shown video would grant.
    popup->OnAdReward();
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(GameData::GetItemCnt(BoosterType::VerticalBomb), 3);
    EXPECT_EQ(scene.BoosterButton(BoosterType::VerticalBomb)->amountText, "3");
    // The packet came from the video, so the empty purse must be untouched.
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);

    // The coin shop's video: refused too; its reward adds the configured coins and closes it.
    scene.host->OpenPopup("Popups/BuyCoinsPopup", scene);
    auto* shop = OpenPopup<BuyCoinsPopup>();
    ASSERT_NE(shop, nullptr);
    session->Frame();
    shop->OnBuy();
    EXPECT_FALSE(shop->isClosing());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);
    shop->OnAdReward();
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), ScreensConfig().adGetCoin);
    // Keeps the check above honest: with a configured reward of 0 it would pass even if nothing
    // had been added.
    EXPECT_GT(ScreensConfig().adGetCoin, 0);
    EXPECT_TRUE(shop->isClosing());
}

// ---------------------------------------------------------------------------------------------
// Top-up dialogs

TEST_F(BoosterViews, TheLivesDialogFollowsTheCountdownAndRefillsForCoins) {
    Start();
    auto* lives = host::Object::Find("BrixelManager")->GetComponent<LivesSystem>();
    lives->RemoveLife();
    lives->RemoveLife();
    const int max = lives->MaxCount();
    // The 10 coins beyond the price are what must remain after the refill, which shows that the
    // exact cost was taken.
    GameData::SetItemCnt(ItemType::Coin, lives->CoinRefillCost() + 10);
    ContextManager::PushContext(std::make_shared<AddVitContext>());
    session->Frame();
    auto* view = UIManager::Instance().FindBuiltUI(UIType::AddVitView)->GetComponent<AddVitView>();
    EXPECT_EQ(view->countText->text, LivesText::Count(max - 2, max));
    EXPECT_EQ(view->coinText->text, ThousandsSeparated(lives->CoinRefillCost()));
    session->Advance(2);
    // The expected text is worked out from the time left at this moment, so the check does not
    // hang on the exact number of frames run. The next line rules out a countdown that stands at
    // zero.
    EXPECT_EQ(view->timeText->text, LivesText::DialogTimer(lives->timeSpan, max - 2, max));
    EXPECT_NE(view->timeText->text, "00:00:00");
    // The bar shows lives over the maximum: with 3 lives of 5 it would be filled to 0.6. The casts
    // keep the division from being done in whole numbers.
    EXPECT_FLOAT_EQ(view->progress->fillAmount, float(max - 2) / float(max));

    // The video is refused: the tip says so, nothing changes and the dialog stays under it.
    Click(view->adBtn->object());
    EXPECT_EQ(lives->CurCount(), max - 2);
    EXPECT_TRUE(NoVideoTipShown());
    EXPECT_TRUE(view->object().activeSelf());
    // The tip lies on the same stack as the dialog, so it has to be popped before the dialog is on
    // top again.
    ContextManager::Instance().Pop(UIType::TipView, true);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::AddVitView);

    Click(view->coinBtn->object());
    EXPECT_EQ(lives->CurCount(), max);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 10);
    // The dialog leaves the stack at once, while its object stays active until the closing has
    // played. That is why time is advanced before the object is checked.
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::GameView);
    session->Advance(1);
    EXPECT_FALSE(view->object().activeSelf());
}

TEST_F(BoosterViews, ARefillTheCoinsDoNotCoverOpensTheCoinShopOverTheDialogAndChangesNothing) {
    Start();
    auto* lives = host::Object::Find("BrixelManager")->GetComponent<LivesSystem>();
    lives->RemoveLife();
    // One coin short is the tightest case that must be refused. Further down the exact price is
    // given, which must be enough and leave 0.
    GameData::SetItemCnt(ItemType::Coin, lives->CoinRefillCost() - 1);
    ContextManager::PushContext(std::make_shared<AddVitContext>());
    session->Frame();
    auto* view = UIManager::Instance().FindBuiltUI(UIType::AddVitView)->GetComponent<AddVitView>();
    view->OnCoinClick();
    EXPECT_EQ(lives->CurCount(), lives->MaxCount() - 1);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), lives->CoinRefillCost() - 1);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::AddCoinView);
    // Back from the shop with enough coins, the same button refills.
    ContextManager::Instance().Pop(UIType::AddCoinView, true);
    session->Advance(1);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::AddVitView);
    GameData::SetItemCnt(ItemType::Coin, lives->CoinRefillCost());
    view->OnCoinClick();
    EXPECT_EQ(lives->CurCount(), lives->MaxCount());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::GameView);
}

TEST_F(BoosterViews, TapsOnTheRefillWhileTheLivesDialogGoesSpendNothingMore) {
    Start();
    auto* lives = host::Object::Find("BrixelManager")->GetComponent<LivesSystem>();
    const int cost = lives->CoinRefillCost();
    // With a free refill the coin checks below would hold whether or not the second tap was
    // ignored.
    ASSERT_GT(cost, 0);
    // A refill, then a second tap during the closing; and a tap after the close button.
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "after the close button" : "after a refill");
        lives->RemoveLife();
        // Three times the price leaves enough for another refill in both rounds, so an unchanged
        // purse shows that the tap was ignored and not that the coins ran out.
        GameData::SetItemCnt(ItemType::Coin, cost * 3);
        ContextManager::PushContext(std::make_shared<AddVitContext>());
        session->Frame();
        auto* dialog = UIManager::Instance().FindBuiltUI(UIType::AddVitView)->GetComponent<AddVitView>();
        const int spent = closeFirst ? 0 : cost;
        if (closeFirst)
            dialog->UIPopSelf();
        else
            Click(dialog->coinBtn->object());
        session->Frame();
        // The second tap proves something only while the dialog can still be hit, hence an ASSERT.
        ASSERT_TRUE(dialog->object().activeSelf());  // still playing its closing
        Click(dialog->coinBtn->object());
        EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), cost * 3 - spent);
        EXPECT_EQ(lives->CurCount(), closeFirst ? lives->MaxCount() - 1 : lives->MaxCount());
        EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::GameView);
        // Lets the closing finish and fills the lives up, so the second round also starts with
        // exactly one life missing.
        session->Advance(1);
        lives->RefillLives();
    }
}

TEST_F(BoosterViews, TheCoinsDialogHostsTheShopAndGoesWithIt) {
    Start();
    GameData::SetItemCnt(ItemType::Coin, 1234);
    ContextManager::PushContext(std::make_shared<AddCoinContext>());
    auto* view = UIManager::Instance().FindBuiltUI(UIType::AddCoinView)->GetComponent<AddCoinView>();
    EXPECT_EQ(view->adCoinText->text, "+" + ThousandsSeparated(ScreensConfig().adGetCoin));
    // The dialog's shop popup is there after two frames; reading _popup sooner could find it
    // empty.
    session->Frame();
    session->Frame();
    auto* shop = dynamic_cast<BuyCoinsPopup*>(view->_popup.Get());
    ASSERT_NE(shop, nullptr);
    session->Frame();
    EXPECT_EQ(shop->coinsText->text, "1,234");
    view->OnADClick();  // refused, and said so
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 1234);
    EXPECT_TRUE(NoVideoTipShown());
    shop->OnBuy();  // the shop's own video button too
    EXPECT_TRUE(NoVideoTipShown());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 1234);
    // The tip is taken off first, so that after the reward closes the dialog the game view is what
    // remains on top.
    ContextManager::Instance().Pop(UIType::TipView, true);
    view->OnAdReward();
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 1234 + ScreensConfig().adGetCoin);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::GameView);

    // Opened again, closing its shop closes the dialog.
    ContextManager::PushContext(std::make_shared<AddCoinContext>());
    session->Frame();
    session->Frame();
    // The reopened dialog brings up its shop anew, so the pointer from the first opening is not
    // used again.
    shop = dynamic_cast<BuyCoinsPopup*>(view->_popup.Get());
    ASSERT_NE(shop, nullptr);
    shop->Close();
    session->Advance(1);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::GameView);
}

// ---------------------------------------------------------------------------------------------
// Tip

TEST_F(BoosterViews, TheTipPopsToHalfScaleSizedToItsTextAndShrinksAwayAfterItsTime) {
    Start();
    GameView& view = View();
    host::Object& tip = *view.tipRoot;
    view.ShowTip("LB_REGEN_LEVEL", 1.0f);
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_EQ(view.tipTxt->text, T("LB_REGEN_LEVEL"));
    // The sizes are read after two frames, once the text has been measured and the bubble laid out
    // around it.
    session->Frame();
    session->Frame();
    const auto& text = view.tipTxt->rectTransform().sizeDelta;
    const auto& bubble = view.tipBg->rectTransform().sizeDelta;
    EXPECT_GT(text.x, 100);
    EXPECT_LE(text.x, GameView::TIP_MAX_TEXT_WIDTH);
    // The bubble is the text plus a fixed margin, 700 wide and 300 high: a text of 400 by 60 gets
    // a bubble of 1100 by 360.
    EXPECT_FLOAT_EQ(bubble.x, text.x + 700);
    EXPECT_FLOAT_EQ(bubble.y, text.y + 300);
    session->Advance(0.3f);
    EXPECT_FLOAT_EQ(tip.transform().localScale.x, 0.5f);
    session->Advance(0.8f);  // past its second: shrinking
    EXPECT_LT(tip.transform().localScale.x, 0.5f);
    session->Advance(0.3f);
    EXPECT_FALSE(tip.activeSelf());

    // A text that is no key is shown as it is; hiding without the tween is at once.
    view.SetTip(true, false, "just words");
    EXPECT_EQ(view.tipTxt->text, "just words");
    EXPECT_FLOAT_EQ(tip.transform().localScale.x, 0.5f);
    view.SetTip(false, false);
    EXPECT_FALSE(tip.activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Item widgets

TEST(ItemBoosterKeys, NamedAfterTheKindInUpperCase) {
    const std::pair<BoosterType, const char*> cases[] = {{BoosterType::HorizontalBomb, "HORIZONTALBOMB"},
                                                         {BoosterType::VerticalBomb, "VERTICALBOMB"},
                                                         {BoosterType::Dynamite, "DYNAMITE"},
                                                         {BoosterType::ColorBomb, "COLORBOMB"}};
    for (const auto& [kind, upper] : cases) {
        EXPECT_EQ(ItemBooster::TitleKey(kind), std::string("LB_BUY_") + upper + "_TITLE");
        EXPECT_EQ(ItemBooster::DescKey(kind), std::string("LB_BUY_") + upper + "_DESC");
    }
}

TEST_F(BoosterViews, ItemWidgetsMakeEachIconOnceAndShowOnlyTheCurrentOne) {
    Start();
    host::Object* parent = &View().object();
    ItemBooster* booster = ItemBooster::Make(parent, {900, 280});
    booster->Init(BoosterType::HorizontalBomb);
    // goDic keeps the icons made so far by kind. The pointer is held to show later that the same
    // object is shown again and no second one is built.
    host::Object* rocket = booster->goDic.at(BoosterType::HorizontalBomb).Get();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->name, "HorizontalBomb");
    booster->Init(BoosterType::ColorBomb);
    EXPECT_FALSE(rocket->activeSelf());
    EXPECT_TRUE(booster->goDic.at(BoosterType::ColorBomb)->activeSelf());
    booster->Init(BoosterType::HorizontalBomb);
    EXPECT_EQ(booster->goDic.at(BoosterType::HorizontalBomb).Get(), rocket);
    EXPECT_TRUE(rocket->activeSelf());
    EXPECT_EQ(booster->goDic.size(), 2u);
    // Counts the children as well as the map entries, so an icon built twice but stored once would
    // be noticed.
    EXPECT_EQ(booster->iconRoot->transform().childCount(), 3);  // the glow and the two icons
    // A kind that is not stocked has no item: texts are set, no icon is shown.
    booster->Init(BoosterType::CrossBomb);
    EXPECT_FALSE(rocket->activeSelf());

    ItemPool* pool = ItemPool::Make(parent, {200, 240});
    pool->Create(ItemType::Coin, 1500);
    EXPECT_EQ(pool->txt->text, "x1500");
    // With the flag set, the red pack is shown by the UnkonwRedPack icon and its count is left
    // blank. Without it, the same call further down shows the pack itself and "x5".
    pool->Create(int(ItemType::RedPack), 5, true);
    EXPECT_EQ(pool->txt->text, "");
    EXPECT_TRUE(pool->goDic.at(ItemType::UnkonwRedPack)->activeSelf());
    EXPECT_FALSE(pool->goDic.at(ItemType::Coin)->activeSelf());
    pool->Create(int(ItemType::RedPack), 5, false);
    EXPECT_EQ(pool->txt->text, "x5");
    EXPECT_TRUE(pool->goDic.at(ItemType::RedPack)->activeSelf());
    EXPECT_FALSE(pool->goDic.at(ItemType::UnkonwRedPack)->activeSelf());

    // A missing icon is reported, not drawn.
    ItemFactory().SetLoader([](std::string_view) { return host::PicturePtr{}; });
    host::LogRecorder log;
    host::Log::SetEnabled(true);
    pool->Create(ItemType::Star, 2);
    host::Log::SetEnabled(false);
    EXPECT_TRUE(log.Contains("prefabs/Items/Star"));
    EXPECT_FALSE(pool->goDic.at(ItemType::Coin)->activeSelf());
    // The count is still set when the icon is missing.
    EXPECT_EQ(pool->txt->text, "x2");
}

}  // namespace
}  // namespace brixel::testing
