/*
 * Finds the picture for an item kind, caches it, and builds scene objects that show it. Get is the
 * centre: it answers from the cache or goes through Load to the installed loader, and both
 * CreateItem and the preload task use it. Preloading only warms the cache, so icons also work
 * before it has finished.
 */
#include "player/ItemIcons.h"

#include <fmt/format.h>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"
#include "host/Task.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace brixel {
namespace {

// Runs one frame after the start, so icons and done must still be alive then.
host::Task PreloadLater(ItemIcons* icons, bool* done) {
    co_await host::WaitFrames(1);
    // The results are dropped on purpose; Get keeps them in the cache. A failed load does not stop
    // the loop, so done means tried, not loaded.
    for (ItemType kind : ItemIcons::PreloadKinds()) icons->Get(kind);
    *done = true;
}

}  // namespace

std::string ItemIcons::Path(ItemType item) {
    // The enum name is the file name, so renaming an item kind also changes the picture it looks
    // for.
    return std::string(ICON_FOLDER) + host::EnumName(item);
}

const std::vector<ItemType>& ItemIcons::PreloadKinds() {
    static const std::vector<ItemType> kinds = {ItemType::Coin,           ItemType::RedPack,
                                                ItemType::HorizontalBomb, ItemType::VerticalBomb,
                                                ItemType::Dynamite,       ItemType::ColorBomb};
    return kinds;
}

void ItemIcons::PreloadAsync(const host::Trackable* owner) {
    host::Engine::Current().tasks().Start(PreloadLater(this, &preloaded_), owner);
}

host::PicturePtr ItemIcons::Load(ItemType item) {
    const std::string path = Path(item);
    if (!loader_) {
        host::Log::Warn("ItemIcons: no picture loader for {}", path);
        return nullptr;
    }
    return loader_(path);
}

host::PicturePtr ItemIcons::Get(ItemType item) {
    if (auto it = cache_.find(item); it != cache_.end()) return it->second;
    host::PicturePtr picture = Load(item);
    // A missing icon is asked for again next time: it may be installed by then.
    if (picture) cache_.emplace(item, picture);
    return picture;
}

host::Object* ItemIcons::CreateItem(ItemType item, host::Object* parent, const std::string& sortingLayer) {
    host::PicturePtr picture = Get(item);
    // Checked before anything is created, so a missing picture leaves no empty object behind.
    if (!picture) return nullptr;
    const std::string name = host::EnumName(item);
    // Under a view the icon is an interface image at the picture's size; elsewhere a sprite.
    if (parent != nullptr && parent->GetComponent<host::ui::RectTransform>() != nullptr) {
        host::Object* object = host::ui::CreateUiObject(name, parent);
        auto* image = object->AddComponent<host::ui::Image>();
        image->picture = std::move(picture);
        // Needs the picture set first, as the size is taken from it.
        image->SetNativeSize();
        return object;
    }
    // A null parent also ends up here; sortingLayer matters only for this branch.
    host::Object* object = host::CreateObject(name, parent);
    object->AddComponent<host::SpriteRenderer>(std::move(picture), sortingLayer);
    return object;
}

std::string ItemIcons::GetItemFormatString(ItemType /*item*/, int value) {
    // The count alone decides the text: 5 gives "x5" for any item.
    return fmt::format("x{0}", value);
}

}  // namespace brixel
