#pragma once
// Keys and arguments of the message bus. The numbers are part of the game's design (gaps included):
// keep them when adding names.
#include <cstdint>
#include <string_view>

namespace brixel {

// What happened; the key of most bus messages.
enum class MsgType : std::int32_t {
    CLOUD_FADE_OVER = 0,
    COIN_FLY_END = 1,
    ADS_STATE_CHANGE = 3,
    PASS_NORMAL_LEVEL = 4,
    ADS_WATCH_CHANGE = 5,
    APP_RESUME = 7,
    CLAIM_REWARD = 8,
    CLAIM_REWARD_SHOW = 9,
    EXCHANGE_ITEM = 10,
    CLOSE_LOADING_TIP = 11,
    GAME_INITIALIZED = 12,
    GAME_PLAY_STATE = 13,
    GAME_REVIVAL = 14,
    GAME_RESTART = 15,
    BACK_HOME = 16,
    LEVEL_INITIALIZED = 17,
    ITEM_COLLECT = 18,
    ITEM_USE = 19,
    ITEM_CHANGE = 20,
    FAKE_GAME_PAD_KEY_DOWN = 22,
    FAKE_GAME_PAD_KEY_UP = 23,
    GAME_PAD_KEY_DOUBLE = 24,
    GAME_PAD_KEY_DOWN = 25,
    GAME_PAD_KEY_UP = 26,
    GAME_PAD_STATUS = 27,
    GAME_PAD_CLICK = 28,
    CAMERA_ACTION = 29,
    OPEN_UI = 30,
    CLOSE_UI = 31,
    GAME_UI_ACTION = 32,
    AD_CLICK = 33,
    CLICK_PUSH = 34,
    CHANGE_LANGUAGE = 35,
    SCORE_UPDATE = 36,
    ON_CIRCLE_COMBINE = 37,
    ON_TRIGGER_RED = 38,
    TUTORIAL_FINISH = 39,
    TUTORIAL_START = 40,
    ShowScoreEffect = 41,
    USE_ITEM = 42,
    ON_ITEM_GET = 43,
    BATTLE_REFRESH_UI = 44,
    TOMORROW_COMMING = 45,
    BATTLE_NOTIFY = 46,
    ON_STAR_REWARD_BOX = 47,
    CHANGE_AVATAR = 48,
    INIT_LANG_COMPLETED = 49,
    ON_GET_RED = 50,
    ON_STAR_CHANGE = 51,
    MAP_LOCATE = 52,
    LOADING_PROCESS = 53,
};

// The argument of some MsgType messages (which state, which key, which avatar).
enum class MsgSubType : std::int32_t {
    LEFT_KEY = 0,
    RIGHT_KEY = 1,
    JUMP_KEY = 2,
    ATTACK_KEY = 3,
    ACTIVE = 4,
    INACTIVE = 5,
    CLICK_CORRECT = 6,
    CLICK_ERROR = 7,
    CAMERA_NO_OFFSET = 8,
    CAMERA_HAS_OFFSET = 9,
    CAMERA_FREEZE = 10,
    CAMERA_ACTIVE = 11,
    CAMERA_LOADING_OPEN = 12,
    CAMERA_LOADING_CLOSE = 13,
    CAMERA_FOCUS_ON = 14,
    CAMERA_FOCUS_OFF = 15,
    CAMERA_SHAKE = 16,
    AD_Native = 17,
    GAME_PAUSE = 18,
    GAME_RESUME = 19,
    GAME_STOP = 20,
    LUCKLY_SPIN_OPEN = 21,
    UI_HOME = 22,
    REFRESH_SCORE = 23,
    REFRESH_MAX_SCORE = 24,
    AvatarBoy = 25,
    AvatarGirl = 26,
};

// The member name, or an empty text for a number the enumeration does not name.
std::string_view Name(MsgType value);
std::string_view Name(MsgSubType value);

}  // namespace brixel
