/*
 * Shows items as an icon with texts and plays two short effects, a coin burst and a rising number.
 * Both displays go through ShowOnly, which keeps one icon object per kind in the widget's goDic,
 * asks MakeIcon for a missing one and switches the others off. The static Make functions build the
 * objects and fill in the widget's references; Init or Create has to follow, since the texts start
 * empty and no icon exists yet. The two effects run on tweens and destroy their own objects when
 * these end.
 */
#include "screens/ItemWidgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "host/EnumTable.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Services.h"
#include "host/Tween.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/ItemIcons.h"
#include "services/ServiceSlot.h"
#include "ui/LocalizedLabel.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

ItemIcons& ItemFactory() {
    // The factory lives in a service slot and is made on the first call; later calls return the
    // same object for as long as the slot keeps it.
    auto* const slot = &ServiceValue<std::unique_ptr<ItemIcons>>();
    if (!*slot) *slot = std::make_unique<ItemIcons>();
    return **slot;
}

namespace {

// An icon from the factory, fitted into a centred square of `size` under `parent`.
Object* MakeIcon(ItemType item, Object* parent, float size) {
    Object* icon = ItemFactory().CreateItem(item, parent);
    if (!icon) {
        Log::Warn("item icon missing: {}", ItemIcons::Path(item));
        return nullptr;
    }
    // Both anchors sit on one point, so sizeDelta is the icon's full size and not a margin added
    // to the parent's.
    RectTransform& rt = RectOf(*icon);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = {};
    rt.sizeDelta = {size, size};
    if (auto* image = icon->GetComponent<Image>()) {
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    return icon;
}

// Shows the icon of `key`, made on first use, and hides every other one.
template <class K>
Object* ShowOnly(std::map<K, Ref<Object>>& icons, K key, Object* parent, ItemType item, float size) {
    for (auto& [k, o] : icons)
        if (o && k != key) o->SetActive(false);
    // operator[] adds an empty entry for a new key. If no icon can be made, the entry stays empty
    // and the next call for this key tries again. `size` counts only when the icon is made: one
    // already stored keeps the size it got.
    Ref<Object>& slot = icons[key];
    if (!slot && parent) slot = MakeIcon(item, parent, size);
    if (slot) slot->SetActive(true);
    return slot.Get();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string ItemBooster::TitleKey(BoosterType kind) {
    std::string name(EnumName(kind));
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF. A kind named Bomb, for example, would give LB_BUY_BOMB_TITLE.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return "LB_BUY_" + name + "_TITLE";
}

std::string ItemBooster::DescKey(BoosterType kind) {
    std::string key = TitleKey(kind);
    // The six characters of _TITLE are cut off and _DESC is added, so both keys share one spelling
    // of the kind.
    return key.substr(0, key.size() - std::string_view("_TITLE").size()) + "_DESC";
}

void ItemBooster::Init(BoosterType boosterType) {
    // The texts are set before the conversion, which can throw, so a kind without an item still
    // gets its title and description.
    if (titleTxt) titleTxt->TextID(TitleKey(boosterType));
    if (descTxt) descTxt->TextID(DescKey(boosterType));
    ItemType item = ItemType::NONE;
    try {
        item = GameData::Convert(boosterType);
    } catch (const std::exception& e) {
        Log::Error("ItemBooster: {}", e.what());
        // No icon fits this kind, so one left from an earlier Init is hidden rather than shown
        // beside the new texts.
        for (auto& [k, o] : goDic)
            if (o) o->SetActive(false);
        return;
    }
    // The shorter side keeps the square icon inside its root. sizeDelta is the true size because
    // Make puts both anchors of IconRoot on one point. The 100 has no effect, as ShowOnly makes no
    // icon without a root.
    const float size =
        iconRoot ? std::min(RectOf(*iconRoot).sizeDelta.x, RectOf(*iconRoot).sizeDelta.y) : 100;
    ShowOnly(goDic, boosterType, iconRoot.Get(), item, size);
}

ItemBooster* ItemBooster::Make(Object* parent, Vec2 size, Vec2 pos, bool onCard) {
    Object* root = CreateUiObject("ItemBooster", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    auto* widget = root->AddComponent<ItemBooster>();
    const float iconBox = size.y - 20;
    Object* iconRoot =
        CreateUiObject("IconRoot", root, {0, 0.5f}, {0, 0.5f}, {iconBox, iconBox}, {iconBox / 2 + 10, 0});
    art::Picture(iconRoot, "Glow", LoadPicture("UI/IconGlow"), {0.5f, 0.5f},
                 {iconBox * 1.25f, iconBox * 1.25f});
    widget->iconRoot = iconRoot;
    // For a height of 200 the icon box is 180 and spans 10 to 190 from the left edge, so the texts
    // start at 220. Their anchors stretch, which turns the width into a margin: 240 less than the
    // widget, shifted right by 100, leaves 220 free on the left and 20 on the right.
    const float textLeft = iconBox + 40;
    Text* title = art::Label(root, "TitleTxt", "", 64, onCard ? art::TEXT_DARK : art::TEXT_GOLD, {0, 1},
                             {1, 1}, {-textLeft - 20, 84}, {textLeft / 2 - 10, -56});
    title->alignment = TextAnchor::MiddleLeft;
    widget->titleTxt = title->object().AddComponent<LocalizedLabel>();
    Text* desc = art::Label(root, "DescTxt", "", 42, onCard ? art::TEXT_DARK : art::TEXT_LIGHT, {0, 0},
                            {1, 1}, {-textLeft - 20, -120}, {textLeft / 2 - 10, -50});
    desc->alignment = TextAnchor::UpperLeft;
    widget->descTxt = desc->object().AddComponent<LocalizedLabel>();
    return widget;
}

// ---------------------------------------------------------------------------------------------

void ItemPool::ShowIcon(ItemType itemType) {
    ShowOnly(goDic, itemType, parentRoot.Get(), itemType, iconSize);
}

void ItemPool::Create(ItemType itemType, int value) {
    ShowIcon(itemType);
    // The unknown red packet clears the text, or the amount of the item shown before would remain.
    if (txt)
        txt->text =
            itemType == ItemType::UnkonwRedPack ? "" : ItemIcons::GetItemFormatString(itemType, value);
}

void ItemPool::Create(int itemType, int value, bool isRedPack) {
    auto item = static_cast<ItemType>(itemType);
    // The swap comes before the call below, so icon and text both follow it: -1 becomes -2 and
    // appears without an amount. Other items pass through unchanged.
    if (isRedPack && item == ItemType::RedPack) item = ItemType::UnkonwRedPack;
    Create(item, value);
}

ItemPool* ItemPool::Make(Object* parent, Vec2 size, Vec2 pos) {
    Object* root = CreateUiObject("ItemPool", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    auto* widget = root->AddComponent<ItemPool>();
    // The icon gets the upper 70% and the amount the lower 30%. In a 100 by 200 box the strips are
    // 140 and 60 high, and the icon is 100, limited by the width.
    widget->iconSize = std::min(size.x, size.y * 0.7f);
    widget->parentRoot =
        CreateUiObject("ParentRoot", root, {0, 1}, {1, 1}, {0, size.y * 0.7f}, {0, -size.y * 0.35f});
    widget->txt = art::Label(root, "Txt", "", size.y * 0.22f, art::TEXT_LIGHT, {0, 0}, {1, 0},
                             {0, size.y * 0.3f}, {0, size.y * 0.15f});
    return widget;
}

// ---------------------------------------------------------------------------------------------

void CoinBurst::Play() {
    // playing_ is not set back, so a second call does nothing.
    if (playing_) return;
    playing_ = true;
    PicturePtr coin = ItemFactory().Get(ItemType::Coin);
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * float(i) / float(std::max(count, 1)) + 0.3f;
        // (i * 7) % 5 runs through 0, 2, 4, 1, 3, so neighbouring coins fly unequal distances
        // without random numbers: with a radius of 260 they reach 156, 208, 260, 182 and 234.
        const float reach = radius * (0.6f + 0.4f * float((i * 7) % 5) / 4.0f);
        Image* img = art::Picture(&object(), "Coin", coin, {0.5f, 0.5f}, {72, 72});
        RectTransform* rt = &img->rectTransform();
        const Vec3 to{std::cos(angle) * reach, std::sin(angle) * reach, 0};
        Tweens::To(
            [rt] {
                return Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
            },
            [rt](Vec3 p) {
                rt->anchoredPosition = {p.x, p.y};
            },
            to, SECONDS, img)
            .SetEase(Ease::OutQuad);
        // The fade waits 0.3 s and takes 0.3 s, so it ends together with the 0.6 s flight.
        Tweens::To([img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0.0f, SECONDS * 0.5f,
                   img)
            .SetDelay(SECONDS * 0.5f);
    }
    Ref<Object> self(&object());
    // An empty tween serves as the timer: when it ends, the object goes and takes the coins, its
    // children, along. It runs even with a count of 0, so the burst still removes itself.
    Tweens::Value(0.0f, 1.0f, SECONDS, [](float) {}).SetTarget(this).OnComplete([self] {
        if (self) Destroy(self.Get());
    });
}

// ---------------------------------------------------------------------------------------------

FlyUpNumber* FlyUpNumber::Play(host::Object& counter, int amount, std::function<void()> done) {
    host::Transform* parent = counter.transform().parent();
    // `done` is not called on this early exit, so a caller waiting for it must check for null.
    if (parent == nullptr || amount == 0) return nullptr;
    const host::ui::RectTransform& from = host::ui::RectOf(counter);
    host::Object* o =
        host::ui::CreateUiObject("FlyUpNumber", &parent->object(), from.anchorMin, from.anchorMax,
                                 {std::max(from.sizeDelta.x, 200.0f), 90}, from.anchoredPosition);
    auto* number = o->AddComponent<FlyUpNumber>();
    number->amount = amount;
    // A negative amount is printed with its own minus, so a sign is added just for positive ones:
    // 5 becomes +5, -5 stays -5.
    host::ui::Text* label = art::Label(o, "Text", fmt::format("{}{}", amount > 0 ? "+" : "", amount), 56,
                                       amount > 0 ? art::TEXT_GOLD : host::Color::RGB8(255, 120, 100));
    label->outlineWidth = 4;
    label->raycastTarget = false;
    number->text = label;
    const host::Vec2 start = from.anchoredPosition;
    host::Ref<host::Object> self(o);
    number->tween_ =
        host::Tweens::To([] { return 0.0f; },
                         [self, start, label](float t) {
                             // The label is a child of this object, so the check on self also
                             // covers the raw label pointer.
                             if (!self) return;
                             // Height grows with t and opacity falls with its square, which keeps
                             // the number readable for much of the way: at t = 0.5 it is 60 units
                             // up with an alpha of 0.75.
                             host::ui::RectOf(*self).anchoredPosition = {start.x, start.y + RISE * t};
                             label->color.a = 1 - t * t;
                         },
                         1.0f, SECONDS, o)
            .OnComplete([self, done = std::move(done)] {
                if (done) done();
                if (self) host::Destroy(self.Get());
            });
    return number;
}

}  // namespace brixel
