/*
 * Checks what creating again and destroying leave behind, in the instance, in its slot and in the
 * state that all sensors share. Each test first dirties something, such as tuning, buffers, the
 * trace marker or the printers, then calls awb_cmn_reset or awb_cmn_destroy and reads what
 * remains. A release by the fixture's generation shows as an "r" in `calls`, and printed text
 * shows in the captured log. The trace and the printers belong to the process, so two tests bring
 * in a second sensor to see that it is not disturbed.
 */
#include <fstream>
#include <unistd.h>

#include "core/buffer_manager.h"
#include "core_fixture.h"
#include "runtime/groundkit/timing.h"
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
    // Both generations would note the same "r", so the successor's release is taken away: the "r"
    // expected below can then come only from the fixture's generation.
    successor.release = nullptr;
    ASSERT_EQ(awb_cmn_allocate(slot), AWB_OK);
    awb_cmn_reset(inst, successor);
    EXPECT_EQ(calls, "r");
    EXPECT_TRUE(inst.is_gen2());
    // The successor is a local that is gone before the fixture's destructor destroys the slot, and
    // it has no release to call, so the instance is pointed back at the fixture's generation.
    inst.generation = &generation;

    EXPECT_EQ(slot.state, AWB_ALGO_STATE_CREATED);
    EXPECT_EQ(inst.sensor_index, kSensor);
    EXPECT_EQ(inst.host.awb_mode, AWB_MODE_AUTO);
    EXPECT_EQ(inst.tuning.chip.gain_unit, 0);
    // Not every field goes back to zero: the colour temperature starts at 5000.
    EXPECT_EQ(inst.gains.cct_info.cct, 5000);
    EXPECT_EQ(inst.working_buf.blocks, nullptr);
    EXPECT_EQ(inst.bufmgr.buffers[0].data, nullptr);

    // Nothing sets the printers again after the reset, so both the buffered line and the direct
    // one reach the capture only if the reset kept them.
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
    // With the instance gone there is no tuning to clear, hence -1 where the same call answered 0
    // above. Allocating fails too while the slot's index is -1; the fixture's create sets the
    // index first.
    EXPECT_EQ(reset_tuning_area(kSensor), -1);
    EXPECT_EQ(awb_cmn_destroy(slot), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_cmn_allocate(slot), E_LIBAWB_INVALID_INSTANCE);
}

TEST_F(Allocation, DestroyClosesTheTraceMarkerOnlyWithItsOwnSwitchOn)
{
    const DebugRoot root;
    const auto marker = root.path() / "sys/kernel/tracing/trace_marker";
    std::filesystem::create_directories(marker.parent_path());
    // The marker closes only if the sensor opened it and at least one of the two switches is on.
    // The third case lacks a switch, the fourth the opening.
    const struct {
        int32_t trace, trace_db;
        bool opened, closes;
    } cases[] = {{1, 0, true, true}, {0, 1, true, true}, {0, 0, true, false}, {1, 1, false, false}};
    for (const auto& [trace, trace_db, opened, closes] : cases) {
        // Opening the stream truncates the file, so each case starts from an empty marker.
        std::ofstream{marker}.close();
        utilTraceInit(nullptr);
        // The destroy of the case before emptied the slot, so each case needs an instance of its
        // own.
        awb_inst_t& sensor = create();
        sensor.switches.trace = trace;
        sensor.switches.trace_db = trace_db;
        sensor.debug.trace_opened = opened;
        ASSERT_EQ(awb_cmn_destroy(slot), AWB_OK);

        // Another sensor's frame goes on.
        utilTraceBegin(1, "frame");
        // A closed marker takes nothing, so the file stays empty; an open one still receives the
        // other sensor's begin record.
        const std::string written = closes ? "" : "B|" + std::to_string(getpid()) + "|frame";
        EXPECT_EQ(read_file(marker), written) << trace << trace_db << opened;
        utilTraceTerminate(nullptr);
    }
}

TEST_F(Allocation, DestroyGivesTheProcessTheDefaultPrintersBackWhenItsOwnWereThem)
{
    // Another sensor hands over its printers and a property getter after this one, so that they are the process's.
    const CountingPrinters other_host;
    awb_algo_handle_t& other = *awb_get_handle(kSensor + 1);
    other.sensor_index = kSensor + 1;
    ASSERT_EQ(awb_cmn_allocate(other), AWB_OK);
    awb_algo_ext_func_t hooks = CountingPrinters::hooks();
    hooks.property_get = [](const char*, char* value) {
        *value = '\0';
        return 0;
    };
    awb_cmn_set_ext_func(*other.instance, hooks);
    awb_cmn_set_log_type(*other.instance, 0);
    awb_cmn_set_ext_func(*other.instance, hooks); // which gives the stopwatch the printer that the first put to use
    publish_printers(*other.instance);
    // A reference, not a copy, so the checks after each destroy see the printers as they are by
    // then.
    const awb_ext_func_global_t& process = awb_ext_func_global_get();

    // The process's printers now belong to the other sensor, so destroying this one must leave
    // them in place.
    ASSERT_EQ(awb_cmn_destroy(slot), AWB_OK);
    EXPECT_EQ(process.print.get(), &CountingPrinters::print);
    EXPECT_EQ(process.print_err.get(), &CountingPrinters::print_err);
    EXPECT_EQ(process.property_get.get(), hooks.property_get);

    ASSERT_EQ(awb_cmn_destroy(other), AWB_OK);
    EXPECT_EQ(process.print.get(), &awb_default_print);
    EXPECT_EQ(process.print_err.get(), &awb_default_print_err);
    EXPECT_EQ(process.property_get.get(), &awb_default_property_get);
    // The stopwatch has a printer of its own, set above, which must have gone back as well: a
    // count of 0 shows that the destroyed host is no longer called.
    share_stopwatch_t watch{};
    share_stopwatch_print(watch, "after");
    EXPECT_EQ(other_host.calls(), 0) << other_host.first_format();
}

} // namespace
} // namespace awb::test
