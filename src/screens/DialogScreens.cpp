/*
 * Ties the paths of dialogs, tips and board popups to the functions that build them, and has to
 * run before one is shown.
 */
#include "screens/DialogScreens.h"

#include "screens/DialogView.h"
#include "screens/InGamePopups.h"
#include "screens/SettingView.h"
#include "screens/TipView.h"
#include "ui/UIType.h"
#include "ui/ViewTemplate.h"

namespace brixel {

void RegisterDialogScreens() {
    // The lambda keeps the UIType's address, not a copy, because DialogView::Build tells the
    // dialogs apart by address.
    for (const UIType* type : {&UIType::DialogView, &UIType::ExitAffirmView, &UIType::ItemUseView})
        RegisterViewTemplate(type->Path, [type](host::Object& root) { DialogView::Build(root, *type); });
    RegisterViewTemplate(UIType::TipView.Path, TipView::Build);
    RegisterViewTemplate(UIType::GameTipView.Path, TipView::Build);
    RegisterViewTemplate(UIType::SettingView.Path, SettingView::Build);
    RegisterViewTemplate(InGameSettingsPopup::PATH, InGameSettingsPopup::Build);
    RegisterViewTemplate(ExitGamePopup::PATH, ExitGamePopup::Build);
}

}  // namespace brixel
