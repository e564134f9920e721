/*
 * Checks the property store, which keeps a value and a validity for numbered properties, and the
 * layout of the debug block. A property id has its group in the high byte and its place in the low
 * byte. Values and validity are separate: for most groups, setting a value does not make it valid,
 * and invalidating does not erase it. The debug fields are tested for their fixed places and for
 * what happens when they are full.
 */
#include <gtest/gtest.h>

#include "lut/prop_store.h"
#include "support/lut_bench.h"

namespace awb {
namespace {

TEST(PropStore, EveryPropertyHasItsOwnValueAndNoOtherIdHasAny)
{
    awb2_prop_store_t store;
    // Writes each id's own number, to ids that do not exist as well, before anything is read. Two
    // ids sharing a slot, or a stray write, would then show up as a wrong number.
    for (int id = 0; id < 0xC00; ++id)
        awb2_prop_set_value(store, id, id);
    constexpr int kLastIds[] = {0x101, 0x20B, 0x318, 0x408, 0x509, 0x609, 0x701, 0x8F9, 0x900, 0xA05};
    for (int id = 0; id < 0xC00; ++id) {
        const int group = id >> 8;
        const bool exists = group >= 1 && group <= 10 && id <= kLastIds[group - 1];
        ASSERT_EQ(awb2_prop_get_value(store, id), exists ? id : 0) << std::hex << id;
    }
}

TEST(PropStore, ValidityGoesByGroupButForDetectorsAndTheHost)
{
    awb2_prop_store_t store;
    EXPECT_TRUE(awb2_prop_is_valid(store, AWB2_PROP_NONE));

    awb2_prop_set_value(store, 0x501, 3);
    EXPECT_FALSE(awb2_prop_is_valid(store, 0x501));
    // Validity set through 0x500 covers 0x501 as well, but not group 6.
    awb2_prop_set_valid(store, 0x500);
    EXPECT_TRUE(awb2_prop_is_valid(store, 0x501));
    EXPECT_FALSE(awb2_prop_is_valid(store, 0x601));

    // In group 8 a value is valid as soon as it is set, and for that id alone: 0x804 stays
    // invalid.
    awb2_prop_set_value(store, 0x803, 1);
    awb2_prop_set_valid(store, 0xA03);
    // 0xA06 is one past the last id of its group, so this must have no effect.
    awb2_prop_set_valid(store, 0xA06);
    for (const int id : {0x803, 0xA03})
        EXPECT_TRUE(awb2_prop_is_valid(store, id)) << id;
    for (const int id : {0x804, 0x8FA, 0xA02, 0xA06, 0xB00})
        EXPECT_FALSE(awb2_prop_is_valid(store, id)) << id;

    // Drops the validity of groups 5 and 8 but keeps the stored values, and leaves 0xA03 alone.
    invalidate_estimate_props(store);
    EXPECT_FALSE(awb2_prop_is_valid(store, 0x501));
    EXPECT_FALSE(awb2_prop_is_valid(store, 0x803));
    EXPECT_EQ(awb2_prop_get_value(store, 0x501), 3);
    EXPECT_TRUE(awb2_prop_is_valid(store, 0xA03));
    awb2_prop_set_invalid(store, 0xA03);
    EXPECT_FALSE(awb2_prop_is_valid(store, 0xA03));
}

TEST(DebugBlock, FieldsLieWhereReadersExpectThem)
{
    const test::DebugBench debug;
    const struct {
        DbgField field;
        uint32_t tag, offset, capacity;
    } places[] = {
        {kDbgStatSummary, 3, 12, 28},        {kDbgPropValue, 12, 792, 800},        {kDbgConfValue, 25, 3644, 36},
        {kDbgGainB, 36, 5984, 72},           {kDbgExclusionScaleX, 50, 7100, 144}, {kDbgScaleNodePropY, 55, 9548, 576},
        {kDbgFusedGainB, 61, 10340, 72},     {kDbgFaceGroups, 82, 10952, 142},     {kDbgFrame, 96, 12196, 264},
        {kDbgPrefSubPoints, 112, 13216, 24}, {kDbgScaleNodeIsY, 133, 14328, 36},   {kDbgPbHighBits, 135, 14396, 384},
    };
    // The samples are spread over the block, so a field that changes its size or place ahead of
    // one of them shows up as a wrong offset.
    for (const auto& [field, tag, offset, capacity] : places) {
        EXPECT_EQ(field, tag);
        EXPECT_EQ(debug.fields.entries[field].data, &debug.block.data[offset]) << tag;
        EXPECT_EQ(debug.fields.entries[field].capacity, capacity) << tag;
    }
}

TEST(DebugBlock, AFullFieldTakesNoMore)
{
    test::DebugBench debug;
    // The field has room for two items; the third is dropped and does not overwrite the earlier
    // ones.
    for (uint16_t item = 1; item <= 3; ++item)
        debug.fields.append(kDbgSunProbability, item);
    EXPECT_EQ(debug.items<uint16_t>(kDbgSunProbability), (std::vector<uint16_t>{1, 2}));
    // Marking the field full makes its items count as present without writing them, so the first
    // one reads 0.
    debug.fields.mark_full(kDbgFaceSummary);
    EXPECT_EQ(debug.items<uint16_t>(kDbgFaceSummary)[0], 0);
}

} // namespace
} // namespace awb
