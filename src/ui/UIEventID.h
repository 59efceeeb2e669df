#pragma once
// Slot numbers of the two UI event managers. The last member of each counts the slots.
#include <cstdint>
#include <string_view>

namespace brixel {

// Events of EventManager.
enum class EventID : std::int32_t {
    None = 0,
    UI_OnLoad_GameScene = 1,
    UI_Game_Reset = 2,
    UI_Game_Undo = 3,
    UI_Game_Hint = 4,
    UI_Game_HintStatus = 5,
    UI_Set_GameHintButtonInteractable = 6,
    UI_Game_Skip = 7,
    UI_Skip_NewbieGuide = 8,
    UI_Game_Completed = 9,
    Data_PlayerItem_Changed = 10,
    TASK_GAME_TIME_UPDATE = 11,
    TASK_GAME_VIDEO_UPDATE = 12,
    TASK_NEW_REWARD = 13,
    TASK_NEXT_REWARD_ITEM = 14,
    UI_UPDATE_CUTOUT = 15,
    UI_PAUSE_RED_DOT = 16,
    MAX_Tag = 17,
};

// Events of HUIEventManager.
enum class enUIEventID : std::int32_t {
    None = 0,
    UI_Game_Reset = 1,
    UI_Game_Hint = 2,
    UI_Game_HintStatus = 3,
    UI_Game_Undo = 4,
    UI_Game_Completed = 5,
    UI_Set_GameHitButtonInteractable = 6,
    UI_Set_GameHintButtonEnable = 7,
    UI_Set_UndoButtonInteractable = 8,
    UI_Game_Skip = 9,
    UI_OnLoad_GameScene = 10,
    UI_Skip_NewbieGuide = 11,
    UI_Disable_GameViewButtons = 12,
    UI_Enable_GameViewUndoButton = 13,
    UI_Close_Shop = 14,
    Data_PlayerExp_Changed = 15,
    Data_PlayerExp_ChangeLog = 16,
    Data_PlayerCoin_Changed = 17,
    Data_PlayerVit_Changed = 18,
    Data_PlayerStar_Changed = 19,
    Data_PlayerLevel_Changed = 20,
    Data_HalfOverTime_Changed = 21,
    Data_UnLockNewGame = 22,
    UI_Refresh_UnLockGame = 23,
    UI_Refresh_UnLockDailyMatch = 24,
    Time_SingleGamePlayTime = 25,
    Time_GamePlayTime = 26,
    TASK_GAME_TIME_UPDATE = 27,
    TASK_GAME_VIDEO_UPDATE = 28,
    TASK_NEW_REWARD = 29,
    TASK_NEXT_REWARD_ITEM = 30,
    UI_UPDATE_CUTOUT = 31,
    UI_PAUSE_RED_DOT = 32,
    Data_UnLockSection = 33,
    MAX_Tag = 34,
};

// The member name, or an empty text for a number the enumeration does not name.
std::string_view Name(EventID value);
std::string_view Name(enUIEventID value);

}  // namespace brixel
