#pragma once
// The analytics back-ends behind one facade. Only TalkingData records anything; AppsFlyer and
// ReYun write a log line; Firebase, Facebook and Bugly are placeholders for platforms this game
// does not ship on.
#include <string>
#include <string_view>

#include "services/TalkingDataPlugin.h"

namespace brixel {

namespace ThirdInnerSdk {

class TKDataSDK {
  public:
    // Logs "TKData Inited" and starts a session with the configured application and channel ids.
    static void Init();
    static void OnPause();
    static void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam);
    // The ad kind an "AD_" event name is extended with, by ad unit.
    static std::string AdKindOf(std::string_view adUnit);
};

class AppsFlyerSDK {
  public:
    static void Init() {}
    static void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam);
};

class ReYunSDK {
  public:
    static void Init() {}
    static void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam);
};

class FirebaseSDK {
  public:
    static void Init() {}
};

class FacebookSDK {
  public:
    static void Init() {}
};

class BuglySDK {
  public:
    static void Init() {}
};

}  // namespace ThirdInnerSdk

namespace ThirdSdk {

class ThirdSDK {
  public:
    static ThirdSDK& Instance();

    // Once, at start-up.
    void Init();
    // Offered to AppsFlyer, then ReYun, then TalkingData. `dicParam` null: no parameter map.
    void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam);
    void OnPause();
    void OnResume();
};

}  // namespace ThirdSdk

}  // namespace brixel
