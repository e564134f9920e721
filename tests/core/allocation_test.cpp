#include <fstream>
#include <unistd.h>

#include "core/buffer_manager.h"
#include "core_fixture.h"
#include "runtime/log_buffer.h"
#include "runtime/trace.h"
#include "support/environment.h"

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

TEST_F(Allocation, DestroyClosesTheTraceMarkerOnlyWithItsOwnSwitchOn)
{
    const DebugRoot root;
    const auto marker = root.path() / "sys/kernel/tracing/trace_marker";
    std::filesystem::create_directories(marker.parent_path());
    const struct {
        int32_t trace, trace_db;
        bool opened, closes;
    } cases[] = {{1, 0, true, true}, {0, 1, true, true}, {0, 0, true, false}, {1, 1, false, false}};
    for (const auto& [trace, trace_db, opened, closes] : cases) {
        std::ofstream{marker}.close();
        utilTraceInit();
        awb_inst_t& sensor = create();
        sensor.switches.trace = trace;
        sensor.switches.trace_db = trace_db;
        sensor.debug.trace_opened = opened;
        ASSERT_EQ(awb_cmn_destroy(slot), AWB_OK);

        // Another sensor's frame goes on.
        utilTraceBegin(1, "frame");
        const std::string written = closes ? "" : "B|" + std::to_string(getpid()) + "|frame";
        EXPECT_EQ(read_file(marker), written) << trace << trace_db << opened;
        utilTraceTerminate();
    }
}

} // namespace
} // namespace awb::test
