// In manual white balance by flash, a parent block counts by how strongly the flash lights it.
#pragma once

#include <cstdint>

#include "instance/instance.h"

namespace awb {

class FlashWeighting {
public:
    /// Inactive outside AWB mode 10, and for a table that is missing or cannot be applied.
    explicit FlashWeighting(const awb_inst_t& inst) : columns_(inst.manual.flash_weights.width)
    {
        const FlashWeights& flash = inst.manual.flash_weights;
        const awb_pb_config_t grid = inst.window.grid();
        const bool covers_grid = flash.width >= grid.num_x && flash.height >= grid.num_y;
        if (inst.frame.awb_mode == AWB_MODE_MWB && flash.valid && covers_grid && flash.shift <= 31) {
            table_ = flash.table.get();
            shift_ = flash.shift;
        }
    }

    Rgb apply(int32_t x, int32_t y, const Rgb& color) const
    {
        if (!table_)
            return color;
        const int64_t weight = (*table_)[y * columns_ + x];
        const int64_t half = (int64_t{1} << shift_) >> 1;
        return per_channel(color, [&](int32_t value) { return (value * weight + half) >> shift_; });
    }

private:
    const FlashWeights::Table* table_ = nullptr;
    int32_t columns_;
    int32_t shift_ = 0;
};

} // namespace awb
