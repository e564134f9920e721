// What is in front of the lens, as a grid of linear raw colours with one block for each statistics window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chroma_eq/statistics.h"
#include "simulator/sensor.h"

namespace sim {

inline constexpr int kGridWidth = 128;
inline constexpr int kGridHeight = 96;

/// The level at which the pixels of one exposure clip.
inline constexpr double kFullScale = 4095;

/// In blocks. What is left out reaches to the edge of the scene: `{.x = 64}` is the right half.
struct Rect {
    int x = 0;
    int y = 0;
    int width = AWB_MAX_STAT_WINDOWS;
    int height = AWB_MAX_STAT_WINDOWS;
};

/// Calls `visit` with the index of each cell of `area` that lies in the grid.
template <class Visit>
void for_each_cell(const Rect& area, int width, int height, Visit visit)
{
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width); ++x)
            visit(y * width + x);
    }
}

struct Block {
    Color color;              ///< of the pixels that did not clip
    double clipped_share = 0; ///< of the pixels, 0 to 1; they count as full-scale white in the block's average
};

class Scene {
public:
    /// One colour throughout.
    explicit Scene(const Color& background, int width = kGridWidth, int height = kGridHeight);

    /// Covers the part of `area` that lies in the scene.
    Scene& paint(const Rect& area, const Color& color, double clipped_share = 0);

    /// Moves every channel of every block by up to `percent` either way. One seed gives one result on every machine.
    Scene& add_noise(double percent, std::uint32_t seed = 1);

    /// The scene as one exposure records it: `factor` times as bright, and blown out where that exceeds full scale.
    Scene exposed(double factor) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const Block& at(int x, int y) const { return blocks_[y * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<Block> blocks_;
};

} // namespace sim
