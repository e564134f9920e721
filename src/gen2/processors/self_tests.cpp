#include "gen2/processors/self_tests.h"

#include <cstdio>
#include <utility>

namespace awb {
namespace {

constexpr gain_px_module_t kPredictors[] = {
    {{.id = 0, .conf = 0.4f, .rgain = 1100, .bgain = 550}, 0},
    {{.id = 1, .conf = 0.6f, .rgain = 550, .bgain = 1100}, 0},
    {{.id = 2, .conf = 0.1f, .rgain = 2200, .bgain = 2200}, 0},
    {{.id = 3, .conf = 1.0f, .rgain = 500, .bgain = 1500}, 1},
};

constexpr awb_gain_t kWarm{600, AWB_GAIN_UNIT, 1400};
constexpr awb_gain_t kCool{1100, AWB_GAIN_UNIT, 800};

/// A room whose light is learnt, doubted and found again; then the same outdoors.
constexpr nrp_entry_t kFrames[] = {
    {50, 0, kCool},    {50, 1, kWarm},  {51, 1, kWarm},     {49, 1, kWarm},  {50, 1, kWarm},  {50, 0, kCool},
    {52, 0.5f, kCool}, {50, 1, kWarm},  {130, 0, kWarm},    {130, 1, kCool}, {131, 1, kCool}, {130, 0, kWarm},
    {129, 1, kCool},   {130, 1, kCool}, {130, 0.5f, kWarm}, {130, 0, kWarm},
};

} // namespace

GainPxStatus gain_processor_test_main()
{
    gain_px_state_t state;
    GainPxStatus status = GainPxStatus::kOk;
    const auto fails = [&, name = __func__](gain_px_ctrl_id stage, ControlInput in, ControlOutput out) {
        status = gain_px_ctrl(state, stage, in, out);
        if (status != GainPxStatus::kOk)
            std::printf("[%s]error at stage(%d): %d\n", name, static_cast<int>(stage), static_cast<int>(status));
        return status != GainPxStatus::kOk;
    };

    std::printf("[%s]predictor[id]: map_level, conf, Rg, Bg\n", __func__);
    for (const gain_px_module_t& predictor : kPredictors) {
        std::printf("[%s][%d]: %d, %f, %.4f, %.4f\n", __func__, predictor.id, predictor.level, predictor.conf,
                    predictor.rgain, predictor.bgain);
        if (fails(e_gp_ctrl_set_module_level, input_of(GainPxModuleLevel{predictor.id, predictor.level}), {}) ||
            fails(e_gp_ctrl_set_module_data, input_of(GainPxModuleData{predictor}), {}))
            return status;
    }
    FusedGain fused;
    if (!fails(e_gp_ctrl_get_result_gain, {}, output_of(fused)))
        std::printf("[%s]final gain(R/B) = (%f, %f)\n", __func__, fused.rgain, fused.bgain);
    return status;
}

void nonreliable_processor_test_main(nrp_state_t& state)
{
    // A recorded history must not get between the frames.
    const bool was_locked = std::exchange(state.init.simulation_lock, true);
    for (int frame = 0; frame < std::ssize(kFrames); ++frame) {
        awb_gain_t gain{};
        if (nrp_ctrl(state, NRP_CTRL_RUN, input_of(kFrames[frame]), output_of(gain)) == NrpStatus::kOk)
            AWB_LOG(state.init.log, "[%d][%s] Result of NRP at frame%d: (%d, %d, %d)\n", state.sensor_index, __func__,
                    frame, AWB_RGB(gain));
    }
    state.init.simulation_lock = was_locked;
}

} // namespace awb
