/*
 * Defines the view table and the ways to search it. Each entry is built from a path and a canvas
 * setup, and takes its short name from the path. The table exists twice, as named constants and as
 * the pointer list in All, and the two must be kept in step: FindByPath sees only what the list
 * holds. Entries cannot be copied, so an entry's address identifies its view type.
 */
#include "ui/UIType.h"

#include <array>

#include <fmt/format.h>

namespace brixel {
namespace {

// "View/Dialogs/TipView" gives "TipView"; a path without a slash is returned whole, and one that
// ends in a slash gives an empty name.
std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Short names for the table below. The three setups differ only in cameraType; all use match mode
// 1 (expand), unlike a default CanvansConfig, which has 0.
constexpr const CanvansConfig& N = CanvansConfig::NORMAL_CANVANS_CONFIG;
constexpr const CanvansConfig& D = CanvansConfig::DIALOG_CANVANS_CONFIG;
constexpr const CanvansConfig& O = CanvansConfig::OVERLAY_CANVANS_CONFIG;

}  // namespace

// Name is taken from the member Path, because the parameter has been moved from by then. This
// relies on Path being declared before Name in the class, since members are initialised in that
// order.
UIType::UIType(std::string path, CanvansConfig config, CutoutConfig cutout)
    : Path(std::move(path)), Name(NameOf(Path)), canvansConfig(config), cutoutConfig(std::move(cutout)) {}

std::string UIType::ToString() const {
    return fmt::format("path : {0} name : {1}", Path, Name);
}

// The entries are built during start-up, so static initialisers in other source files must not
// read them.
const UIType UIType::LauncherView{"View/LauncherView", N};
const UIType UIType::SceneLoadingView{"View/SceneLoadingView", O};
const UIType UIType::MapView{"View/MapView", N};
const UIType UIType::SettingView{"View/Dialogs/SettingView", D};
const UIType UIType::StartGameView{"View/Dialogs/StartGameView", D};
const UIType UIType::AddVitView{"View/Dialogs/AddVitView", D};
const UIType UIType::AddCoinView{"View/Dialogs/AddCoinView", D};
const UIType UIType::RewardBoxView{"View/Dialogs/RewardBoxView", D};
const UIType UIType::RewardLuckyView{"View/Dialogs/RewardLuckyView", D};
const UIType UIType::LoginRewardView{"View/Dialogs/LoginRewardView", D};
const UIType UIType::FreeRewardView{"View/Dialogs/FreeRewardView", D};
// The folder does not decide the setup: this path lies under Dialogs, yet the view is full screen.
const UIType UIType::ShareRedView{"View/Dialogs/ShareRedView", N};
const UIType UIType::RewardView{"View/Dialogs/RewardView", O};
const UIType UIType::HomeView{"View/HomeView", N};
const UIType UIType::GameView{"View/GameView", N};
const UIType UIType::GuideView{"View/GuideView", N};
const UIType UIType::GameOverView{"View/GameOverView", D};
const UIType UIType::TipView{"View/Dialogs/TipView", O};
const UIType UIType::GameTipView{"View/Dialogs/GameTipView", O};
const UIType UIType::DialogView{"View/Dialogs/DialogView", O};
const UIType UIType::ExitAffirmView{"View/Dialogs/ExitAffirmView", O};
const UIType UIType::CompetedNoticeView{"View/Dialogs/CompetedNoticeView", D};
const UIType UIType::ContinueGameView{"View/Dialogs/ContinueGameView", D};
const UIType UIType::CompetedMergeView{"View/Dialogs/CompetedMergeView", D};
const UIType UIType::PauseView{"View/Dialogs/PauseView", D};
const UIType UIType::HelpView{"View/Dialogs/HelpView", D};
const UIType UIType::ResurrectionView{"View/Dialogs/ResurrectionView", D};
const UIType UIType::ItemHintView{"View/Dialogs/ItemHintView", D};
const UIType UIType::ItemUseView{"View/Dialogs/ItemUseView", D};
const UIType UIType::NewRecordView{"View/Dialogs/NewRecordView", D};
const UIType UIType::LaunchGuideView{"View/LaunchGuideView", D};
const UIType UIType::DailyCompleteView{"View/Dialogs/DailyCompleteView", D};
const UIType UIType::DailyGuideView{"View/Dialogs/DailyGuideView", D};
const UIType UIType::DownloadView{"View/Dialogs/DownloadView", O};
const UIType UIType::LoadingTipView{"View/Dialogs/LoadingTipView", O};
const UIType UIType::LoadingGameView{"View/Dialogs/LoadingGameView", O};
const UIType UIType::TimesUpView{"View/Dialogs/TimesUpView", O};
const UIType UIType::NoMovesView{"View/Dialogs/NoMovesView", O};
const UIType UIType::WinView{"View/Dialogs/WinView", O};
const UIType UIType::LoseView{"View/Dialogs/LoseView", O};

std::span<const UIType* const> UIType::All() {
    // The size is written out and must match the list. Too many entries do not compile, but too
    // few leave null pointers at the end, which FindByPath would dereference.
    static const std::array<const UIType*, 40> all = {
        &LauncherView,    &SceneLoadingView,   &MapView,          &SettingView,       &StartGameView,
        &AddVitView,      &AddCoinView,        &RewardBoxView,    &RewardLuckyView,   &LoginRewardView,
        &FreeRewardView,  &ShareRedView,       &RewardView,       &HomeView,          &GameView,
        &GuideView,       &GameOverView,       &TipView,          &GameTipView,       &DialogView,
        &ExitAffirmView,  &CompetedNoticeView, &ContinueGameView, &CompetedMergeView, &PauseView,
        &HelpView,        &ResurrectionView,   &ItemHintView,     &ItemUseView,       &NewRecordView,
        &LaunchGuideView, &DailyCompleteView,  &DailyGuideView,   &DownloadView,      &LoadingTipView,
        &LoadingGameView, &TimesUpView,        &NoMovesView,      &WinView,           &LoseView,
    };
    return all;
}

// Compares the full path exactly, case included, so the short name alone finds nothing.
const UIType* UIType::FindByPath(std::string_view path) {
    for (const UIType* t : All())
        if (t->Path == path) return t;
    return nullptr;
}

}  // namespace brixel
