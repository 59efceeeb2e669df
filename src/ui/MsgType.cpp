/*
 * Turns message types and subtypes into text through two overloads of Name, chosen by the enum
 * type of the argument. Each listed enumerator maps to a literal spelled just like it, and any
 * other value gives an empty view. The functions hold no state and neither calls the other. The
 * views point at string literals, so they stay valid for the whole run and the caller has nothing
 * to free.
 */
#include "ui/MsgType.h"

namespace brixel {

std::string_view Name(MsgType value) {
    // With no default here, compilers such as GCC and Clang can warn when an enumerator has no
    // case; adding a default would silence that. Two cases with the same value do not compile, so
    // the listed enumerators all have distinct values.
    switch (value) {
        case MsgType::CLOUD_FADE_OVER: return "CLOUD_FADE_OVER";
        case MsgType::COIN_FLY_END: return "COIN_FLY_END";
        case MsgType::ADS_STATE_CHANGE: return "ADS_STATE_CHANGE";
        case MsgType::PASS_NORMAL_LEVEL: return "PASS_NORMAL_LEVEL";
        case MsgType::ADS_WATCH_CHANGE: return "ADS_WATCH_CHANGE";
        case MsgType::APP_RESUME: return "APP_RESUME";
        case MsgType::CLAIM_REWARD: return "CLAIM_REWARD";
        case MsgType::CLAIM_REWARD_SHOW: return "CLAIM_REWARD_SHOW";
        case MsgType::EXCHANGE_ITEM: return "EXCHANGE_ITEM";
        case MsgType::CLOSE_LOADING_TIP: return "CLOSE_LOADING_TIP";
        case MsgType::GAME_INITIALIZED: return "GAME_INITIALIZED";
        case MsgType::GAME_PLAY_STATE: return "GAME_PLAY_STATE";
        case MsgType::GAME_REVIVAL: return "GAME_REVIVAL";
        case MsgType::GAME_RESTART: return "GAME_RESTART";
        case MsgType::BACK_HOME: return "BACK_HOME";
        case MsgType::LEVEL_INITIALIZED: return "LEVEL_INITIALIZED";
        case MsgType::ITEM_COLLECT: return "ITEM_COLLECT";
        // ITEM_USE here and USE_ITEM further down are separate enumerators with separate texts, so
        // a search for one does not find the other.
        case MsgType::ITEM_USE: return "ITEM_USE";
        case MsgType::ITEM_CHANGE: return "ITEM_CHANGE";
        // The FAKE_ names contain the plain ones: a substring search for GAME_PAD_KEY_DOWN also
        // finds FAKE_GAME_PAD_KEY_DOWN, so compare whole names.
        case MsgType::FAKE_GAME_PAD_KEY_DOWN: return "FAKE_GAME_PAD_KEY_DOWN";
        case MsgType::FAKE_GAME_PAD_KEY_UP: return "FAKE_GAME_PAD_KEY_UP";
        case MsgType::GAME_PAD_KEY_DOUBLE: return "GAME_PAD_KEY_DOUBLE";
        case MsgType::GAME_PAD_KEY_DOWN: return "GAME_PAD_KEY_DOWN";
        case MsgType::GAME_PAD_KEY_UP: return "GAME_PAD_KEY_UP";
        case MsgType::GAME_PAD_STATUS: return "GAME_PAD_STATUS";
        case MsgType::GAME_PAD_CLICK: return "GAME_PAD_CLICK";
        case MsgType::CAMERA_ACTION: return "CAMERA_ACTION";
        case MsgType::OPEN_UI: return "OPEN_UI";
        case MsgType::CLOSE_UI: return "CLOSE_UI";
        case MsgType::GAME_UI_ACTION: return "GAME_UI_ACTION";
        case MsgType::AD_CLICK: return "AD_CLICK";
        case MsgType::CLICK_PUSH: return "CLICK_PUSH";
        case MsgType::CHANGE_LANGUAGE: return "CHANGE_LANGUAGE";
        case MsgType::SCORE_UPDATE: return "SCORE_UPDATE";
        case MsgType::ON_CIRCLE_COMBINE: return "ON_CIRCLE_COMBINE";
        case MsgType::ON_TRIGGER_RED: return "ON_TRIGGER_RED";
        case MsgType::TUTORIAL_FINISH: return "TUTORIAL_FINISH";
        case MsgType::TUTORIAL_START: return "TUTORIAL_START";
        // Mixed case, unlike its neighbours, because the text follows the enumerator letter for
        // letter; a case-sensitive comparison must use this form.
        case MsgType::ShowScoreEffect: return "ShowScoreEffect";
        case MsgType::USE_ITEM: return "USE_ITEM";
        case MsgType::ON_ITEM_GET: return "ON_ITEM_GET";
        case MsgType::BATTLE_REFRESH_UI: return "BATTLE_REFRESH_UI";
        case MsgType::TOMORROW_COMMING: return "TOMORROW_COMMING";
        case MsgType::BATTLE_NOTIFY: return "BATTLE_NOTIFY";
        case MsgType::ON_STAR_REWARD_BOX: return "ON_STAR_REWARD_BOX";
        case MsgType::CHANGE_AVATAR: return "CHANGE_AVATAR";
        case MsgType::INIT_LANG_COMPLETED: return "INIT_LANG_COMPLETED";
        case MsgType::ON_GET_RED: return "ON_GET_RED";
        case MsgType::ON_STAR_CHANGE: return "ON_STAR_CHANGE";
        case MsgType::MAP_LOCATE: return "MAP_LOCATE";
        case MsgType::LOADING_PROCESS: return "LOADING_PROCESS";
    }
    // Reached by a number cast to MsgType that matches no case. The view is empty and its data()
    // is null, so code handing it to a C string function has to test for that first.
    return {};
}

std::string_view Name(MsgSubType value) {
    switch (value) {
        case MsgSubType::LEFT_KEY: return "LEFT_KEY";
        case MsgSubType::RIGHT_KEY: return "RIGHT_KEY";
        case MsgSubType::JUMP_KEY: return "JUMP_KEY";
        case MsgSubType::ATTACK_KEY: return "ATTACK_KEY";
        case MsgSubType::ACTIVE: return "ACTIVE";
        case MsgSubType::INACTIVE: return "INACTIVE";
        case MsgSubType::CLICK_CORRECT: return "CLICK_CORRECT";
        case MsgSubType::CLICK_ERROR: return "CLICK_ERROR";
        case MsgSubType::CAMERA_NO_OFFSET: return "CAMERA_NO_OFFSET";
        case MsgSubType::CAMERA_HAS_OFFSET: return "CAMERA_HAS_OFFSET";
        case MsgSubType::CAMERA_FREEZE: return "CAMERA_FREEZE";
        case MsgSubType::CAMERA_ACTIVE: return "CAMERA_ACTIVE";
        case MsgSubType::CAMERA_LOADING_OPEN: return "CAMERA_LOADING_OPEN";
        case MsgSubType::CAMERA_LOADING_CLOSE: return "CAMERA_LOADING_CLOSE";
        case MsgSubType::CAMERA_FOCUS_ON: return "CAMERA_FOCUS_ON";
        case MsgSubType::CAMERA_FOCUS_OFF: return "CAMERA_FOCUS_OFF";
        case MsgSubType::CAMERA_SHAKE: return "CAMERA_SHAKE";
        // AD_Native and the two Avatar names below keep their mixed case in the text.
        case MsgSubType::AD_Native: return "AD_Native";
        case MsgSubType::GAME_PAUSE: return "GAME_PAUSE";
        case MsgSubType::GAME_RESUME: return "GAME_RESUME";
        case MsgSubType::GAME_STOP: return "GAME_STOP";
        // The spelling is the enumerator's own; text and enumerator have to change together.
        case MsgSubType::LUCKLY_SPIN_OPEN: return "LUCKLY_SPIN_OPEN";
        case MsgSubType::UI_HOME: return "UI_HOME";
        case MsgSubType::REFRESH_SCORE: return "REFRESH_SCORE";
        case MsgSubType::REFRESH_MAX_SCORE: return "REFRESH_MAX_SCORE";
        case MsgSubType::AvatarBoy: return "AvatarBoy";
        case MsgSubType::AvatarGirl: return "AvatarGirl";
    }
    // An unlisted value gives an empty view rather than an error, so a caller that prints it shows
    // nothing.
    return {};
}

}  // namespace brixel
