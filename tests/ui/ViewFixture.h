#pragma once
// A running engine with the interface root, a fresh player and data folder, recorded sound and a
// handful of view templates built in code:
//   MapView, GameView        full-screen plain probe views;
//   SettingView              a dialog probe view whose animator has "OnEnter" 0.3 s, "OnExit" 0.4 s,
//                            "OnPause" 0.2 s and "OnResume" 0.25 s;
//   SceneLoadingView         an overlay plain probe view;
//   PauseView                an animated probe view without an animator;
//   TipView                  a tip: shows its text and pops itself after the tip's duration;
//   DialogView               a dialog with a localised title, an OK button and a close button;
//   GuideView                a template without a view behaviour;
//   Popups/TestPopup         a puzzle popup with a "Close" state.
// Every probe view writes "<view name>.<call>" into `calls`.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/Popup.h"
#include "core/LangProxy.h"
#include "host/Animator.h"
#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/Task.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/PlayerFixture.h"
#include "services/TalkingDataPlugin.h"
#include "ui/AnimateView.h"
#include "ui/ContextManager.h"
#include "ui/LocalizedLabel.h"
#include "ui/TipContext.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplate.h"

namespace brixel::testing {

inline constexpr float FRAME = 1.0f / 60.0f;

// Calls seen by the probe views, in order.
inline std::vector<std::string>* g_calls = nullptr;

inline void Note(const host::Object& view, const std::string& call) {
    if (g_calls) g_calls->push_back(view.name + "." + call);
}

// A plain view: no animations.
class PlainView : public BaseView {
  public:
    std::shared_ptr<BaseContext> entered;  // the context of the latest OnEnter

    void OnEnter(std::shared_ptr<BaseContext> c) override {
        entered = c;
        SetActive(true);
        Note(object(), "OnEnter");
        BaseView::OnEnter(c);
    }
    void OnExit(std::shared_ptr<BaseContext> c) override {
        Note(object(), "OnExit");
        BaseView::OnExit(c);
    }
    void OnPause(std::shared_ptr<BaseContext>) override { Note(object(), "OnPause"); }
    void OnResume(std::shared_ptr<BaseContext>) override { Note(object(), "OnResume"); }
};

class ProbeView : public AnimateView {
  public:
    void OnEnter(std::shared_ptr<BaseContext> c) override {
        SetActive(true);
        Note(object(), "OnEnter");
        AnimateView::OnEnter(c);
    }
    void OnExit(std::shared_ptr<BaseContext> c) override {
        Note(object(), "OnExit");
        AnimateView::OnExit(c);
    }
    void OnPause(std::shared_ptr<BaseContext> c) override {
        Note(object(), "OnPause");
        AnimateView::OnPause(c);
    }
    void OnResume(std::shared_ptr<BaseContext> c) override {
        Note(object(), "OnResume");
        AnimateView::OnResume(c);
    }
    void OnEnterAnimateEnd(std::shared_ptr<BaseContext>) override { Note(object(), "OnEnterAnimateEnd"); }
    void OnPauseAnimateEnd(std::shared_ptr<BaseContext>) override { Note(object(), "OnPauseAnimateEnd"); }
    void OnResumeAnimateEnd(std::shared_ptr<BaseContext>) override { Note(object(), "OnResumeAnimateEnd"); }
    void OnExitAnimateEnd(std::shared_ptr<BaseContext>) override {
        Note(object(), "OnExitAnimateEnd");
        SetActive(false);
    }
};

// Shows the tip's text and leaves after its duration.
class SimpleTipView : public AnimateView {
  public:
    host::Ref<host::ui::Text> contextTxt;

    void OnEnter(std::shared_ptr<BaseContext> c) override {
        SetActive(true);
        AnimateView::OnEnter(c);
        auto tip = std::dynamic_pointer_cast<TipContext>(c);
        if (!tip) return;
        if (contextTxt) contextTxt->SetText(tip->content);
        StopAllTasks();
        StartTask(Leave(tip->duraction));
    }
    void OnExitAnimateEnd(std::shared_ptr<BaseContext>) override { SetActive(false); }

  private:
    host::Task Leave(float seconds) {
        co_await host::WaitSeconds(seconds);
        UIPopSelf();
    }
};

class SimpleDialogView : public AnimateView {
  public:
    host::Ref<host::ui::Button> btnOk;
    bool isOk = false;
    void OnEnter(std::shared_ptr<BaseContext> c) override {
        SetActive(true);
        AnimateView::OnEnter(c);
    }
    void OnInit() override {
        AnimateView::OnInit();
        if (btnOk)
            btnOk->onClick.Add([this] {
                isOk = true;
                UIPopSelf();
            });
    }
    void OnExitAnimateEnd(std::shared_ptr<BaseContext>) override { SetActive(false); }
};

struct MapContext : BaseContext {
    explicit MapContext(int level) : BaseContext(UIType::MapView), level(level) {}
    int level;
};

// One context class for any view type, as simple screens have.
struct PlainContext : BaseContext {
    using BaseContext::BaseContext;
};

inline std::shared_ptr<BaseContext> Ctx(const UIType& type) {
    return std::make_shared<PlainContext>(type);
}

inline std::shared_ptr<host::AnimationClip> Clip(const std::string& name, float length) {
    return host::AnimationClip::FromCallback(name, length, [](host::Object&, float) {});
}

enum class Probe { Plain, AnimatedNoClips, Animated };

inline void RegisterProbe(const UIType& type, Probe kind) {
    RegisterViewTemplate(type.Path, [kind](host::Object& root) {
        if (kind == Probe::Plain) {
            root.AddComponent<PlainView>();
            return;
        }
        if (kind == Probe::Animated) {
            auto* animator = root.AddComponent<host::Animator>();
            animator->AddState("Idle", Clip("Idle", 0));
            animator->AddState("OnEnter", Clip("OnEnter", 0.3f));
            animator->AddState("OnExit", Clip("OnExit", 0.4f));
            animator->AddState("OnPause", Clip("OnPause", 0.2f));
            animator->AddState("OnResume", Clip("OnResume", 0.25f));
        }
        root.AddComponent<ProbeView>();
    });
}

inline void RegisterTestTemplates() {
    RegisterProbe(UIType::MapView, Probe::Plain);
    RegisterProbe(UIType::GameView, Probe::Plain);
    RegisterProbe(UIType::SettingView, Probe::Animated);
    RegisterProbe(UIType::SceneLoadingView, Probe::Plain);
    RegisterProbe(UIType::PauseView, Probe::AnimatedNoClips);

    RegisterViewTemplate(UIType::TipView.Path, [](host::Object& root) {
        host::Object* text = host::ui::CreateUiObject("Content", &root, {0, 0}, {1, 1}, {0, 0});
        auto* label = text->AddComponent<host::ui::Text>();
        root.AddComponent<SimpleTipView>()->contextTxt = label;
    });

    RegisterViewTemplate(UIType::DialogView.Path, [](host::Object& root) {
        host::Object* title = host::ui::CreateUiObject("Title", &root, {0, 0.8f}, {1, 1}, {0, 0});
        title->AddComponent<host::ui::Text>()->SetText("template title");
        title->AddComponent<LocalizedLabel>()->TextID("LB_DIALOG_EXITAFFIRM_TITLE");
        host::Object* ok = host::ui::CreateUiObject("BtnOk", &root, {0.5f, 0.2f}, {0.5f, 0.2f}, {300, 120});
        ok->AddComponent<host::ui::Image>();
        auto* okButton = ok->AddComponent<host::ui::Button>();
        host::Object* close = host::ui::CreateUiObject("BtnClose", &root, {1, 1}, {1, 1}, {100, 100});
        close->AddComponent<host::ui::Image>();
        auto* closeButton = close->AddComponent<host::ui::Button>();
        auto* view = root.AddComponent<SimpleDialogView>();
        view->btnOk = okButton;
        view->mCloseBtn = closeButton;
    });

    RegisterViewTemplate(UIType::GuideView.Path, [](host::Object& root) {
        host::ui::CreateUiObject("JustAPicture", &root)->AddComponent<host::ui::Image>();
    });

    RegisterViewTemplate("Popups/TestPopup", [](host::Object& root) {
        auto* animator = root.AddComponent<host::Animator>();
        animator->AddState("Idle", Clip("Idle", 0));
        animator->AddState("Close", Clip("Close", 0.3f));
        root.AddComponent<Tessel::Popup>();
    });
}

class ViewFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);  // captures still see every line
        StartUp();
        g_calls = &calls;
        host::EngineOptions options;
        options.audio = host::AudioMode::Recording;
        engine = std::make_unique<host::Engine>(options);
        engine->scenes().Register("Ui", [](host::Scene&) {});
        engine->scenes().LoadScene("Ui");
        engine->Step(FRAME);
        LangProxy::Instance().Init({});
        RegisterTestTemplates();
        UIManager::Create();
        ContextManager::Create();
    }
    void TearDown() override {
        engine.reset();  // ends the run: the services forget themselves
        g_calls = nullptr;
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(FRAME);
    }
    // Steps whole frames until at least `seconds` of game time have passed.
    void RunFor(float seconds) {
        const double until = engine->gameTime() + seconds - 1e-6;
        while (engine->gameTime() < until) engine->Step(FRAME);
    }

    static ContextManager& Stack() { return ContextManager::Instance(); }
    static host::Object* ViewObject(const UIType& type) { return UIManager::Instance().FindBuiltUI(type); }
    static int LayerOf(const UIType& type) {
        host::Object* o = ViewObject(type);
        return o ? o->layer : -1;
    }
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    // The analytics events recorded so far, as (id, params) in order.
    std::vector<std::pair<std::string, AnalyticsParams>> Analytics() const {
        std::vector<std::pair<std::string, AnalyticsParams>> out;
        std::ifstream in(dir / TalkingDataPlugin::FILE_NAME);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            auto tree = host::json::ParseTree(line, "analytics");
            if (tree.value("kind", "") != "event") continue;
            AnalyticsParams params;
            if (tree["params"].is_object())
                for (auto& [k, v] : tree["params"].items()) params[k] = v.get<std::string>();
            out.emplace_back(tree["id"].get<std::string>(), params);
        }
        return out;
    }
    // Clip paths the audio backend was asked to play.
    static std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        if (auto* rec = host::Audio::Recording())
            for (const auto& e : rec->Plays()) out.push_back(e.clip);
        return out;
    }

    std::unique_ptr<host::Engine> engine;
    std::vector<std::string> calls;
};

}  // namespace brixel::testing
