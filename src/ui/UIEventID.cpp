/*
 * Gives the texts of two separate event enums, EventID and enUIEventID, through overloads of Name.
 * The enums share many names, such as UI_Game_Reset, and both overloads return the same text for
 * those, so a text alone does not tell which enum it came from. Nor does a shared name show that
 * the numeric values agree, since that depends on the declarations. Both functions are stateless
 * lookups that return views of string literals, and neither falls back on the other for a value it
 * does not list.
 */
#include "ui/UIEventID.h"

namespace brixel {

std::string_view Name(EventID value) {
    switch (value) {
        // None has a text of its own and so differs from an unlisted value, which gives an empty
        // view.
        case EventID::None:
            return "None";
        case EventID::UI_OnLoad_GameScene:
            return "UI_OnLoad_GameScene";
        case EventID::UI_Game_Reset:
            return "UI_Game_Reset";
        case EventID::UI_Game_Undo:
            return "UI_Game_Undo";
        case EventID::UI_Game_Hint:
            return "UI_Game_Hint";
        case EventID::UI_Game_HintStatus:
            return "UI_Game_HintStatus";
        // GameHint here; enUIEventID has UI_Set_GameHitButtonInteractable, without the n, so
        // matching the two enums by text does not pair these.
        case EventID::UI_Set_GameHintButtonInteractable:
            return "UI_Set_GameHintButtonInteractable";
        case EventID::UI_Game_Skip:
            return "UI_Game_Skip";
        case EventID::UI_Skip_NewbieGuide:
            return "UI_Skip_NewbieGuide";
        case EventID::UI_Game_Completed:
            return "UI_Game_Completed";
        // Has no namesake in enUIEventID, whose Data_Player entries are Exp, Coin, Vit, Star and
        // Level.
        case EventID::Data_PlayerItem_Changed:
            return "Data_PlayerItem_Changed";
        case EventID::TASK_GAME_TIME_UPDATE:
            return "TASK_GAME_TIME_UPDATE";
        case EventID::TASK_GAME_VIDEO_UPDATE:
            return "TASK_GAME_VIDEO_UPDATE";
        case EventID::TASK_NEW_REWARD:
            return "TASK_NEW_REWARD";
        case EventID::TASK_NEXT_REWARD_ITEM:
            return "TASK_NEXT_REWARD_ITEM";
        case EventID::UI_UPDATE_CUTOUT:
            return "UI_UPDATE_CUTOUT";
        case EventID::UI_PAUSE_RED_DOT:
            return "UI_PAUSE_RED_DOT";
        // Answered like an ordinary event; a caller listing events by name has to leave it out
        // itself.
        case EventID::MAX_Tag:
            return "MAX_Tag";
    }
    // Serves numbers cast to EventID that match no case; without it control would run off the end
    // of the function, which is undefined behaviour.
    return {};
}

std::string_view Name(enUIEventID value) {
    // No default, so compilers that check enum switches can point out an enumerator lacking a
    // case. The order of the cases has no effect on the result.
    switch (value) {
        case enUIEventID::None:
            return "None";
        case enUIEventID::UI_Game_Reset:
            return "UI_Game_Reset";
        case enUIEventID::UI_Game_Hint:
            return "UI_Game_Hint";
        case enUIEventID::UI_Game_HintStatus:
            return "UI_Game_HintStatus";
        case enUIEventID::UI_Game_Undo:
            return "UI_Game_Undo";
        case enUIEventID::UI_Game_Completed:
            return "UI_Game_Completed";
        case enUIEventID::UI_Set_GameHitButtonInteractable:
            return "UI_Set_GameHitButtonInteractable";
        case enUIEventID::UI_Set_GameHintButtonEnable:
            return "UI_Set_GameHintButtonEnable";
        case enUIEventID::UI_Set_UndoButtonInteractable:
            return "UI_Set_UndoButtonInteractable";
        case enUIEventID::UI_Game_Skip:
            return "UI_Game_Skip";
        case enUIEventID::UI_OnLoad_GameScene:
            return "UI_OnLoad_GameScene";
        case enUIEventID::UI_Skip_NewbieGuide:
            return "UI_Skip_NewbieGuide";
        case enUIEventID::UI_Disable_GameViewButtons:
            return "UI_Disable_GameViewButtons";
        case enUIEventID::UI_Enable_GameViewUndoButton:
            return "UI_Enable_GameViewUndoButton";
        case enUIEventID::UI_Close_Shop:
            return "UI_Close_Shop";
        case enUIEventID::Data_PlayerExp_Changed:
            return "Data_PlayerExp_Changed";
        // Differs from Data_PlayerExp_Changed only after the word Change, so a prefix test up to
        // there matches both.
        case enUIEventID::Data_PlayerExp_ChangeLog:
            return "Data_PlayerExp_ChangeLog";
        case enUIEventID::Data_PlayerCoin_Changed:
            return "Data_PlayerCoin_Changed";
        case enUIEventID::Data_PlayerVit_Changed:
            return "Data_PlayerVit_Changed";
        case enUIEventID::Data_PlayerStar_Changed:
            return "Data_PlayerStar_Changed";
        case enUIEventID::Data_PlayerLevel_Changed:
            return "Data_PlayerLevel_Changed";
        case enUIEventID::Data_HalfOverTime_Changed:
            return "Data_HalfOverTime_Changed";
        case enUIEventID::Data_UnLockNewGame:
            return "Data_UnLockNewGame";
        case enUIEventID::UI_Refresh_UnLockGame:
            return "UI_Refresh_UnLockGame";
        case enUIEventID::UI_Refresh_UnLockDailyMatch:
            return "UI_Refresh_UnLockDailyMatch";
        case enUIEventID::Time_SingleGamePlayTime:
            return "Time_SingleGamePlayTime";
        case enUIEventID::Time_GamePlayTime:
            return "Time_GamePlayTime";
        case enUIEventID::TASK_GAME_TIME_UPDATE:
            return "TASK_GAME_TIME_UPDATE";
        case enUIEventID::TASK_GAME_VIDEO_UPDATE:
            return "TASK_GAME_VIDEO_UPDATE";
        case enUIEventID::TASK_NEW_REWARD:
            return "TASK_NEW_REWARD";
        case enUIEventID::TASK_NEXT_REWARD_ITEM:
            return "TASK_NEXT_REWARD_ITEM";
        case enUIEventID::UI_UPDATE_CUTOUT:
            return "UI_UPDATE_CUTOUT";
        case enUIEventID::UI_PAUSE_RED_DOT:
            return "UI_PAUSE_RED_DOT";
        case enUIEventID::Data_UnLockSection:
            return "Data_UnLockSection";
        case enUIEventID::MAX_Tag:
            return "MAX_Tag";
    }
    // Empty, not the text None: test with empty() to recognise an unlisted value.
    return {};
}

}  // namespace brixel
