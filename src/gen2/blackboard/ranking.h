// The order in which the debug records list detectors and predictors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace awb {

/// The indices below `kCount` by falling `score(index)`; among equals the lower first. Safe for scores that are NaN.
template <size_t kCount, typename Score>
std::array<uint8_t, kCount> rank_by(Score score)
{
    std::array<uint8_t, kCount> ranking{};
    for (size_t index = 0; index < kCount; ++index) {
        size_t place = index;
        for (; place > 0 && score(index) > score(ranking[place - 1]); --place)
            ranking[place] = ranking[place - 1];
        ranking[place] = static_cast<uint8_t>(index);
    }
    return ranking;
}

} // namespace awb
