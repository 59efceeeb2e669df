/*
 * Reports the stages of an ad's life as analytics events, passes continuations to the main thread,
 * and works out where on the screen an ad goes. Common holds a start time, a load source and a
 * show source for each unit id. Load and Show fill these in, and the later callbacks read them
 * back, so a request must be recorded before its callbacks for their events to carry a time and a
 * source. Events are built directly in the calling method, whereas continuations and messages go
 * through ads::OnMainThread.
 */
#include "ads/AdManager.h"

#include <fmt/format.h>

#include <cmath>

#include "ads/MainThread.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "services/AnalyticsDefine.h"
#include "services/AnalyticsTool.h"
#include "services/GameUtil.h"
#include "services/Singleton.h"

namespace brixel {

AdManager& AdManager::Instance() {
    return Singleton<AdManager>::Instance();
}

void AdManager::Log(std::string_view tag, std::string_view message) {
    host::Log::Info("AD_LAB_MOPUB MopubAdManager {0} ,{1}", tag, message);
}

void AdManager::Init(std::string_view appKey, std::string_view appId) {
    host::Log::Info("Mopub init: Start");
    // The failure text goes to initFail through the second callback; isInited is set only when the
    // helper answers true.
    const bool ran = GameUtil::TryCatchAction([&] { MopubWrapper::Instance().Init(appKey, appId); },
                                              [this](const std::string& message) { initFail(message); });
    if (ran) initSuccess();
}

void AdManager::initSuccess() {
    isInited = true;
    host::Log::Info("Mopub sdk init success ! ");
}

void AdManager::initFail(std::string_view message) {
    host::Log::Warn("Mopub sdk init failed : {0}", message);
}

host::Camera* AdManager::UICamera() {
    // The search repeats for as long as the reference is empty, so a camera that appears after a
    // failed search is still found. With no camera so tagged the result is null, which
    // GetLeftTopPos handles.
    if (!uiCamera) {
        for (host::Camera* camera : host::Camera::AllCameras()) {
            if (camera->object().tag == "uiCamera") {
                uiCamera = camera;
                break;
            }
        }
    }
    return uiCamera.Get();
}

host::Vec2 AdManager::GetLeftTopPos(const host::Camera& camera, const host::ui::RectTransform& rect,
                                    host::Vec2 scale) {
    // The pivot's world point, projected. Screen pixels here already run downwards from the top,
    // so the top edge is above the pivot by the scaled part of the rectangle over it.
    const auto corners = rect.GetWorldCorners();
    const host::Vec3 lowerLeft = corners[0];
    const host::Vec3 upperRight = corners[2];
    // Interpolates between opposite corners: with pivot.x 0.5 and corners at x 10 and 30, the
    // pivot stands at 20.
    const host::Vec3 pivotWorld{lowerLeft.x + (upperRight.x - lowerLeft.x) * rect.pivot.x,
                                lowerLeft.y + (upperRight.y - lowerLeft.y) * rect.pivot.y, lowerLeft.z};
    const host::Vec3 pos = camera.WorldToScreenPoint(pivotWorld);
    const host::Rect local = rect.rect();
    const float yMax = local.y + local.h;
    // A 100 by 40 rectangle pivoted at its middle has yMax 20. With scale 2 and the pivot
    // projected to (300, 200), the corner is (300 - 0.5 * 2 * 100, 200 - 2 * 20) = (200, 160).
    return {pos.x - rect.pivot.x * scale.x * local.w, pos.y - scale.y * yMax};
}

host::Vec2 AdManager::GetLeftTopPos(const host::ui::RectTransform& rect, host::Vec2 scale) {
    if (host::Camera* camera = UICamera()) return GetLeftTopPos(*camera, rect, scale);
    // Without the interface camera the canvas is an overlay and its screen rectangle is exact.
    const host::Rect screen = rect.ScreenRect();
    return {screen.x, screen.y};
}

AdRect AdManager::SlotRect(const AdSlot& slot) {
    const host::ui::RectTransform* area = slot.area.Get();
    // A slot without an area yields a default AdRect, and the corner is not computed.
    if (area == nullptr) return {};
    const host::Vec2 pos = GetLeftTopPos(*area, slot.scale);
    const host::Vec2 size = area->Size();
    // Corner and size are rounded separately, halves away from zero: a width of 321 at scale 0.5
    // is 160.5 and becomes 161.
    return {int(std::lround(pos.x)), int(std::lround(pos.y)), int(std::lround(size.x * slot.scale.x)),
            int(std::lround(size.y * slot.scale.y))};
}

// ---------------------------------------------------------------------------------------------
// Common

AdManager::Common& AdManager::Common::Instance() {
    return Singleton<Common>::Instance();
}

void AdManager::Common::CollectAdData(std::string_view strEvent, const std::string& unit,
                                      std::string_view reason, int64_t loadSec, const std::string& source) {
    host::Log::Info("Zorvo AD {0} unit:{1} reason:{2} loadTime:{3} source:{4}", strEvent, unit, reason,
                    loadSec, source);
    // The dictionary is held by reference and filled in place, then handed to EventBuild by
    // pointer, so nothing else should use it in between.
    AnalyticsParams& params = AnalyticsTool::Instance().GetTempDic();
    params[AnalyticsDefine::adunit] = unit;
    params[AnalyticsDefine::source] = source.empty() ? "null" : source;
    // Only requests and responses carry a time and a reason; for other events both reach just the
    // log line above.
    if (strEvent == AnalyticsDefine::AD_Request || strEvent == AnalyticsDefine::AD_Response) {
        // Converts milliseconds to seconds, so 1500 is reported as 1.5.
        params[AnalyticsDefine::loadTime] = fmt::format("{}", float(loadSec) / 1000.0f);
        params[AnalyticsDefine::msg] = std::string(reason);
    }
    AnalyticsTool::Instance().EventBuild(strEvent, &params);
}

int64_t AdManager::Common::SinceStart(const std::string& unitId) const {
    const int64_t start = GetStartTime(unitId);
    // The 0 that stands for no start time must be caught here, or the difference would be the
    // whole time since the epoch.
    return start == 0 ? 0 : GameUtil::Time::GetMillisecondsByUtcNow() - start;
}

void AdManager::Common::Load(const std::string& unitId, const std::string& source) {
    CollectAdData(AnalyticsDefine::AD_Request, unitId, "", -1, source);
    // OnLoaded and OnLoadError measure from this moment.
    SetStartTime(unitId, GameUtil::Time::GetMillisecondsByUtcNow());
    SetLoadSource(unitId, source);
}

void AdManager::Common::Show(const std::string& unitId, const std::string& source) {
    CollectAdData(AnalyticsDefine::AD_Require, unitId, "", -1, source);
    SetShowSource(unitId, source);
    // Replaces the start time left by Load, since both use the same map entry; OnShow then
    // measures from the show request.
    SetStartTime(unitId, GameUtil::Time::GetMillisecondsByUtcNow());
}

void AdManager::Common::OnLoaded(const std::string& unitId) {
    // Uses the load source, while show, click and show failure use the show source, so one unit
    // can be loaded and shown from different places.
    CollectAdData(AnalyticsDefine::AD_Response, unitId, "success", SinceStart(unitId), GetLoadSource(unitId));
}

void AdManager::Common::OnLoadError(const std::string& unitId, const std::string& message, Action onFailed) {
    CollectAdData(AnalyticsDefine::AD_Response, unitId, message, SinceStart(unitId), GetLoadSource(unitId));
    // The event is built before the continuation is handed over, so it is reported whatever the
    // continuation does.
    ads::OnMainThread(std::move(onFailed));
}

void AdManager::Common::OnShow(const std::string& unitId, Action onShow) {
    CollectAdData(AnalyticsDefine::AD_Show, unitId, "", SinceStart(unitId), GetShowSource(unitId));
    ads::OnMainThread(std::move(onShow));
}

void AdManager::Common::OnShowFailed(const std::string& unitId, const std::string&, Action onFailed) {
    CollectAdData(AnalyticsDefine::AD_ShowFailed, unitId, "", SinceStart(unitId), GetShowSource(unitId));
    ads::OnMainThread(std::move(onFailed));
}

void AdManager::Common::OnClick(const std::string& unitId) {
    CollectAdData(AnalyticsDefine::AD_Click, unitId, "", -1, GetShowSource(unitId));
}

void AdManager::Common::OnClose(const std::string&, bool isRewarded, std::function<void(bool)> onRewarded,
                                Action onClose) {
    // With neither continuation set there is nothing to hand to the main thread.
    if (!onRewarded && !onClose) return;
    // One task holds both continuations, so the reward is settled before the close handler runs.
    // They are moved in because the task may outlive this call.
    ads::OnMainThread([isRewarded, onRewarded = std::move(onRewarded), onClose = std::move(onClose)] {
        if (onRewarded) onRewarded(isRewarded);
        if (onClose) onClose();
    });
}

void AdManager::Common::OnVideoStateChange(bool) {
    ads::OnMainThread([] { Message::Send(MsgType::ADS_STATE_CHANGE); });
}

void AdManager::Common::OnVideoWatch(bool isPlaying) {
    // The flag is captured by value, so the task does not depend on this call's parameter.
    ads::OnMainThread([isPlaying] { Message::Send(MsgType::ADS_WATCH_CHANGE, isPlaying); });
}

int64_t AdManager::Common::GetStartTime(const std::string& unitId) const {
    // A lookup with find leaves the map unchanged, where operator[] would add an entry for each
    // unknown unit.
    const auto it = _loadTimeDic.find(unitId);
    return it == _loadTimeDic.end() ? 0 : it->second;
}
void AdManager::Common::SetStartTime(const std::string& unitId, int64_t ms) {
    _loadTimeDic[unitId] = ms;
}

std::string AdManager::Common::GetLoadSource(const std::string& unitId) const {
    const auto it = _loadSource.find(unitId);
    // An unknown unit gives an empty source, which CollectAdData reports as "null".
    return it == _loadSource.end() ? std::string() : it->second;
}
void AdManager::Common::SetLoadSource(const std::string& unitId, const std::string& source) {
    _loadSource[unitId] = source;
}

std::string AdManager::Common::GetShowSource(const std::string& unitId) const {
    const auto it = _showSource.find(unitId);
    return it == _showSource.end() ? std::string() : it->second;
}
void AdManager::Common::SetShowSource(const std::string& unitId, const std::string& source) {
    // A later show of the same unit overwrites the source, so its clicks are then reported under
    // the newer one.
    _showSource[unitId] = source;
}

}  // namespace brixel
