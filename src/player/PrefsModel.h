#pragma once
// The save file's content: typed key/value arrays. One key may appear in several arrays; a
// typed read looks only at its own array.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Json.h"

namespace brixel {

template <class V>
struct PrefsEntry {
    std::string Key;
    V Value{};
    void Fields(host::json::Mapper& m) { m("Key", Key)("Value", Value); }
};

struct PrefsModel {
    std::vector<PrefsEntry<std::string>> StringData;
    std::vector<PrefsEntry<int32_t>> IntData;
    std::vector<PrefsEntry<uint32_t>> UintData;
    std::vector<PrefsEntry<double>> FloatData;  // kept at double precision
    std::vector<PrefsEntry<bool>> BoolData;

    void Fields(host::json::Mapper& m) {
        m("StringData", StringData)("IntData", IntData)("UintData", UintData)("FloatData", FloatData)(
            "BoolData", BoolData);
    }
};

}  // namespace brixel
