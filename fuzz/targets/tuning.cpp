// Any tuning of either generation, as NVRAM blocks or as database blobs, at the start and in the middle of a stream.

#include "fuzz/features.h"
#include "fuzz/requests.h"
#include "fuzz/tuning_edits.h"

namespace fuzz {
namespace {

/// The sample's LUTs fill a small part of their records, and only the first few predictors are heard.
void edit_second_generation(Input& input, config::awb_groupnormal2_Param& group)
{
    // The length of the words comes from base_tuning() and not from group, whose own end_luts an
    // earlier edit may have changed to a count that runs past the array.
    const Bytes parts_in_use[] = {
        bytes_of(group.lutdescription).first(offsetof(awb_lutdescription_Param, words)),
        bytes_of(group.lutdescription.words).first(2 * base_tuning().normal2.lutdescription.end_luts),
        bytes_of(group.lutdata).first(4096),
        bytes_of(group.integrator).first(3 * sizeof(awb2_ig_param_t)),
        bytes_of(group.objectdetector.detectors[1]),
        bytes_of(group.faceawb),
        bytes_of(group.statpx)};
    // Half of the calls stay within the parts above; the other half can reach any record in the
    // group's layout, so the rest is still exercised.
    if (input.one_in(2))
        input.edit(input.pick(parts_in_use));
    else
        edit_a_record(input, group);
}

void edit_first_generation(Input& input, config::awb_groupnormal_Param& group)
{
    const Bytes large_records[] = {bytes_of(group.facecmn),       bytes_of(group.facepref),
                                   bytes_of(group.faceast),       bytes_of(group.colorsensor),
                                   bytes_of(group.extracolor),    bytes_of(group.extracolorv30),
                                   bytes_of(group.prefercolorv20)};
    // A large record gets one edit call here, while edit_a_record spreads one to four edits over a
    // member picked without regard to size.
    if (input.one_in(3))
        input.edit(input.pick(large_records));
    else
        edit_a_record(input, group);
}

void edit_tuning(Input& input, sim::Tuning& tuning, sim::Generation generation)
{
    // Runs 1 to 12 rounds, and each picks afresh, so a record can be hit more than once.
    for (std::uint32_t records = 1 + input.below(12); records > 0; --records) {
        switch (input.below(12)) {
        case 0:
            edit_a_record(input, tuning.hwstat);
            break;
        case 1:
            input.edit(bytes_of(tuning.aisa.aisanvram.data));
            break;
        case 2:
            input.edit(bytes_of(tuning.aima.aimanvram.data));
            break;
        case 3:
            edit_a_record(input, tuning.hdrwb);
            break;
        case 4:
            input.edit(input.one_in(2) ? bytes_of(tuning.aisa) : bytes_of(tuning.aima));
            break;
        // Values 5 to 11, seven in twelve, land here and edit the group of the generation under
        // test; the other generation's group is left alone.
        default:
            if (generation == sim::Generation::kFirst)
                edit_first_generation(input, tuning.normal);
            else
                edit_second_generation(input, tuning.normal2);
        }
    }
}

void retune(Rig& rig, const sim::Tuning& tuning)
{
    if (rig.setup.source == sim::TuningSource::kDatabase)
        return rig.camera.retune(tuning);
    awb_init_input_t blocks = sim::nvram_init_input(tuning);
    // The blocks are built from the tuning alone, so the mode chosen for this rig is put back
    // before the request, which carries configuration as well as tuning.
    blocks.awb_mode = rig.setup.awb_mode;
    rig.camera.set(AWB_ALGO_CTRL_SET_PARAM, blocks);
}

} // namespace

void run(Input& input)
{
    // Requests that put more of the tuning to use.
    constexpr std::uint32_t kRequests[] = {AWB_ALGO_CTRL_SET_MODE,           AWB_ALGO_CTRL_SET_MWB2_CCT,
                                           AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA,
                                           AWB_ALGO_CTRL_SET_EXTERNAL_INFO,  AWB_ALGO_DBG_CTRL_SET_SIM_MODE,
                                           AWB_ALGO_CTRL_SET_STAT_CONF,      AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG};

    sim::Setup setup = choose_setup(input);
    const bool non_bayer = input.one_in(6);
    const bool calibrated = input.one_in(4);
    // Both requests take effect only when tuning is next put to use, so they go out ahead of init.
    // The two flags are drawn beforehand and captured by value, because the callback runs later.
    setup.before_init = [=](sim::Camera& camera) {
        camera.send(AWB_ALGO_CTRL_SET_SENSOR_INFO, awb_sensor_info_t{.non_bayer = non_bayer});
        if (calibrated)
            camera.send(AWB_ALGO_CTRL_SET_OTP_GAIN, kThreeLightModule);
    };
    sim::Tuning tuning = base_tuning();
    switch_features_on(input, tuning);
    edit_tuning(input, tuning, setup.generation);
    // Follows the edits and precedes the rig, so that the stored set is the edited one.
    setup.database->put(1, tuning);

    Rig rig(tuning, setup);
    film(rig, input);
    if (input.one_in(2))
        request(rig, input.pick(kRequests), input);
    film(rig, input);
    if (input.one_in(3)) {
        // These edits add to those made before the start; the tuning does not go back to the base.
        edit_tuning(input, tuning, setup.generation);
        retune(rig, tuning);
    }
    // Frames after the retune put the new tuning to work before the results are read.
    film(rig, input);
    read_results(rig);
}

} // namespace fuzz
