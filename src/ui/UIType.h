#pragma once
// The view table: every screen and dialog of the game, with the resource path of its template and
// how its canvas is set up. One immutable object per view type; contexts and the UI manager refer
// to them by address.
#include <span>
#include <string>
#include <string_view>

#include "ui/CutoutConfig.h"

namespace brixel {

// How a view's canvas is drawn.
enum class CameraType : int {
    Normal = 0,   // full screen: the views below it are hidden
    Dialog = 1,   // a dialog over the views below
    Overlay = 2,  // a screen-space overlay canvas, not drawn through the interface camera
};

struct CanvansConfig {
    CameraType cameraType = CameraType::Normal;
    int screenMatchMode = 0;  // the canvas scaler's: 0 match width or height, 1 expand, 2 shrink
    float matchWidthOrHeight = 0;

    bool operator==(const CanvansConfig&) const = default;

    static const CanvansConfig NORMAL_CANVANS_CONFIG;
    static const CanvansConfig DIALOG_CANVANS_CONFIG;
    static const CanvansConfig OVERLAY_CANVANS_CONFIG;
};

inline const CanvansConfig CanvansConfig::NORMAL_CANVANS_CONFIG{CameraType::Normal, 1, 1};
inline const CanvansConfig CanvansConfig::DIALOG_CANVANS_CONFIG{CameraType::Dialog, 1, 1};
inline const CanvansConfig CanvansConfig::OVERLAY_CANVANS_CONFIG{CameraType::Overlay, 1, 1};

class UIType {
  public:
    explicit UIType(std::string path, CanvansConfig config = CanvansConfig{},
                    CutoutConfig cutout = CutoutConfig{});
    UIType(const UIType&) = delete;
    UIType& operator=(const UIType&) = delete;

    const std::string Path;
    // The part of Path after the last "/": the view object's name and the "Page" of analytics.
    const std::string Name;
    const CanvansConfig canvansConfig;
    const CutoutConfig cutoutConfig;

    // "path : {0} name : {1}"
    std::string ToString() const;

    // Every entry of the table, in table order.
    static std::span<const UIType* const> All();
    // The entry with this path, or null.
    static const UIType* FindByPath(std::string_view path);

    static const UIType LauncherView;
    static const UIType SceneLoadingView;
    static const UIType MapView;
    static const UIType SettingView;
    static const UIType StartGameView;
    static const UIType AddVitView;
    static const UIType AddCoinView;
    static const UIType RewardBoxView;
    static const UIType RewardLuckyView;
    static const UIType LoginRewardView;
    static const UIType FreeRewardView;
    static const UIType ShareRedView;
    static const UIType RewardView;
    static const UIType HomeView;
    static const UIType GameView;
    static const UIType GuideView;
    static const UIType GameOverView;
    static const UIType TipView;
    static const UIType GameTipView;
    static const UIType DialogView;
    static const UIType ExitAffirmView;
    static const UIType CompetedNoticeView;
    static const UIType ContinueGameView;
    static const UIType CompetedMergeView;
    static const UIType PauseView;
    static const UIType HelpView;
    static const UIType ResurrectionView;
    static const UIType ItemHintView;
    static const UIType ItemUseView;
    static const UIType NewRecordView;
    static const UIType LaunchGuideView;
    static const UIType DailyCompleteView;
    static const UIType DailyGuideView;
    static const UIType DownloadView;
    static const UIType LoadingTipView;
    static const UIType LoadingGameView;
    static const UIType TimesUpView;
    static const UIType NoMovesView;
    static const UIType WinView;
    static const UIType LoseView;
};

}  // namespace brixel
