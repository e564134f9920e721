/*
 * Checks how the short exposure's start and stop nodes are found in a brightness histogram and how
 * the gain between them is kept from changing too steeply. The fixture hands a histogram over
 * through hdrwb_ctrl, then has the start node searched and after it the stop node. The smoothing
 * test runs this path twice on one handle, because the former node is kept there. The protection
 * tests need no histogram: they pass gains and nodes straight to hdrwb_protect_gain.
 */
#include <memory>

#include <gmock/gmock.h>

#include "hdrwb/estimate/nodes.h"
#include "hdrwb/hdrwb.h"
#include "hdrwb/protection.h"
#include "support/log_capture.h"
#include "support/printing.h"

namespace awb {
namespace {

using testing::FieldsAre;

class NodeSearch : public testing::Test {
protected:
    NodeSearch()
    {
        handle.log = log.logger(0);
        handle.frame.full_scale_level = 4096;
        config = {.turning_percentile = 100, .turning_ratio_high = 2000};
    }

    /// Four fifths of the pixels at level 400 and the rest at 3600, so that the mean is 1040. All the pixels above the
    /// mean lie within the highlights' level, a ratio of 1000, which the tuning places half-way between the two.
    void show_room_with_window(uint32_t pixels)
    {
        // A histogram bin is 4 levels wide, so bin 100 is level 400 and bin 900 is level 3600.
        aaho->luminance[100] = pixels / 5 * 4;
        aaho->luminance[900] = pixels / 5;
    }
    static constexpr int32_t kStart = (1040 + 3600) / 2;

    uint32_t hand_over()
    {
        // The 9 is neither of the expected answers, so a call that writes nothing would be
        // noticed.
        uint32_t filled = 9;
        hdrwb_ctrl(&handle, HDRWB_CTRL_SET_AE_HIST, input_of(HdrAeHistogram{aaho.get(), sizeof *aaho}),
                   output_of(filled));
        return filled;
    }

    HdrNodes search()
    {
        hand_over();
        hdrwb_get_global_turning_point(handle);
        hdrwb_search_se_stop_point(handle);
        return handle.nodes;
    }

    test::LogCapture log;
    std::unique_ptr<awb_aaho_t> aaho = std::make_unique<awb_aaho_t>();
    hdrwb_handle_t handle;
    awb_hdrconfig_Param& config = handle.tuning.hdrconfig;
};

TEST_F(NodeSearch, DoesNotDependOnHowManyPixelsWereCounted)
{
    // With 50 million pixels the sum of all levels is 50,000,000 x 1040 = 52,000,000,000, which
    // does not fit 32 bits.
    for (const uint32_t pixels : {1000, 50'000'000}) {
        show_room_with_window(pixels);
        EXPECT_THAT(search(), FieldsAre(kStart, 3600)) << pixels;
    }
}

TEST_F(NodeSearch, ABlackHistogramCountsAsEmpty)
{
    EXPECT_THAT(search(), FieldsAre(0, 4088));
    // Pixels in bin 0 alone do not make a filled histogram, but a single one in the last bin does.
    aaho->luminance[0] = 1000;
    EXPECT_EQ(hand_over(), 0u);
    aaho->luminance[1023] = 1;
    EXPECT_EQ(hand_over(), 1u);
}

TEST_F(NodeSearch, TheHighlightLevelLeansToWhereTheMeanFallsFastest)
{
    // The brightest 3%, 5%, 10%, 20% and 40% have the mean levels 4000, 4000, 4000, 2400 and 1600.
    aaho->luminance[1000] = 100;
    aaho->luminance[200] = 900;
    // The level drops by 1600 from 4000 to 2400 and by 800 from 2400 to 1600. The result is the
    // mean of the lower ends weighted by these drops, 2133 after the integer division.
    EXPECT_EQ(hdrwb_hist_top_level(400, aaho->luminance), (1600 * 2400 + 800 * 1600) / 2400);
}

TEST_F(NodeSearch, TheStopNodeGoesByRatioAndMethod)
{
    show_room_with_window(1000);
    // At a ratio of 8, bin 3 ends at 4 x 512 = 2048, within the long exposure's 4096 levels, so
    // the search goes on to bin 20 and returns its upper end, 21 x 512 = 10752.
    aaho->short_exposure[3] = 800;
    aaho->short_exposure[20] = 200;
    const struct {
        const char* what;
        uint32_t hdr_ratio;
        bool two_exposures;
        uint16_t method;
        int32_t stop;
    } cases[] = {
        {"a ratio below 100 is 100: the peak", 50, true, 0, 3600},
        {"the first bin beyond the long exposure, at 512 levels each", 800, true, 0, 21 * 512},
        {"no such bin", 200, true, 0, 4096},
        {"a single exposure, at 32 levels each", 800, false, 0, 4 * 32},
        {"the brightest twentieth", 800, true, 1, 3600},
        {"an unknown method", 800, true, 2, 0},
    };
    for (const auto& [what, hdr_ratio, two_exposures, method, stop] : cases) {
        handle.frame.hdr_ratio = hdr_ratio;
        handle.vhdr_en = two_exposures;
        config.stop_method = method;
        EXPECT_EQ(search().stop, stop) << what;
    }
}

TEST_F(NodeSearch, SmoothsTheNodesBeforeItScalesThem)
{
    config.smooth_nodes = 1;
    config.smooth_speed = 25;
    handle.settings.statistics = {.divid_hdr = 1, .fullbit_en = 1};
    handle.frame.latest_hdr_ratio = 400;
    show_room_with_window(1000);
    // The first search has no former node and takes its own as it is, times the ratio of 4.
    EXPECT_EQ(search().start, 4 * kStart);

    *aaho = {};
    aaho->luminance[330] = 1000;
    // A speed of 25 goes a quarter of the way: 2320 - 1000 / 4 = 2070, and 8280 after scaling. The
    // node kept for smoothing is therefore the unscaled one; from 9280 the step would be far
    // larger.
    EXPECT_EQ(search().start, 4 * (kStart + (1320 - kStart) / 4));
}

TEST(ShortExposureLightValue, RisesByTenForEachStopOfTheSmallerRatio)
{
    EXPECT_EQ(hdrwb_get_se_lv_offset(1600, 100), 0);
    EXPECT_EQ(hdrwb_get_se_lv_offset(1600, 200), 10);
    // The smaller ratio, 401, is a little over two stops, and the fraction is rounded up to 21.
    // The next line shows the offset held at 80, though a ratio near 1000 has almost ten stops.
    EXPECT_EQ(hdrwb_get_se_lv_offset(401, 1600), 21);
    EXPECT_EQ(hdrwb_get_se_lv_offset(99'999, 99'999), 80);
}

TEST(SlopeProtection, MovesTheNodesOrTheGainAsTuned)
{
    constexpr awb_gain_t kLong{1000, 512, 1000};
    // A slope is the gain difference x 4096 / the distance of the nodes. In the start node's row
    // blue has -20 x 4096 / 1024... no wait
    const struct {
        const char* what;
        uint16_t mode;
        awb_gain_t gain;
        HdrNodes nodes;
        HdrNodes new_nodes;
        awb_slopes_t slopes;
        uint8_t flags;
        // Rows without a gain of their own expect the input gain back.
        awb_gain_t new_gain = gain;
    } cases[] = {
        {"neighbouring nodes", 0, {1600, 512, 400}, {100, 101}, {100, 101}, {600 * 4096, 0, -600 * 4096}, 0},
        {"at the limit", 3, {1008, 512, 996}, {0, 4096}, {0, 4096}, {8, 0, -4}, 0},
        {"the start node", 1, {1004, 512, 992}, {5000, 6024}, {1928, 6024}, {4, 0, -8}, kSlopeLimited},
        {"the gain", 2, {1016, 516, 996}, {0, 4096}, {0, 4096}, {8, 2, -2}, kSlopeLimited, {1008, 514, 998}},
        {"the stop node", 3, {1016, 512, 996}, {0, 4096}, {0, 8192}, {8, 0, -2}, kSlopeLimited},
        {"a slope that rounds to 0", 0, {1016, 512, 998}, {0, 16384}, {0, 8192}, {8, 0, -1}, kSlopeKeptFromZero},
        {"equal nodes", 0, {1004, 512, 998}, {50, 50}, {50, 8242}, {2, 0, -1}, kSlopeKeptFromZero},
    };
    hdrwb_handle_t handle;
    handle.tuning.hdrconfig.slope_limit = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handle.tuning.hdrconfig.protection_mode = c.mode;
        EXPECT_THAT(hdrwb_protect_gain(handle, {kLong, c.gain, c.nodes}),
                    FieldsAre(kLong, c.new_gain, FieldsAre(c.new_nodes.start, c.new_nodes.stop),
                              FieldsAre(c.slopes.r, c.slopes.g, c.slopes.b), c.flags));
    }

    handle.se_hdr_en = true;
    handle.tuning.hdrconfig.protection_mode = 3;
    // The limit would ask for a stop node of 8192, but here the range ends first.
    EXPECT_EQ(hdrwb_protect_gain(handle, {kLong, {1016, 512, 996}, {0, 1024}}).nodes.stop, 4095)
        << "a single exposure ends at 12 bits";
}

} // namespace
} // namespace awb
