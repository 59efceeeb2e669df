#pragma once
// Registers the templates of the dialogs (DialogView, ExitAffirmView, ItemUseView), the tips
// (TipView, GameTipView), the settings dialog (SettingView) and the board's settings and
// leave-level popups.
namespace brixel {

void RegisterDialogScreens();

}  // namespace brixel
