#pragma once
// Turns a view type into a live view object: loads its template once, builds it once under the
// interface root "CanvasRoot", caches it, and sets up its canvas (render mode, the interface camera,
// sorting, scaling from the 1080 x 1920 reference). The most recently shown view is the root's last
// child and draws on top: canvases are ordered 100, 200, 300 ... in sibling order.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Camera.h"
#include "host/Object.h"
#include "host/Task.h"
#include "services/TalkingDataPlugin.h"
#include "ui/UIType.h"

namespace host::ui {
class Canvas;
class RectTransform;
}  // namespace host::ui

namespace brixel {

class UIManager {
  public:
    static constexpr std::string_view LAYER_FORWARD_UI = "ForwardUI";
    static constexpr std::string_view CANVAS_ROOT = "CanvasRoot";
    static constexpr std::string_view UI_CAMERA_TAG = "uiCamera";
    static constexpr int SORTING_STEP = 100;

    // Start-up makes it explicitly; Instance makes it on first use otherwise. Reset forgets it
    // (with its caches) and is run by the engine's services reset.
    static UIManager& Instance();
    static void Create();
    static void Reset();

    // The interface root and the interface camera as the launcher scene carries them: "CanvasRoot"
    // and a camera tagged "uiCamera" that shows only the "ForwardUI" layer, both kept across scene
    // loads. Returns the root.
    static host::Object* CreateInterfaceRoot();

    // The view of a type, built on first use; null (with a log line) when its template is missing.
    host::Object* GetSingleUI(const UIType& type, bool refreshLayer);
    void DestroySingleUI(const UIType& type);
    // The built view if there is one; never builds.
    host::Object* FindBuiltUI(const UIType& type) const;

    void PreloadObject(const UIType& type, std::function<void()> onComplete);
    host::Task PreLoadObject(const UIType& type);
    bool IsLoaded(const UIType& type) const { return _Assets.contains(&type); }

    // Every button under the root without a ButtonAudioIgnore marker gets one ButtonAudio.
    static void InitButtonAudio(host::Object& root);
    void InitLayer(const UIType& type, host::Object& view);
    void InitCanvas(const UIType& type, host::Object& view);
    void RefreshActiveOrdering();
    static void SetCanvasSortingLayer(host::ui::Canvas& canvas, int order);

    std::vector<host::ui::Canvas*> GetActiveView() const;
    int GetLastLayerIndex() const;

    void SetUICameraClearFlags(host::CameraClearFlags flags);
    host::Camera* GetUICamera() const { return _uiCamera.Get(); }
    host::Transform* GetCanvasRoot() const;

    host::Vec3 World2ScreenPosition(host::Vec3 world) const;
    host::Vec3 Screen2WorldPosition(host::Vec3 screen) const;
    // The element's centre in the world of the interface camera.
    host::Vec3 UI2WorldPosition(const host::ui::RectTransform& element) const;

    void SendAnalytics(std::string_view name, std::span<const std::string> parameters);
    void SendAnalytics(std::string_view name, const AnalyticsParams& parameters);

    ~UIManager();

  private:
    UIManager();
    // Views keep texts looked up when they were built: the hidden ones are dropped and built again
    // in the new language when next shown; the ones showing follow through their localised labels.
    void OnChangeLanguage();
    // Finds the root again when it has gone (a scene load that took it); null when there is none.
    host::Object* Root();

    // Loaded templates: a template is its registered factory, reached by the type's path.
    std::map<const UIType*, std::string> _Assets;
    std::map<const UIType*, host::Ref<host::Object>> _UIDict;
    host::Ref<host::Object> _canvas;
    host::Ref<host::Camera> _uiCamera;
};

}  // namespace brixel
