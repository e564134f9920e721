/*
 * Builds and alters the grid of blocks; painting and noise change the scene in place and return it
 * for chaining, while an exposure is a copy.
 */
#include "simulator/scene.h"

#include <algorithm>
#include <random>

namespace sim {

Scene::Scene(const Color& background, int width, int height)
    : width_(width), height_(height), blocks_(width * height, Block{background})
{
}

Scene& Scene::paint(const Rect& area, const Color& color, double clipped_share)
{
    // Replaces the whole block, so painting over a clipped area also resets its share.
    for_each_cell(area, width_, height_, [&](int i) { blocks_[i] = {color, clipped_share}; });
    return *this;
}

Scene& Scene::add_noise(double percent, std::uint32_t seed)
{
    // The standard fixes what the generator yields, but not what its distributions make of that.
    std::mt19937 generator(seed);
    // Draws once per channel and maps the number to -1..1, so the order of calls decides the
    // result for a seed.
    const auto disturb = [&](double& channel) {
        const double deviation = 2.0 * static_cast<double>(generator()) / std::mt19937::max() - 1;
        channel *= 1 + deviation * percent / 100;
    };
    for (Block& block : blocks_) {
        disturb(block.color.r);
        disturb(block.color.g);
        disturb(block.color.b);
    }
    return *this;
}

Scene Scene::exposed(double factor) const
{
    Scene exposure = *this;
    for (Block& block : exposure.blocks_) {
        block.color = block.color * factor;
        // One channel above full scale clips the whole block. The colour itself is not capped:
        // 1500 at factor 4 stays 6000.
        if (std::max({block.color.r, block.color.g, block.color.b}) > kFullScale)
            block.clipped_share = 1;
    }
    return exposure;
}

} // namespace sim
