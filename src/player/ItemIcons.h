#pragma once
// Item icons: pictures under "prefabs/Items/" named after the item kind, cached per kind. The
// common ones are loaded ahead on later frames when the puzzle manager starts; any other is
// loaded the first time it is asked for.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ItemType.h"
#include "host/Graphics.h"
#include "host/Object.h"

namespace brixel {

class ItemIcons {
  public:
    using Loader = std::function<host::PicturePtr(std::string_view path)>;

    static constexpr const char* ICON_FOLDER = "prefabs/Items/";
    static std::string Path(ItemType item);
    // Coin, RedPack and the four stockpiled boosters.
    static const std::vector<ItemType>& PreloadKinds();

    // The picture loader: host::LoadPicture unless replaced (tests). Without one, every icon is
    // missing.
    void SetLoader(Loader loader) { loader_ = std::move(loader); }

    // Loads the common icons on the next frame, in a task that ends with `owner`, which must be
    // what owns these icons (the puzzle manager).
    void PreloadAsync(const host::Trackable* owner);
    bool Preloaded() const { return preloaded_; }

    // The cached picture, else loaded now (and cached when found); null when missing.
    host::PicturePtr Get(ItemType item);
    // An object named after the item showing its icon under `parent`: an interface image when
    // the parent is part of a view, else a sprite on `sortingLayer`. Null without an icon.
    host::Object* CreateItem(ItemType item, host::Object* parent,
                             const std::string& sortingLayer = "Default");
    static std::string GetItemFormatString(ItemType item, int value);

  private:
    host::PicturePtr Load(ItemType item);

    Loader loader_ = [](std::string_view path) { return host::LoadPicture(path); };
    std::map<ItemType, host::PicturePtr> cache_;
    bool preloaded_ = false;
};

}  // namespace brixel
