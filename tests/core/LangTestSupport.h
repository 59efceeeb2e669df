#pragma once
// Language files for tests: a small table in two languages, packed like the real one, and loaders that
// deliver it at once or when the test says so.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LangProxy.h"
#include "core/Message.h"

namespace langtest {

inline std::vector<std::uint8_t> Pack(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
              9);
    out.resize(size);
    return out;
}

inline std::string PlistOf(const std::string& languages) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + languages +
           "</dict></plist>\n";
}

inline std::string Language(const std::string& name, const std::string& entries) {
    return "<key>" + name + "</key><dict>" + entries + "</dict>";
}

inline std::string Entry(const std::string& key, const std::string& text) {
    return "<key>" + key + "</key><string>" + text + "</string>";
}

// Chinese and English, with a few placeholders and numbered tips.
inline std::string SmallTable() {
    return PlistOf(Language("CHINESESIMPLIFIED",
                            Entry("LB_SCORE", "得分%score%，最高%score%") + Entry("LB_FREE", "免费") +
                                Entry("LB_LOADING_TIPS_1", "提示一") + Entry("LB_LEVEL", "第%level%关") +
                                Entry("LB_LOADING_TIPS_2", "提示二") + Entry("LB_WIN", "%name%过关") +
                                "<key>LB_LOADING_TIPS_LIST</key><array><string>x</string></array>") +
                   Language("ENGLISH", Entry("LB_FREE", "Free") + Entry("LB_LEVEL", "Level %level%") +
                                           Entry("LB_LOADING_TIPS_1", "Tip one")));
}

// Serves `bytes` (or nothing) at once.
inline brixel::LangProxy::Loader Serve(std::optional<std::vector<std::uint8_t>> bytes) {
    return [bytes](std::string_view, brixel::LangProxy::LoadDone done) { done(bytes); };
}

// Holds the request until Deliver, like a load that completes on a later frame.
struct DeferredLoader {
    std::string requested;
    brixel::LangProxy::LoadDone pending;

    brixel::LangProxy::Loader Loader() {
        return [this](std::string_view path, brixel::LangProxy::LoadDone done) {
            requested = path;
            pending = std::move(done);
        };
    }
    void Deliver(std::optional<std::vector<std::uint8_t>> bytes) {
        auto done = std::move(pending);
        pending = nullptr;
        done(std::move(bytes));
    }
};

}  // namespace langtest
