#pragma once
// A fresh player with a running headless engine for the advertising tests: log lines are
// captured, analytics events are read back from the record the analytics plug-in writes, and
// messages of the bus are collected by key.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdTool.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "player/PlayerFixture.h"
#include "services/TalkingDataPlugin.h"

namespace brixel::testing {

inline constexpr float AD_FRAME = 1.0f / 60.0f;

class AdFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        engine = std::make_unique<host::Engine>();
        engine->scenes().Register("Ads", [](host::Scene&) {});
        engine->scenes().LoadScene("Ads");
        engine->Step(AD_FRAME);
        StartUpInOrder();
        log = std::make_unique<host::LogRecorder>();
    }
    void TearDown() override {
        log.reset();
        engine.reset();
        PlayerFixture::TearDown();
    }

    // As the game starts: the facade first, the save file store and the player record after it,
    // then the facade reads what the store holds.
    static void StartUpInOrder() {
        AdTool::Instance().Init();
        StartUp();
        AdTool::Instance().ConnectPlayerData();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(AD_FRAME);
    }

    // Lines of the log that contain `needle`.
    int Count(std::string_view needle) const {
        int n = 0;
        for (const auto& line : log->Lines())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    // Analytics events whose name starts with `prefix` (the analytics side adds the ad kind).
    std::vector<nlohmann::json> Events(std::string_view prefix) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / TalkingDataPlugin::FILE_NAME);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == "event" && j["id"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(j);
        }
        return out;
    }

    // Records every send of `type` with its argument.
    struct Listen {
        explicit Listen(MsgType type) : type_(type) { Message::AddListener<&Listen::On>(type_, this); }
        ~Listen() { Message::RemoveListener<&Listen::On>(type_, this); }
        void On(const std::any& argument) { seen.push_back(argument); }
        std::vector<std::any> seen;

      private:
        MsgType type_;
    };

    std::unique_ptr<host::Engine> engine;
    std::unique_ptr<host::LogRecorder> log;
};

}  // namespace brixel::testing
