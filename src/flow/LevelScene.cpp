#include "flow/LevelScene.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "config/BrixelManager.h"
#include "core/ItemType.h"
#include "core/Message.h"
#include "core/Messages.h"
#include "core/SceneNames.h"
#include "flow/GlobalGameManager.h"
#include "flow/Transition.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Prefs.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/MapView.h"
#include "screens/SceneRewardQueue.h"
#include "screens/SettingView.h"
#include "screens/StartGameView.h"
#include "screens/TopUpContexts.h"
#include "services/ServiceSlot.h"
#include "ui/ContextManager.h"
#include "ui/DialogArt.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

constexpr float NODE_SIZE = 176;
constexpr float STAR_SIZE = 62;
constexpr float TILE_HEIGHT = 1920;  // one background picture covers this much of the map
constexpr float PATH_AMPLITUDE = 250;
constexpr float PATH_WAVE = 0.8f;  // radians of the winding per level
constexpr float DOT_STEP = 46;     // canvas units between two stones of the path
constexpr Color TEXT_LOCKED = Color::RGB8(214, 220, 232);

Ref<LevelScene>& Registered() {
    return ServiceValue<Ref<LevelScene>>();
}

int StoredNext() {
    return GameData::NextLevel();
}

// The map's attention effects (the next level's shine, the avatar's float) play together for a
// moment on a shared beat from the map's entry and rest between, so a map left alone is still
// (and costs nothing to show) most of the time. Every other shake of a full reward box (every
// 5 s from the entry) falls on the beat too.
constexpr double ATTENTION_BEAT = 10;
constexpr float SHINE_TURN = 90;     // degrees a play turns: two repeats of its eight rays
constexpr float SHINE_SPEED = 60;    // degrees per second
constexpr int FLOAT_PLAY_LOOPS = 2;  // up and down once

float UntilAttentionBeat() {
    const double t = std::max(0.0, Time::TimeSinceLevelLoad());
    const double into = std::fmod(t, ATTENTION_BEAT);
    return into < 0.05 ? 0.0f : float(ATTENTION_BEAT - into);
}

}  // namespace

int ShippedLevelCount() {
    int n = 0;
    // Asked where the files are, not read: the map is built on every visit, and reading all
    // 450 levels to count them was most of its build.
    while (n < GameData::MAX_LEVEL && Resources::Exists("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

float LevelScene::PathX(float t) {
    return 540 + PATH_AMPLITUDE * std::sin((t - 1) * PATH_WAVE);
}

float LevelScene::PathY(float t) {
    return BOTTOM_MARGIN + (t - 1) * LEVEL_STEP;
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool LevelButton::IsLocked() const {
    return numLevel > StoredNext();
}

void LevelButton::Start() {
    Refresh();
}

void LevelButton::Refresh() {
    if (numLevelText) numLevelText->text = std::to_string(numLevel);
    const int next = StoredNext();
    Ref<Image> stars[3] = {star1, star2, star3};
    const bool current = numLevel == next;
    const bool played = numLevel < next;
    if (buttonImage)
        buttonImage->picture = current  ? currentButtonSprite
                               : played ? playedButtonSprite
                                        : lockedButtonSprite;
    if (numLevelText) {
        numLevelText->color = played || current ? art::TEXT_LIGHT : TEXT_LOCKED;
        numLevelText->outline = played || current;
    }
    const int earned = played ? GameData::GetStarCount(numLevel) : 0;
    for (int k = 0; k < 3; ++k) {
        if (!stars[k]) continue;
        stars[k]->object().SetActive(played);
        if (k < earned) stars[k]->picture = yellowStarSprite;
    }
    if (lockIcon) lockIcon->SetActive(!played && !current);
    if (shineAnimation) {
        shineAnimation->SetActive(current);
        spin_.Kill();
        if (current) Spin();
    }
}

void LevelButton::Spin() {
    if (!shineAnimation) return;
    spin_ = Tweens::RotateLocal(shineAnimation->transform(), -SHINE_TURN, SHINE_TURN / SHINE_SPEED,
                                RotateMode::Beyond360)
                .SetEase(Ease::Linear)
                .SetRelative()
                .SetDelay(UntilAttentionBeat())
                .OnComplete([self = Ref<LevelButton>(this)] {
                    if (self) self->Spin();
                });
}

void LevelButton::OnButtonPressed() {
    // Locked by the stored next level, the same test that gave it the locked picture: with the
    // node pictures missing every button would show "the locked sprite" (none).
    if (IsLocked()) return;
    if (!LevelScene::Current()) return;
    if (GameData::GetItemCnt(ItemType::Live) < 1) {
        ContextManager::PushContext(std::make_shared<AddVitContext>(), true);
        return;
    }
    if (!Resources::LoadText("Levels/" + std::to_string(numLevel))) {
        OpenAlert(*LevelScene::Current(), "LB_COMMONT_ALERT", "LB_NO_LEVEL");
        return;
    }
    ContextManager::PushContext(std::make_shared<StartGameContext>(numLevel), true);
}

// ---------------------------------------------------------------------------------------------
// Avatar

void LevelAvatar::StartFloating() {
    floating = true;
    tween_.Kill();
    // Once straight away where it has arrived, then on the map's beat.
    Float(RectOf(object()).anchoredPosition.y, 0);
}

void LevelAvatar::Float(float base, float delay) {
    RectTransform* rt = &RectOf(object());
    tween_ =
        Tweens::To([rt] { return rt->anchoredPosition.y; }, [rt](float y) { rt->anchoredPosition.y = y; },
                   base + FLOAT_HEIGHT, FLOAT_PERIOD, this)
            .SetEase(Ease::InOutSine)
            .SetLoops(FLOAT_PLAY_LOOPS, LoopType::Yoyo)
            .SetDelay(delay)
            .OnComplete([self = Ref<LevelAvatar>(this), base] {
                if (self && self->floating) self->Float(base, UntilAttentionBeat());
            });
}

void LevelAvatar::StopFloating() {
    floating = false;
    tween_.Kill();
}

void LevelAvatar::Awake() {
    // A copy of the template finds its own window again.
    if (Transform* child = transform().Find("Face")) face = child->object().GetComponent<Image>();
    ShowAvatar(Prefs::GetInt(SettingView::AVATAR_SELECTED, 0));
    Message::AddListener<&LevelAvatar::OnChangeAvatar>(MsgType::CHANGE_AVATAR, this);
    listening_ = true;
}

void LevelAvatar::OnDestroy() {
    tween_.Kill();
    if (listening_) Message::RemoveListener<&LevelAvatar::OnChangeAvatar>(MsgType::CHANGE_AVATAR, this);
    listening_ = false;
}

void LevelAvatar::ShowAvatar(int index) {
    if (face) face->picture = LoadPicture(index == 1 ? "UI/AvatarBoy" : "UI/AvatarGirl");
}

void LevelAvatar::OnChangeAvatar(const std::any& avatar) {
    if (const auto* which = std::any_cast<MsgSubType>(&avatar))
        ShowAvatar(*which == MsgSubType::AvatarBoy ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// The scene

LevelScene* LevelScene::Current() {
    return Registered().Get();
}

void LevelScene::Awake() {
    Registered() = this;
    levelButtons.clear();
    if (scrollView)
        for (auto* b : scrollView->object().GetComponentsInChildren<LevelButton>(true)) {
            b->numLevel = int(levelButtons.size()) + 1;
            levelButtons.emplace_back(b);
        }
    Message::AddListener<&LevelScene::onMapLocate>(MsgType::MAP_LOCATE, this);
    listening_ = true;
}

void LevelScene::OnDestroy() {
    if (listening_) Message::RemoveListener<&LevelScene::onMapLocate>(MsgType::MAP_LOCATE, this);
    listening_ = false;
    scrollTween_.Kill();
    if (Registered().Get() == this) Registered() = nullptr;
}

void LevelScene::Start() {
    StartTask(Enter());
}

LevelButton* LevelScene::ButtonOf(int level) const {
    for (const auto& b : levelButtons)
        if (b && b->numLevel == level) return b.Get();
    return nullptr;
}

Vec2 LevelScene::AvatarSpot(const LevelButton& button) const {
    const Vec2 p = RectOf(button.object()).anchoredPosition;
    return {p.x, p.y + AVATAR_RISE};
}

float LevelScene::ContentYFor(const LevelButton& button) const {
    if (!scrollView || !scrollRect) return 0;
    // The content's bottom sits on the view's bottom at 0; the button comes to the view's middle,
    // but the map never scrolls past either end.
    const float viewHeight = RectOf(scrollRect->object()).Size().y;
    const float contentHeight = scrollView->Size().y;
    const float y = viewHeight / 2 - RectOf(button.object()).anchoredPosition.y;
    return std::clamp(y, std::min(0.0f, viewHeight - contentHeight), 0.0f);
}

void LevelScene::Locate2Level(int level, bool isSmooth, bool autoStart) {
    LevelButton* button = ButtonOf(level);
    if (!button && !levelButtons.empty()) button = levelButtons.back().Get();
    _currentButton = button;
    if (!button || !scrollView) return;
    scrollTween_.Kill();
    if (scrollRect) scrollRect->StopMovement();
    const float y = ContentYFor(*button);
    if (isSmooth) {
        RectTransform* content = scrollView.Get();
        scrollTween_ =
            Tweens::To([content] { return content->anchoredPosition.y; },
                       [content](float v) { content->anchoredPosition.y = v; }, y, LOCATE_TIME, content)
                .SetEase(Ease::OutQuad)
                .OnComplete([ref = Ref<LevelScene>(this), autoStart] {
                    if (ref && autoStart) ref->OpenStartGame();
                });
        return;
    }
    scrollView->anchoredPosition.y = y;
    if (autoStart) OpenStartGame();
}

void LevelScene::OpenStartGame() {
    GlobalGameManager* flow = GlobalGameManager::Instance();
    if (!flow || !flow->GotoNextLevel) return;
    flow->GotoNextLevel = false;
    if (_currentButton) _currentButton->OnButtonPressed();
}

void LevelScene::onMapLocate(const std::any& obj) {
    MsgMapLocal* const* msg = std::any_cast<MsgMapLocal*>(&obj);
    if (!msg || !*msg) return;
    const int level = (*msg)->levelId;
    const bool autoStart = (*msg)->autoStart;
    if (GlobalGameManager* flow = GlobalGameManager::Instance()) flow->GotoNextLevel = autoStart;
    Locate2Level(level, true, autoStart);
}

Task LevelScene::Enter() {
    // A full-screen view pushed over the loading screen would hide it for the rest of the switch.
    if (Transition::LoadingScreenUp()) {
        auto loaded = WaitUntil([] { return !Transition::LoadingScreenUp(); });
        co_await loaded;
    }
    auto mapContext = std::make_shared<MapContext>();
    // A map context still on top (the map entered again straight from the map) is the one the
    // view is shown with: it takes this map's canvas too.
    auto onTop = std::dynamic_pointer_cast<MapContext>(ContextManager::Instance().PeekOrNull());
    for (MapContext* c : {mapContext.get(), onTop.get()})
        if (c && map) c->mapCanvas = &map->object();
    ContextManager::PushContext(mapContext, true);
    if (scrollRect) scrollRect->vertical = false;
    if (avatarTemplate && scrollView) {
        avatar = Instantiate(*avatarTemplate, &scrollView->object());
        avatar->SetActive(true);
    }
    Locate2Level(StoredNext(), false, false);
    auto* manager = Tessel::BrixelManager::Instance();
    // The marker stands where it starts from the first frame on: the map shows straight after the
    // loading screen.
    LevelButton* start =
        manager && manager->unlockedNextLevel ? ButtonOf(manager->lastSelectedLevel) : nullptr;
    if (!start) start = _currentButton.Get();
    if (avatar && start) RectOf(*avatar).anchoredPosition = AvatarSpot(*start);
    co_await WaitSeconds(0.1f);

    LevelButton* current = _currentButton.Get();
    LevelButton* from =
        manager && manager->unlockedNextLevel ? ButtonOf(manager->lastSelectedLevel) : nullptr;
    if (manager) manager->unlockedNextLevel = false;  // one walk per win
    if (avatar && current) {
        const Vec2 to = AvatarSpot(*current);
        RectTransform& rt = RectOf(*avatar);
        if (from && from != current) {
            rt.anchoredPosition = AvatarSpot(*from);
            co_await WaitSeconds(WALK_DELAY);
            if (!avatar) co_return;
            auto walk = Tweens::To(
                            [&rt] {
                                return Vec3{rt.anchoredPosition.x, rt.anchoredPosition.y, 0};
                            },
                            [&rt](Vec3 v) {
                                rt.anchoredPosition = {v.x, v.y};
                            },
                            Vec3{to.x, to.y, 0}, WALK_TIME, avatar.Get())
                            .SetEase(Ease::InOutQuad);
            auto walked = walk.AwaitCompletion();
            co_await walked;
            if (!avatar) co_return;
        }
        rt.anchoredPosition = to;
        if (auto* a = avatar->GetComponent<LevelAvatar>()) a->StartFloating();
    }
    if (scrollRect) scrollRect->vertical = true;
    enterDone_ = true;
    OpenStartGame();
}

// ---------------------------------------------------------------------------------------------
// Building the scene

namespace {

Object* MakeAvatarTemplate(Object& parent) {
    Object* o = CreateUiObject("Avatar", &parent, {0, 0}, {0, 0}, {150, 176});
    RectOf(*o).pivot = {0.5f, 0.2f};
    auto* img = o->AddComponent<Image>();
    img->picture = LoadPicture("Map/Avatar");
    img->preserveAspect = true;
    img->raycastTarget = false;
    // The pin's round window: 64 % of its width, its centre 62 % of the way up.
    Object* faceObj = CreateUiObject("Face", o, {0.5f, 0.617f}, {0.5f, 0.617f}, {94, 94});
    auto* face = faceObj->AddComponent<Image>();
    face->preserveAspect = true;
    face->raycastTarget = false;
    o->AddComponent<LevelAvatar>();
    o->SetActive(false);
    return o;
}

void MakePath(Object& content, int levels, int next) {
    Object* path = CreateUiObject("Path", &content, {0, 0}, {0, 0}, {0, 0});
    constexpr Vec2 STONE{34, 26};
    const PicturePtr done = LoadPicture("Map/PathDot_Played");
    const PicturePtr todo = LoadPicture("Map/PathDot");
    for (int i = 1; i < levels; ++i) {
        // Stones evenly spaced along the curve between level i and i + 1, clear of both buttons.
        std::vector<Vec2> samples;
        for (int s = 0; s <= 40; ++s) {
            const float t = float(i) + float(s) / 40;
            samples.push_back({LevelScene::PathX(t), LevelScene::PathY(t)});
        }
        float walked = 0, nextAt = NODE_SIZE * 0.5f + 8;
        float length = 0;
        for (size_t s = 1; s < samples.size(); ++s) length += (samples[s] - samples[s - 1]).Length();
        const float end = length - NODE_SIZE * 0.5f - 8;
        std::vector<Vec2> stones;
        for (size_t s = 1; s < samples.size() && nextAt < end; ++s) {
            const float seg = (samples[s] - samples[s - 1]).Length();
            while (nextAt <= walked + seg && nextAt < end) {
                const float f = (nextAt - walked) / seg;
                stones.push_back(samples[s - 1] + (samples[s] - samples[s - 1]) * f);
                nextAt += DOT_STEP;
            }
            walked += seg;
        }
        if (stones.empty()) continue;
        // The stones of one stretch share a box the map's walk can pass over while it is off
        // screen. Its corner and size are whole units, so the stones land exactly where they would
        // straight under the path.
        Vec2 lo = stones[0], hi = stones[0];
        for (const Vec2& p : stones) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        lo = {std::floor(lo.x - STONE.x), std::floor(lo.y - STONE.y)};
        const Vec2 size{2 * std::ceil((hi.x + STONE.x - lo.x) / 2),
                        2 * std::ceil((hi.y + STONE.y - lo.y) / 2)};
        Object* stretch =
            CreateUiObject(fmt::format("Stretch{}", i), path, {0, 0}, {0, 0}, size, lo + size * 0.5f);
        RectOf(*stretch).cullOutside = 2;
        for (const Vec2& p : stones) {
            Object* dot = CreateUiObject("Stone", stretch, {0, 0}, {0, 0}, STONE, p - lo);
            auto* img = dot->AddComponent<Image>();
            img->picture = i < next ? done : todo;
            img->raycastTarget = false;
        }
    }
}

LevelButton* MakeButton(Object& content, int level) {
    const Vec2 at{LevelScene::PathX(float(level)), LevelScene::PathY(float(level))};
    Object* o =
        CreateUiObject(fmt::format("Level{}", level), &content, {0, 0}, {0, 0}, {NODE_SIZE, NODE_SIZE}, at);
    // The far reach of a button is the corner of its turning shine (1.9 buttons wide); the stars
    // above it and the lock below stay inside that.
    RectOf(*o).cullOutside = NODE_SIZE * (1.9f * 0.7072f - 0.5f) + 4;
    Object* shine =
        CreateUiObject("Shine", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {NODE_SIZE * 1.9f, NODE_SIZE * 1.9f});
    auto* shineImg = shine->AddComponent<Image>();
    shineImg->picture = LoadPicture("Effects/Shine");
    shineImg->raycastTarget = false;
    shineImg->color = Color::White().WithAlpha(0.85f);
    Object* face = CreateUiObject("Face", o, {0, 0}, {1, 1}, {0, 0});
    auto* img = face->AddComponent<Image>();
    img->preserveAspect = true;
    auto* button = face->AddComponent<Button>();
    button->transition = host::ui::Transition::Scale;
    auto* lb = o->AddComponent<LevelButton>();
    lb->currentButtonSprite = LoadPicture("Map/Node_Current");
    lb->playedButtonSprite = LoadPicture("Map/Node_Played");
    lb->lockedButtonSprite = LoadPicture("Map/Node_Locked");
    lb->yellowStarSprite = art::StarPicture(true);
    lb->buttonImage = img;
    lb->numLevelText = art::Label(face, "NumLevel", std::to_string(level), 64, art::TEXT_LIGHT, {0, 0},
                                  {1, 1}, {0, 0}, {0, 8});
    Object* lock = CreateUiObject("Lock", face, {0.5f, 0}, {0.5f, 0}, {64, 72}, {0, 6});
    auto* lockImg = lock->AddComponent<Image>();
    lockImg->picture = LoadPicture("Map/Lock");
    lockImg->preserveAspect = true;
    lockImg->raycastTarget = false;
    lb->lockIcon = lock;
    const Vec2 starAt[3] = {{-62, 92}, {0, 112}, {62, 92}};
    Ref<Image>* stars[3] = {&lb->star1, &lb->star2, &lb->star3};
    for (int k = 0; k < 3; ++k)
        *stars[k] = art::Picture(o, fmt::format("Star{}", k + 1), art::StarPicture(false), {0.5f, 0.5f},
                                 {STAR_SIZE, STAR_SIZE}, starAt[k]);
    lb->shineAnimation = shine;
    button->onClick.Add([lb] { lb->OnButtonPressed(); });
    return lb;
}

void BuildLevelScene(Scene& scene) {
    Object* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::RGB8(0x5f, 0xb4, 0x4a);

    // The map draws through the scene's camera, under the interface camera's views.
    Object* mapObj = scene.CreateObject("Map");
    mapObj->AddComponent<RectTransform>();
    auto* canvas = mapObj->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto* scaler = mapObj->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = ScreenMatchMode::Expand;

    Object* scrollObj = CreateUiObject("ScrollRect", mapObj, {0, 0}, {1, 1}, {0, 0});
    auto* hit = scrollObj->AddComponent<Image>();
    hit->color = Color::Clear();  // catches drags between the buttons
    Object* contentObj = CreateUiObject("ScrollView", scrollObj, {0, 0}, {1, 0}, {0, 0});
    RectTransform& content = RectOf(*contentObj);
    content.pivot = {0.5f, 0};
    // The content is 1080 wide whatever the screen: a wider screen shows the meadow's edges.
    content.anchorMin = {0.5f, 0};
    content.anchorMax = {0.5f, 0};
    const int levels = std::max(1, ShippedLevelCount());
    const float height = LevelScene::PathY(float(levels)) + LevelScene::TOP_MARGIN;
    content.sizeDelta = {1080, height};
    auto* scroll = scrollObj->AddComponent<ScrollRect>();
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = MovementType::Elastic;

    const PicturePtr tile = LoadPicture("Map/Background");
    for (int k = 0; float(k) * TILE_HEIGHT < height; ++k) {
        Object* bg = CreateUiObject(fmt::format("Background{}", k), contentObj, {0, 0}, {0, 0},
                                    {1080 * 1.5f, TILE_HEIGHT}, {540, TILE_HEIGHT * (float(k) + 0.5f)});
        auto* img = bg->AddComponent<Image>();
        img->picture = tile;
        img->raycastTarget = false;
    }
    MakePath(*contentObj, levels, GameData::NextLevel());
    for (int level = 1; level <= levels; ++level) MakeButton(*contentObj, level);
    // Past the last level, a sign: more are on the way, or, once the game ships all it numbers,
    // that this is the end.
    Object* sign =
        CreateUiObject("ComingSoon", contentObj, {0, 0}, {0, 0}, {480, 360},
                       {LevelScene::SIGN_X, LevelScene::PathY(float(levels)) + LevelScene::SIGN_ABOVE});
    auto* signImg = sign->AddComponent<Image>();
    signImg->picture = LoadPicture("Map/Sign");
    signImg->raycastTarget = false;
    // On the board of the sign (its upper part), wrapped and shrunk to fit in every language.
    Text* signText =
        art::Label(sign, "Text", "", 38, art::TEXT_LIGHT, {0, 1}, {1, 1}, {-110, 170}, {0, -112});
    signText->wrap = true;
    signText->bestFit = true;
    signText->minSize = 24;
    signText->maxSize = 40;
    dialogart::Localize(*signText, levels >= GameData::MAX_LEVEL ? "LB_MAP_LAST" : "LB_NO_LEVEL");
    Object* avatarTemplate = MakeAvatarTemplate(*mapObj);

    // The scene's own popups (the alert) open over the map's views.
    Object* popups = scene.CreateObject("LevelScenePopups");
    popups->AddComponent<RectTransform>();
    auto* popupCanvas = popups->AddComponent<Canvas>();
    popupCanvas->renderMode = RenderMode::ScreenSpaceOverlay;
    popupCanvas->sortingLayerName = "ForwardUI";
    popupCanvas->sortingOrder = 50;
    auto* popupScaler = popups->AddComponent<CanvasScaler>();
    popupScaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    popupScaler->referenceResolution = {1080, 1920};
    popupScaler->screenMatchMode = ScreenMatchMode::Expand;
    popups->SetActive(false);
    auto* levelScene = popups->AddComponent<LevelScene>();
    popups->AddComponent<SceneRewardQueue>();
    levelScene->canvas = popupCanvas;
    levelScene->map = canvas;
    levelScene->scrollRect = scroll;
    levelScene->scrollView = &content;
    levelScene->avatarTemplate = avatarTemplate;
    popups->SetActive(true);
}

}  // namespace

void RegisterLevelScene(SceneManager& scenes) {
    scenes.Register(LEVEL_SCENE, BuildLevelScene);
}

}  // namespace brixel
