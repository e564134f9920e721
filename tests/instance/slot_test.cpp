/*
 * Exercises the per-sensor instance slots and the process-wide table of print functions. Tests put
 * an instance into the slot of the last sensor, call the lookups by index, and publish the
 * instance's printer to the global logger. Both the slot and the table outlive a test, so the
 * fixture clears them when it is destroyed.
 */
#include <gtest/gtest.h>

#include "instance/printers.h"
#include "instance/slot.h"
#include "support/log_capture.h"

namespace awb {
namespace {

class Slot : public testing::Test {
protected:
    static constexpr uint32_t kSensor = AWB_MAX_SENSORS - 1;

    ~Slot() override
    {
        *awb_get_handle(kSensor) = {};
        awb_ext_func_global_get() = {};
    }

    static awb_inst_t& add_instance()
    {
        awb_algo_handle_t& slot = *awb_get_handle(kSensor);
        slot.instance = std::make_unique<awb_inst_t>();
        slot.instance->sensor_index = kSensor;
        return *slot.instance;
    }
};

TEST_F(Slot, HasNothingForAMissingInstanceOrAnIndexOutOfRange)
{
    EXPECT_EQ(awb_get_handle(AWB_MAX_SENSORS), nullptr);
    // kSensor is a valid index whose slot is still empty; the other two lie beyond the slots. Both
    // kinds must give the same answers.
    for (const uint32_t sensor : {kSensor, kSensor + 1, UINT32_MAX}) {
        EXPECT_EQ(awb_get_inst(sensor), nullptr);
        EXPECT_EQ(awb_get_gen1_part(sensor), nullptr);
        EXPECT_EQ(awb_get_gen2_part(sensor), nullptr);
        EXPECT_EQ(awb_inst_light_area(sensor, {0, 0}), AWB_LIGHT_OUTSIDE);
        awb_ext_func_global_update(sensor);
        EXPECT_FALSE(awb_ext_func_global_get().valid);
    }
}

TEST_F(Slot, ClassifiesByTheTunedAreas)
{
    add_instance().tuning.awbarea.light[AWB_LIGHT_D] = {.x_max = 100, .x_min = 0, .y_max = 50, .y_min = -50};
    EXPECT_EQ(awb_inst_light_area(kSensor, {0, -50}), AWB_LIGHT_D);
    // The upper bound of x is exclusive, while x_min and y_min in the check above belong to the
    // area.
    EXPECT_EQ(awb_inst_light_area(kSensor, {100, 0}), AWB_LIGHT_OUTSIDE);
}

TEST_F(Slot, PublishesThePrinterThatTheLogTypeChooses)
{
    const test::LogCapture capture;
    awb_inst_t& inst = add_instance();
    inst.log.level = 3;
    awb_algo_ext_func_t functions{};
    functions.print2 = test::LogCapture::print;
    awb_cmn_set_ext_func(inst, functions);

    // Type 0 picks the default printer although print2 has been supplied; type 1 below picks
    // print2.
    awb_cmn_set_log_type(inst, 0);
    EXPECT_EQ(inst.log.print, &awb_default_print);

    awb_cmn_set_log_type(inst, 1);
    publish_printers(inst);
    AWB_LOG(global_logger(), "through the second printer");
    EXPECT_EQ(capture.text(), "through the second printer\n");
    EXPECT_EQ(global_logger().level, 3);
    // No error printer was supplied, so the default one is published.
    EXPECT_EQ(global_logger().print_err, &awb_default_print_err);
}

} // namespace
} // namespace awb
