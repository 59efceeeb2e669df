/*
 * Holds the analytics strings as compile-time constants, so that senders share one spelling. Each
 * value repeats its constant's name exactly, case included.
 */
#pragma once
// Event names and parameter keys the game sends to analytics.
namespace brixel {

struct AnalyticsDefine {
    static constexpr const char* APP_LOAD_FINISH = "APP_LOAD_FINISH";
    static constexpr const char* Page_Show = "Page_Show";
    static constexpr const char* Page_Close = "Page_Close";
    static constexpr const char* Button_Click = "Button_Click";
    static constexpr const char* Level_Start = "Level_Start";
    // Only a prefix: finishing level 12 is sent as Level_Finish_12, so each level has its own
    // event name.
    static constexpr const char* Level_Finish = "Level_Finish";  // + "_" + level id
    static constexpr const char* Level_Giveup = "Level_Giveup";  // + "_" + level id
    static constexpr const char* AD_Request = "AD_Request";
    static constexpr const char* AD_Require = "AD_Require";
    static constexpr const char* AD_Response = "AD_Response";
    static constexpr const char* AD_Show = "AD_Show";
    static constexpr const char* AD_ShowFailed = "AD_ShowFailed";
    static constexpr const char* AD_Click = "AD_Click";

    // From here on the constants are parameter keys, not event names. All but Page start in lower
    // case, and case is part of the string.
    static constexpr const char* loadTime = "loadTime";
    static constexpr const char* Page = "Page";
    static constexpr const char* source = "source";
    static constexpr const char* level = "level";
    static constexpr const char* star = "star";
    static constexpr const char* adunit = "adunit";
    static constexpr const char* msg = "msg";
};

}  // namespace brixel
