// Feeds arbitrary callbacks of the platform ad module to the bridge: the first byte picks the
// method name, the rest is the text it carries. The bridge may refuse a text, never fail.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/MopubWrapper.h"
#include "host/Log.h"

namespace {

// The last name matches none of the listener callbacks below, so a name foreign to them is tried
// too. An input selects by position in this table, so inserting or reordering names changes what
// saved inputs exercise.
const char* const METHODS[] = {
    "OnInitFinish",         "OnInterstitialLoad",  "OnInterstitialFail", "OnInterstitialImpression",
    "OnInterstitialClick",  "OnInterstitialClose", "OnRewardAdLoad",     "OnRewardAdFail",
    "OnRewardAdImpression", "OnRewardAdClick",     "OnRewardAdClose",    "OnBannerLoad",
    "OnBannerFail",         "OnBannerImpression",  "OnBannerClick",      "OnBannerClose",
    "onNativeLoad",         "onNativeFail",        "onNativeImpression", "onNativeClick",
    "onNativeClose",        "NoSuchCallback"};

// Takes every callback and looks at what it was given.
struct Sink : brixel::IInterstitialListener,
              brixel::IRewardListener,
              brixel::IBannerListener,
              brixel::INativeListener {
    // Grows over the whole process, because one Sink serves every run.
    size_t seen = 0;
    // Callbacks that carry no error text leave extra empty. A unit "ab" with the error "xyz" adds
    // 2 + 3 = 5.
    void Take(const std::string& unit, const std::string& extra = {}) { seen += unit.size() + extra.size(); }
    void OnInterstitialLoad(const std::string& u) override { Take(u); }
    void OnInterstitialFail(const std::string& u, const std::string& e) override { Take(u, e); }
    void OnInterstitialImpression(const std::string& u) override { Take(u); }
    void OnInterstitialClick(const std::string& u) override { Take(u); }
    void OnInterstitialClose(const std::string& u) override { Take(u); }
    void OnRewardAdLoad(const std::string& u) override { Take(u); }
    void OnRewardAdFail(const std::string& u, const std::string& e) override { Take(u, e); }
    void OnRewardAdImpression(const std::string& u) override { Take(u); }
    void OnRewardAdClick(const std::string& u) override { Take(u); }
    // The reward flag has no text to measure, so it stays out of the sum.
    void OnRewardAdClose(const std::string& u, bool) override { Take(u); }
    void OnBannerLoad(const std::string& u) override { Take(u); }
    void OnBannerFail(const std::string& u, const std::string& e) override { Take(u, e); }
    void OnBannerImpression(const std::string& u) override { Take(u); }
    void OnBannerClick(const std::string& u) override { Take(u); }
    void OnBannerClose(const std::string& u) override { Take(u); }
    void OnNativeLoad(const std::string& u) override { Take(u); }
    void OnNativeFail(const std::string& u, const std::string& e) override { Take(u, e); }
    void OnNativeImpression(const std::string& u) override { Take(u); }
    void OnNativeClick(const std::string& u) override { Take(u); }
    void OnNativeClose(const std::string& u) override { Take(u); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, because the bridge singleton is given this address once and later runs still deliver
    // to it.
    static Sink sink;
    // The initializer runs on the first call only, so the listeners are in place before the first
    // Receive and are not set again for each input.
    static const bool ready = [] {
        host::Log::SetEnabled(false);
        auto& bridge = brixel::MopubWrapper::Instance();
        bridge.SetInterstitialListener(&sink);
        bridge.SetRewardListener(&sink);
        bridge.SetBannerListener(&sink);
        bridge.SetNativeListener(&sink);
        return true;
    }();
    (void)ready;
    // Has to come before data[0] is read; it also keeps size - 1 below from wrapping to a huge
    // length.
    if (size == 0) return 0;
    // There are 22 names, so byte 45 gives 45 % 22 = 1, OnInterstitialLoad, and every byte value
    // lands inside the table.
    const char* method = METHODS[data[0] % (sizeof(METHODS) / sizeof(METHODS[0]))];
    // A one-byte input carries an empty text. The view borrows the fuzzer's buffer and has no
    // terminating NUL.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    brixel::MopubWrapper::Instance().Receive(method, text);
    return 0;
}
