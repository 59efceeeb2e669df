#pragma once
// Two small item displays shared by the booster overlay, the booster purchase popup and the
// reward screens: a booster's name, description and icon (ItemBooster), and an item icon with its
// amount (ItemPool). Icons come from the item factory and are made the first time a kind is shown.
#include <functional>
#include <map>

#include "core/BoardTypes.h"
#include "core/ItemType.h"
#include "host/Object.h"
#include "host/Tween.h"

namespace host::ui {
class Text;
}

namespace brixel {

class ItemIcons;
class LocalizedLabel;

// The item factory the widgets make their icons with. One per run until the puzzle manager
// carries its own.
ItemIcons& ItemFactory();

class ItemBooster : public host::Behaviour {
  public:
    host::Ref<LocalizedLabel> titleTxt, descTxt;
    host::Ref<host::Object> iconRoot;
    std::map<BoosterType, host::Ref<host::Object>> goDic;

    // "LB_BUY_" + the kind's name in upper case + "_TITLE" / "_DESC".
    static std::string TitleKey(BoosterType kind);
    static std::string DescKey(BoosterType kind);
    void Init(BoosterType boosterType);

    // Builds the widget under `parent`: icon on the left, title and description beside it, in a
    // `size` box (reference units); `onCard`: dark texts for the cream dialog card.
    static ItemBooster* Make(host::Object* parent, host::Vec2 size, host::Vec2 pos = {}, bool onCard = false);
};

class ItemPool : public host::Behaviour {
  public:
    host::Ref<host::ui::Text> txt;
    host::Ref<host::Object> parentRoot;
    std::map<ItemType, host::Ref<host::Object>> goDic;
    float iconSize = 120;  // reference units of the square the icon is fitted into

    void Create(ItemType itemType, int value);
    // With `isRedPack`, a RedPack (-1) is shown as the unknown red packet (-2).
    void Create(int itemType, int value, bool isRedPack);

    // An icon above its amount, in a `size` box.
    static ItemPool* Make(host::Object* parent, host::Vec2 size, host::Vec2 pos = {});

  private:
    void ShowIcon(ItemType itemType);
};

// A number that rises from a counter and fades: what a purchase just added ("+5"). It lives on
// the counter's parent, so the counter can change under it.
class FlyUpNumber : public host::Behaviour {
  public:
    static constexpr float RISE = 120;  // reference units
    static constexpr float SECONDS = 0.9f;

    host::Ref<host::ui::Text> text;
    int amount = 0;

    // Starts one over `counter`; `done` runs when it has gone (not at all when the counter goes
    // first). Null when there is nothing to show it on.
    static FlyUpNumber* Play(host::Object& counter, int amount, std::function<void()> done = {});

  private:
    host::TweenRef tween_;
};

// A handful of coins bursting out of a point and fading, for purchases. Plays once it is enabled and
// destroys its object when done.
class CoinBurst : public host::Behaviour {
  public:
    static constexpr float SECONDS = 0.6f;
    int count = 10;
    float radius = 260;  // reference units the coins fly out
    void Play();
    bool playing() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace brixel
