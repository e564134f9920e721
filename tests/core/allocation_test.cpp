#include "core/buffer_manager.h"
#include "core_fixture.h"
#include "runtime/log_buffer.h"

namespace awb::test {
namespace {

using Allocation = CoreFixture;

TEST_F(Allocation, ASecondCreateReleasesEverythingButThePrinters)
{
    ASSERT_TRUE(bufmgr_allocate_working_buf(inst));
    inst.working_buf.blocks = std::make_unique<BlockArray>();
    inst.host.awb_mode = AWB_MODE_MWB;
    inst.tuning.chip.gain_unit = 512;
    slot.state = AWB_ALGO_STATE_PROCESSED;

    // The generation that made the instance releases it, not the one that takes it over.
    Generation successor = noting_generation(Generation::Id::kSecond);
    successor.release = nullptr;
    ASSERT_EQ(awb_cmn_allocate(slot), AWB_OK);
    awb_cmn_reset(inst, successor);
    EXPECT_EQ(calls, "r");
    EXPECT_TRUE(inst.is_gen2());
    inst.generation = &generation;

    EXPECT_EQ(slot.state, AWB_ALGO_STATE_CREATED);
    EXPECT_EQ(inst.sensor_index, kSensor);
    EXPECT_EQ(inst.host.awb_mode, AWB_MODE_AUTO);
    EXPECT_EQ(inst.tuning.chip.gain_unit, 0);
    EXPECT_EQ(inst.gains.cct_info.cct, 5000);
    EXPECT_EQ(inst.working_buf.blocks, nullptr);
    EXPECT_EQ(inst.bufmgr.buffers[0].data, nullptr);

    awb_log_buffer_printf(kSensor, "summary");
    awb_log_buffer_flush(kSensor);
    AWB_LOG_ALWAYS(inst.log, "error");
    EXPECT_EQ(log.text(), "summary\nerror\n");
}

TEST_F(Allocation, DestroyEmptiesTheSlotOnce)
{
    inst.tuning.chip.gain_unit = 512;
    EXPECT_EQ(reset_tuning_area(kSensor), 0);
    EXPECT_EQ(inst.tuning.chip.gain_unit, 0);

    EXPECT_EQ(awb_cmn_destroy(slot), AWB_OK);
    EXPECT_EQ(calls, "r");
    EXPECT_EQ(slot.sensor_index, -1);
    EXPECT_EQ(slot.state, AWB_ALGO_STATE_NONE);
    EXPECT_EQ(reset_tuning_area(kSensor), -1);
    EXPECT_EQ(awb_cmn_destroy(slot), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_cmn_allocate(slot), E_LIBAWB_INVALID_INSTANCE);
}

} // namespace
} // namespace awb::test
