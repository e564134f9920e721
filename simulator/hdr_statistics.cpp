/*
 * Derives a long and a short exposure from one scene and stores both as block statistics and
 * histograms. The constructor measures once, and hand_over() then prepares a fresh histogram and
 * returns pointers into the buffers owned here.
 */
#include "simulator/hdr_statistics.h"

#include <algorithm>
#include <cmath>

#include "simulator/isp.h"

namespace sim {
namespace {

void store(hls_exposure_t& exposure, int index, const Color& color, int light)
{
    const double levels[] = {color.r, color.g, color.b};
    for (int channel = 0; channel < 3; ++channel) {
        // With a count of 1, the sum equals the average, so sum / count gives the same colour.
        exposure.average[channel][index] = exposure.sum[channel][index] = std::lround(levels[channel]);
        exposure.count[channel][index] = 1;
    }
    exposure.light[index] = static_cast<std::uint8_t>(light);
}

int light_of(const Block& block, const awb_stat_config_t& config)
{
    // A block that is clipped throughout has no usable colour. A partly clipped one is still
    // classified.
    return block.clipped_share == 1 ? AWB_LIGHT_INVALID : classify(block.color, config);
}

int bin_of(const Block& block)
{
    const double level = block.clipped_share == 1 ? kFullScale : block.color.g;
    // Four levels share a bin: 400 to 403 all give 100. Anything past the end falls into the last
    // bin.
    return std::clamp(static_cast<int>(level) / 4, 0, AWB_HISTOGRAM_BINS - 1);
}

} // namespace

HdrStatistics::HdrStatistics(const Scene& scene, const awb_stat_config_t& config, std::uint32_t hdr_ratio)
{
    // The ratio is a percentage, so 400 means that the short exposure gets a quarter of the light.
    // It must not be 0, as it is divided by.
    const double ratio = hdr_ratio / 100.0;
    const Scene long_exposure = scene.exposed(1);
    const Scene short_exposure = scene.exposed(1 / ratio);
    const int pixels = config.win_size_x * config.win_size_y;

    hls_multi_stat_t& blocks = buffers_->blocks;
    blocks.header = {.width = static_cast<std::uint8_t>(scene.width()),
                     .height = static_cast<std::uint8_t>(scene.height()),
                     .bit_depth = 16,
                     .extra_bits = 4,
                     .multi_exposure = 1,
                     .hdr_ratio = static_cast<std::uint16_t>(hdr_ratio)};
    for_each_cell({}, scene.width(), scene.height(), [&](int index) {
        const Block& le = long_exposure.at(index % scene.width(), index / scene.width());
        const Block& se = short_exposure.at(index % scene.width(), index / scene.width());
        store(blocks.le, index, le.color, light_of(le, config));
        // At ratio 4, a level of 3000 is measured as 750 and stored as 3000 again. The light class
        // and the histogram use the unscaled 750.
        store(blocks.se, index, se.color * ratio, light_of(se, config)); // on the scale of the long one
        // Histograms count pixels, so each block adds its whole window.
        buffers_->measured.luminance[bin_of(le)] += pixels;
        buffers_->measured.short_exposure[bin_of(se)] += pixels;
    });
}

awb_hls_buf_info_t HdrStatistics::hand_over(std::uint32_t hdr_mode)
{
    // Overwrites whatever the library changed in the working copy since the last call.
    buffers_->histogram = buffers_->measured;
    buffers_->blocks.header.hdr_mode = static_cast<std::uint8_t>(hdr_mode);
    // The size given for the histogram is larger than awb_aaho_t itself. histogram_tail supplies
    // the remaining bytes, so the stated range stays within the buffer.
    return {.aao = &buffers_->blocks,
            .aao_size = sizeof buffers_->blocks,
            .aaho = &buffers_->histogram,
            .aaho_size = AWB_AAHO_MIN_SIZE,
            .hdr_ratio = buffers_->blocks.header.hdr_ratio,
            .hdr_mode = hdr_mode};
}

} // namespace sim
