// Any sequence of controls, debug controls and frames on a running camera.

#include "fuzz/features.h"
#include "fuzz/process.h"
#include "fuzz/requests.h"
#include "platform/system_properties.h"

namespace fuzz {
namespace {

/// The requests with the most ways to be wrong, which any_request alone would seldom make.
constexpr std::uint32_t kFrameRequests[] = {
    AWB_ALGO_CTRL_ALGO_MAIN,   AWB_ALGO_CTRL_ALGO_MAIN,   AWB_ALGO_CTRL_SET_FD_AREA, AWB_ALGO_CTRL_SET_AIFA_INFO,
    AWB_ALGO_CTRL_SET_SA_INFO, AWB_ALGO_CTRL_SET_MA_INFO, AWB_ALGO_CTRL_SET_CS_INFO};

// The input edits one request, while the assists and statistics before it and the main run after
// it are sound. When the pick is the main run itself, the algorithm runs twice, first with the
// edited records.
void frame_with_one_odd_input(Rig& rig, Input& input)
{
    const std::uint32_t id = input.pick(kFrameRequests);
    post_assists(rig);
    request(rig, AWB_ALGO_CTRL_SET_STAT_INFO);
    request(rig, id, input);
    request(rig, AWB_ALGO_CTRL_ALGO_MAIN);
}

void reload_tuning(Rig& rig, Input& /*input*/)
{
    rig.camera.set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .reload = 1});
}

void switch_debugging(Rig& rig, Input& input)
{
    set_property(input);
    request(rig, AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
}

void command_from_the_test_tool(Rig& rig, Input& input)
{
    post_autotest_command(input);
    request(rig, AWB_ALGO_CTRL_ALGO_MAIN);
}

} // namespace

void run(Input& input)
{
    using Step = void (*)(Rig&, Input&);
    // A repeated entry is a weight: any_request holds 7 of the 13 places and
    // frame_with_one_odd_input 2.
    constexpr Step kSteps[] = {any_request,
                               any_request,
                               any_request,
                               any_request,
                               any_request,
                               any_request,
                               any_request,
                               frame_with_one_odd_input,
                               film,
                               reload_tuning,
                               switch_debugging,
                               frame_with_one_odd_input,
                               command_from_the_test_tool};

    const sim::Setup setup = choose_setup(input);
    sim::Tuning tuning = base_tuning();
    switch_features_on(input, tuning);
    // The rig gets the same tuning that goes into the database, and the database has it before the
    // camera is built. All runs share that database, so each puts its own tuning here instead of
    // relying on what the last one left.
    setup.database->put(1, tuning);
    if (input.one_in(3))
        awb::system_property_set("vendor.debug.awb.enable.0", "1");

    Rig rig(tuning, setup);
    // At most 40 steps, and none once the input is used up. The film and the queries below run
    // even then, so the shortest input still exercises a camera.
    for (int steps = 0; steps < 40 && !input.empty(); ++steps)
        input.pick(kSteps)(rig, input);
    film(rig, input);
    read_results(rig);
}

} // namespace fuzz
