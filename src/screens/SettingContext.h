#pragma once
// The level map's settings dialog (SettingView): avatar, sound and music. It carries no data of its
// own; the view reads the choices from the save file each time it opens.
#include "ui/BaseContext.h"

namespace brixel {

struct SettingContext : BaseContext {
    SettingContext() : BaseContext(UIType::SettingView) {}
};

}  // namespace brixel
