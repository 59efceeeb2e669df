#pragma once
// The whole game in a headless engine for a fresh player: the launcher, the level map and the board
// registered as the game registers them, the screens' templates, recorded sound, the log quiet (a
// capture still sees every line). `scenes` lists every scene that became the active one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/SceneNames.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "player/PlayerFixture.h"
#include "services/TalkingDataPlugin.h"
#include "ui/ContextManager.h"

namespace brixel::testing {

class FlowFixture : public PlayerFixture {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);
        host::EngineOptions options;
        options.audio = host::AudioMode::Recording;
        engine = std::make_unique<host::Engine>(options);
        RegisterGameScenes(engine->scenes());
        RegisterScreens();
        engine->scenes().activeSceneChanged.Add(
            [this](host::Scene*, host::Scene& s) { scenes.push_back(s.name()); });
    }
    void TearDown() override {
        engine.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(FRAME);
    }
    void RunFor(float seconds) {
        const double until = engine->gameTime() + seconds - 1e-6;
        while (engine->gameTime() < until) engine->Step(FRAME);
    }
    // Steps frames until `done` holds, at most `seconds` of game time; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
        const double until = engine->gameTime() + seconds;
        while (!done()) {
            if (engine->gameTime() >= until) return false;
            engine->Step(FRAME);
        }
        return true;
    }
    std::string Active() const {
        host::Scene* s = engine->scenes().ActiveScene();
        return s ? s->name() : "";
    }
    static const UIType* Top() {
        auto top = ContextManager::Instance().PeekOrNull();
        return top ? top->ViewType : nullptr;
    }
    // Analytics events recorded so far: (name, params).
    std::vector<std::pair<std::string, AnalyticsParams>> Analytics() const {
        std::vector<std::pair<std::string, AnalyticsParams>> out;
        std::ifstream in(dir / TalkingDataPlugin::FILE_NAME);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            auto tree = host::json::ParseTree(line, "analytics");
            if (tree.value("kind", "") != "event") continue;
            AnalyticsParams params;
            if (tree.contains("params") && tree["params"].is_object())
                for (auto& [k, v] : tree["params"].items()) params[k] = v.get<std::string>();
            out.emplace_back(tree["id"].get<std::string>(), params);
        }
        return out;
    }

    std::unique_ptr<host::Engine> engine;
    std::vector<std::string> scenes;
};

}  // namespace brixel::testing
