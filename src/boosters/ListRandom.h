#pragma once
// The board's shuffle: for every position i, a draw j from 0 … n − 2 and a swap when j ≠ i.
// Lists shorter than two come back unchanged.
#include <utility>
#include <vector>

#include "host/Random.h"

namespace Tessel::GameUtil {

template <class T>
std::vector<T>& ListRandom(std::vector<T>& list) {
    const int n = int(list.size());
    if (n < 2) return list;
    for (int i = 0; i < n; ++i) {
        const int j = host::Random::Range(0, n - 1);
        if (j != i) std::swap(list[i], list[j]);
    }
    return list;
}

}  // namespace Tessel::GameUtil
