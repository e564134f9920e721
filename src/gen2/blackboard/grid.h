// Walking the parent-block grid, and the float maps that are laid over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "chroma_eq/statistics.h"

namespace awb {

inline constexpr size_t kMaxGridCells = size_t{AWB_MAX_PB_NUM_X} * AWB_MAX_PB_NUM_Y;

/// A value for each parent block. Its rows are as long as those of the largest grid.
using PbMap = std::array<float, kMaxGridCells>;

struct GridCell {
    uint32_t x;
    uint32_t y;
    uint32_t index;  ///< in a PbMap
    uint32_t packed; ///< where rows are only as long as the grid is wide
};

/// The parent blocks in use. As a range it yields their cells, row by row.
class GridSize {
public:
    class Iterator {
    public:
        Iterator(uint32_t columns, uint32_t packed) : columns_(columns), cell_{0, 0, 0, packed} {}

        GridCell operator*() const { return cell_; }
        bool operator!=(const Iterator& other) const { return cell_.packed != other.cell_.packed; }
        void operator++()
        {
            if (++cell_.x == columns_) {
                cell_.x = 0;
                ++cell_.y;
            }
            cell_.index = cell_.y * AWB_MAX_PB_NUM_X + cell_.x;
            ++cell_.packed;
        }

    private:
        uint32_t columns_;
        GridCell cell_;
    };

    GridSize() = default;
    GridSize(int32_t columns, int32_t rows)
        : columns_(std::clamp<int32_t>(columns, 0, AWB_MAX_PB_NUM_X)),
          rows_(std::clamp<int32_t>(rows, 0, AWB_MAX_PB_NUM_Y))
    {
    }

    explicit GridSize(const awb_pb_config_t& grid) : GridSize(grid.num_x, grid.num_y) {}

    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    uint32_t count() const { return columns_ * rows_; }

    Iterator begin() const { return {columns_, 0}; }
    Iterator end() const { return {columns_, count()}; }

private:
    uint32_t columns_ = 0;
    uint32_t rows_ = 0;
};

} // namespace awb
