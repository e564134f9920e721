/*
 * Fills an HDR handle with numbers told apart by field and by light, has backup_for_gen1 copy them
 * into a debug record and compares the record entry by entry. A copy from the wrong field or the
 * wrong light shows as a wrong number.
 */
#include <gmock/gmock.h>

#include "hdrwb/debug_records.h"
#include "support/printing.h"

namespace awb {
namespace {

// The build compiles debug_records.cpp into this program as the release build compiles it (see CMakeLists.txt).
TEST(HdrDebugRecords, TheFirstGenerationsRecordHoldsEachLightsPrediction)
{
    hdrwb_handle_t handle;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        HdrLightPrediction& prediction = handle.predictions[light];
        prediction.trusted_probability = 10 + light;
        prediction.eqv_probability = 20 + light;
        prediction.day_probability = 30 + light;
        // The second coordinate falls as the first rises, so exchanged coordinates or a lost sign
        // would be noticed.
        prediction.spatial_point = {100 + light, -100 - light};
        prediction.current_point = {200 + light, -200 - light};
        prediction.eqv_point = {300 + light, -300 - light};
        // The checks read the red gain alone, and blue has a distant base to reveal a copy of the
        // wrong channel: for light 2 red is 502 and blue 702.
        prediction.current_gain = {uint32_t(500 + light), 512, uint32_t(700 + light)};
        handle.probabilities.p0[light] = 40 + light;
        handle.probabilities.p[light] = 50 + light;
        handle.lights[light].block_count = 60 + light;
        handle.prefer_gains[light] = {uint32_t(520 + light), 512, uint32_t(530 + light)};
    }
    awb_dbg_info_t info{};
    backup_for_gen1(handle, info);

    const awb1_dbg_hdr_t& record = info.gen1.hdr;
    for (int32_t light = 0; light < AWB_LIGHT_NUM; ++light) {
        SCOPED_TRACE(light);
        const awb1_dbg_hdr_light_t& entry = record.lights[light];
        // Nothing above sets a limit, and the entry must hold 0 for it.
        EXPECT_EQ(entry.limit, 0);
        EXPECT_EQ(entry.trusted_probability, 10 + light);
        EXPECT_EQ(entry.eqv_probability, 20 + light);
        EXPECT_EQ(entry.day_probability, 30 + light);
        // The equivalent probability goes to two places in an entry, and both must agree.
        EXPECT_EQ(entry.eqv_probability_copy, 20 + light);
        EXPECT_EQ(entry.spatial_point, (awb_xy_t{100 + light, -100 - light}));
        EXPECT_EQ(entry.current_point, (awb_xy_t{200 + light, -200 - light}));
        EXPECT_EQ(entry.eqv_point, (awb_xy_t{300 + light, -300 - light}));
        EXPECT_EQ(entry.current_gain_r, uint32_t(500 + light));
        EXPECT_EQ(record.p0[light], 40 + light);
        EXPECT_EQ(record.p[light], 50 + light);
        EXPECT_EQ(record.block_counts[light], 60 + light);
        EXPECT_EQ(record.prefer_gains[light].r, uint32_t(520 + light));
        EXPECT_EQ(record.prefer_gains[light].b, uint32_t(530 + light));
    }
}

} // namespace
} // namespace awb
