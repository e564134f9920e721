// Weighted means, summed in 64 bits.
#pragma once

#include <cstdint>

#include "runtime/fixed_point.h"

namespace awb {

/// Means are rounded, and 0 without any weight.
class ScalarMean {
public:
    constexpr ScalarMean& add(int32_t value, int32_t weight = 1)
    {
        sum_ += int64_t{value} * weight;
        weight_ += weight;
        return *this;
    }

    constexpr int64_t sum() const { return sum_; }
    constexpr int64_t weight() const { return weight_; }
    constexpr int32_t value() const { return static_cast<int32_t>(awb_div_round64(sum_, weight_)); }

private:
    int64_t sum_ = 0;
    int64_t weight_ = 0;
};

/// The mean of a record of two numbers.
template <typename Pair>
class PairMean {
public:
    PairMean& add(const Pair& pair, int32_t weight = 1)
    {
        const auto& [first, second] = pair;
        first_.add(first, weight);
        second_.add(second, weight);
        return *this;
    }

    int64_t weight() const { return first_.weight(); }
    Pair value() const { return {first_.value(), second_.value()}; }

private:
    ScalarMean first_;
    ScalarMean second_;
};

} // namespace awb
