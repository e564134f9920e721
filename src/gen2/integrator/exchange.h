// What the integrator hands to the statistics processor and to the gain processor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chroma_eq/tuning/gen2/integrator.h"
#include "gen2/blackboard/grid.h"

namespace awb {

template <typename T>
using PerPredictor = std::array<T, AWB2_IG_NUM>;

struct ObjectWeighting {
    float weight = 0;       ///< the share of its weight that the object loses
    float keep_sum = 0;     ///< of what the parent blocks keep under this predictor alone
    float keep_percent = 0; ///< the mean of that, from the statistics processor (W3)
};

struct Exclusion {
    float strength = 0;
    uint16_t table = 0;     ///< in the pool's second set, over (Yr, Xr); 0 for none
    float keep_percent = 0; ///< from the statistics processor (W4)
};

struct awb2_ig_exchange_t {
    PerPredictor<ObjectWeighting> objects{};
    PerPredictor<Exclusion> excl{};
    PbMap keep_map{}; ///< the least share of its weight that any predictor leaves to a parent block
};

struct awb2_ig_result_t {
    float confidence = 0;
    float r = 0; ///< stale while the confidence is 0
    float b = 0;
};

/// A weight of each parent block in percent, row by row. It takes no memory until a simulation records into it.
class SimulationMap {
public:
    void record(GridSize grid, GridCell cell, float weight)
    {
        percent_.resize(grid.count());
        percent_[cell.packed] = weight * 100;
    }

    const std::vector<float>& percent() const { return percent_; }

private:
    std::vector<float> percent_;
};

} // namespace awb
