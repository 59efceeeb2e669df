#pragma once
// Interstitial unlock levels and the pacing steps carried with them.
#include <cstdint>

#include "host/Json.h"

namespace brixel {

struct AdConfig {
    // The interstitial class of a placement.
    enum class IntType : int32_t { Type1 = 0, Type2 = 1, Type3 = 2 };

    int cdt123Level = 5;  // first level at which Type1 interstitials are allowed
    int cdt45Level = 60;  // ... Type2
    int cdt6Level = 80;   // ... Type3
    // Carried with the record; nothing reads them.
    int ControlStep1Lv = 90;
    int ControlStep1Value = 60;
    int ControlStep2Lv = 95;
    int ControlStep2Value = 20;
    int ControlStep3Lv = 98;
    int ControlStep3Value = 0;

    void Fields(host::json::Mapper& m) {
        m("cdt123Level", cdt123Level)("cdt45Level", cdt45Level)("cdt6Level", cdt6Level)(
            "ControlStep1Lv", ControlStep1Lv)("ControlStep1Value", ControlStep1Value)(
            "ControlStep2Lv", ControlStep2Lv)("ControlStep2Value", ControlStep2Value)(
            "ControlStep3Lv", ControlStep3Lv)("ControlStep3Value", ControlStep3Value);
    }
};

}  // namespace brixel
