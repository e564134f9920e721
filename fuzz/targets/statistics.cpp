// Statistics of every ISP format and on every road into the library, with any windows, line size and content.

#include "fuzz/requests.h"

namespace fuzz {
namespace {

/// The settings that choose among the converters.
sim::Tuning choose_conversion(Input& input)
{
    sim::Tuning tuning = base_tuning();
    awb_misc_Param& misc = tuning.normal.misc;
    misc.vgamma_en = input.below(2);
    misc.fullbit_en = input.below(2);
    misc.divid_hdr = input.below(2);
    misc.apply_midtone_gain = input.below(2);
    tuning.normal.linearaao.enable = input.below(2);
    // The edit covers the whole record, so it may also change the enable flag just chosen.
    input.edit(bytes_of(tuning.normal.linearaao));
    input.edit(bytes_of(tuning.hdrwb.hdrconfig));
    // Both sets get the same settings, so the conversion does not depend on which of the two is
    // read.
    tuning.normal2.misc = misc;
    tuning.normal2.linearaao = tuning.normal.linearaao;
    return tuning;
}

} // namespace

void run(Input& input)
{
    constexpr std::uint32_t kRequests[] = {AWB_ALGO_CTRL_SET_STAT_INFO, AWB_ALGO_CTRL_SET_STAT_INFO,
                                           AWB_ALGO_CTRL_SET_STAT_INFO, AWB_ALGO_CTRL_TEST_HLS_CONVERT,
                                           AWB_ALGO_CTRL_SET_STAT_CONF, AWB_ALGO_CTRL_SET_STAT_CONF,
                                           AWB_ALGO_CTRL_SET_PB_CONFIG, AWB_ALGO_CTRL_SET_LTM_INFO,
                                           AWB_ALGO_CTRL_SET_HLS_BUF,   AWB_ALGO_CTRL_ALGO_MAIN};

    sim::Setup setup = choose_setup(input);
    // choose_setup() takes the full view's ISP in half of its choices. This second pick is made
    // from the whole list.
    setup.isp = input.pick(sim::kIsps);
    sim::Tuning tuning = choose_conversion(input);
    // The windows are part of the tuning, so they are chosen before it goes to the database and
    // the rig, and both get the same.
    tuning.stat_config = choose_windows(input);
    setup.database->put(1, tuning);
    if (input.one_in(2))
        setup.before_init = [](sim::Camera& camera) { camera.send(AWB_ALGO_CTRL_SET_OTP_GAIN, kThreeLightModule); };

    Rig rig(tuning, setup);
    for (int frames = 0; frames < 6 && !input.empty(); ++frames) {
        rig.conditions = choose_conditions(input);
        if (input.one_in(3))
            post_assists(rig);
        // One or two edited requests come before the main run, so a frame may reach it with new
        // statistics or with a new configuration alone.
        for (std::uint32_t requests = 1 + input.below(2); requests > 0; --requests)
            request(rig, input.pick(kRequests), input);
        request(rig, AWB_ALGO_CTRL_ALGO_MAIN, input);
    }
    read_results(rig);
}

} // namespace fuzz
