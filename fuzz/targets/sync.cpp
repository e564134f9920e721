// Two synchronised cameras with any sync tuning, any windows, and anything in the records that their host shares.

#include "simulator/tuning/sync.h"

#include "fuzz/process.h"
#include "fuzz/rig.h"
#include "fuzz/tuning_edits.h"
#include "simulator/camera_pair.h"

namespace fuzz {
namespace {

using Tunings = std::array<sim::Tuning, 2>;

sim::Tuning choose_tuning(Input& input, awbsync_method method)
{
    sim::Tuning tuning = base_tuning();
    sim::tune_sync(tuning, method);
    tuning.sync.fov.FixMapLocation = input.below(3);
    tuning.sync.fov.fov_ratio = 100 + 50 * input.below(3);
    tuning.sync.backgroundsync.bg_sync_enable = input.below(2);
    tuning.sync.backgroundsync.scene_detect_enable = input.below(2);
    sim::fill(tuning.sync.backgroundsync.class_enable, 1);
    // Up to five edits come after the settings above, so they may change those again.
    for (std::uint32_t records = input.below(6); records > 0; --records)
        edit_a_record(input, tuning.sync);
    if (input.one_in(8)) {
        input.edit(bytes_of(tuning.normal.calibrate));
        tuning.normal2.calibrate = tuning.normal.calibrate;
    }
    if (input.one_in(3)) {
        // Sizes start at 1, since show_scenes() builds its pictures from them without a lower
        // limit. Most widths are 1 to 40 and most heights 1 to 30, while one draw in four may
        // reach AWB_MAX_STAT_WINDOWS or 96.
        tuning.stat_config.win_num_x = 1 + input.below(input.one_in(4) ? AWB_MAX_STAT_WINDOWS : 40);
        tuning.stat_config.win_num_y = 1 + input.below(input.one_in(4) ? 96 : 30);
    }
    return tuning;
}

void show_scenes(sim::CameraPair& pair, const Tunings& tunings, Input& input)
{
    // Both cameras get the same light and light value, as if they looked at one scene, but each
    // picture has the size of its own camera's windows.
    const Conditions now = choose_conditions(input);
    for (const std::uint32_t camera : {0, 1}) {
        const awb_stat_config_t& windows = tunings[camera].stat_config;
        sim::Scene scene = sim::busy_scene(now.light, sim::kSampleSensor, windows.win_num_x, windows.win_num_y);
        // Decided for each camera, so the subject may show in one view only and the two disagree.
        if (input.one_in(4))
            scene.paint({.x = static_cast<int>(input.below(16))}, now.subject, input.below(2));
        pair.show(camera, scene.exposed(1));
        pair[camera].input.light_value = now.light_value;
        // Before the edit, each three of the le values add up to 512: 700 - 100 - 88, 0 + 512 + 0
        // and -50 - 50 + 612.
        pair[camera].input.ccm = {.le = {700, -100, -88, 0, 512, 0, -50, -50, 612}, .se = {512, 0, 0, 0, 512}};
        input.edit(bytes_of(pair[camera].input.ccm));
    }
}

void show_hdr(sim::CameraPair& pair, const Tunings& tunings, Input& input)
{
    const std::uint32_t camera = input.below(2);
    const awb_stat_config_t& windows = tunings[camera].stat_config;
    // Picked anew, so this camera may see another light than show_scenes() gave the pair.
    const sim::Light light = input.pick(sim::kLights).light;
    pair[camera].show_hdr(sim::busy_scene(light, sim::kSampleSensor, windows.win_num_x, windows.win_num_y), 400);
    pair.hdr_info = awb_sync_hdr_info_t{{400, 400}, {1024, 1024}};
    input.edit(bytes_of(*pair.hdr_info));
}

/// The windows and the pointers to the statistics stay true.
void edit_shared_records(sim::CameraPair& pair, Input& input)
{
    awb_sync_shared_in_t& shared = pair.shared_in;
    awb_sync_cam_block_t& block = shared.cams[input.below(2)];
    awb_standby_info_t& standby = pair.standby[input.below(2)];
    // Small fields stand beside larger parts so that they are hit more often: cam_count alone is
    // one of the fourteen. The offsets rely on the order of the members, so moving one across
    // windows, cam_list or otp_gain changes what the edits can reach.
    const Bytes parts[] = {bytes_of(shared).first(offsetof(awb_sync_shared_in_t, windows)),
                           bytes_of(shared).subspan(offsetof(awb_sync_shared_in_t, cam_list)),
                           bytes_of(shared.cam_count),
                           bytes_of(shared.sync_type),
                           bytes_of(block).subspan(offsetof(awb_sync_cam_block_t, otp_gain)),
                           bytes_of(block.master_area),
                           bytes_of(block.slave_area),
                           bytes_of(block.standby),
                           bytes_of(standby),
                           bytes_of(standby).first(offsetof(awb_standby_info_t, isp_standby)),
                           bytes_of(standby.zoom_ratio),
                           bytes_of(standby.isz_ratio),
                           bytes_of(standby.sync_3a_on),
                           bytes_of(pair.shared_out)};
    input.edit(input.pick(parts));
}

void sync_with_odd_roles(sim::CameraPair& pair, Input& input)
{
    const std::uint32_t camera = input.below(2);
    // The records are prepared first and the roles edited afterwards, so the call gets them as
    // edited. The const covers the pointers in this struct and not the records they lead to.
    const awb_sync_main_in_t in = pair.prepare_sync(camera);
    for (std::uint32_t* role :
         {&in.shared_in->master_cam, &in.shared_in->display_cam, &in.standby->now_master, &in.standby->preview_cam})
        input.edit(bytes_of(*role));
    pair[camera].set(AWB_ALGO_CTRL_SYNC_MAIN, in);
}

void feature_request(sim::Camera& camera, Input& input)
{
    // Static, so the pointer stays valid however long the library holds on to it.
    static const awb_sync_init_data_t data{.sync_scenario = 1};
    // The values 5 to 11 all go to the background request, which makes up seven in twelve.
    switch (input.below(12)) {
    case 0:
        camera.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_CCM, input.edited(awb_sync_ccm_t{}));
        break;
    case 1:
        camera.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, input.edited(awb_sync_param_key_t{}));
        break;
    case 2:
        camera.set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{.data = input.one_in(4) ? nullptr : &data});
        break;
    case 3:
        camera.control(input.one_in(2) ? AWB_ALGO_CTRL_SYNC_DESTROY : AWB_ALGO_CTRL_SYNC_CREATE);
        break;
    case 4:
        camera.set(AWB_ALGO_CTRL_SET_MODE, input.below(AWB_MODE_MWB2 + 1));
        break;
    default:
        camera.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO,
                   input.edited(awb_sync_bg_info_t{
                       .enable = 1, .bg_cam = static_cast<int>(input.below(2)), .scene_info = {{1}, {60}}}));
    }
}

void read_sync_results(sim::Camera& camera)
{
    // The request carries only a pointer to this record, so the record must live until the call
    // returns.
    const auto info = std::make_unique<awb_dbg_info_t>();
    camera.get<awb_sync_fov_map_t>(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV);
    camera.get(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO, awb_dbg_info_req_t{.info = info.get()});
}

} // namespace

void run(Input& input)
{
    sim::Setup setup = choose_setup(input);
    // The tunings reach the cameras through put() below, so the setup must start from the database
    // and not from NVRAM.
    setup.source = sim::TuningSource::kDatabase;
    const awbsync_method method = input.one_in(3) ? AWBSYNC_METHOD_CCT_MAPPING : AWBSYNC_METHOD_STATISTICS;
    const Tunings tunings{choose_tuning(input, method), choose_tuning(input, method)};
    // Captures the tunings by reference, which holds because they are declared before the pair and
    // outlive it. The sensor index, 0 or 1, gives each camera its own.
    setup.before_init = [&](sim::Camera& camera) { camera.database().put(1, tunings[camera.sensor_index()]); };
    if (input.one_in(4))
        set_property(input);

    sim::CameraPair pair(tunings[0], tunings[1], setup);
    // The first shot has its scenes whatever the input holds. Later frames draw new ones only
    // about one time in three.
    show_scenes(pair, tunings, input);
    pair.shoot();
    for (int frames = 0; frames < 16 && !input.empty(); ++frames) {
        if (input.one_in(3))
            show_scenes(pair, tunings, input);
        // The input is asked before the ISP is checked, so this choice uses up the same input on
        // every ISP.
        if (input.one_in(5) && setup.isp >= sim::Isp::k7_0)
            show_hdr(pair, tunings, input);
        if (input.one_in(2))
            edit_shared_records(pair, input);
        if (input.one_in(4))
            feature_request(pair[input.below(2)], input);
        if (input.one_in(4))
            pair.switch_to(input.below(2));
        if (input.one_in(6))
            sync_with_odd_roles(pair, input);
        pair.film();
    }
    read_sync_results(pair[0]);
    read_sync_results(pair[1]);
}

} // namespace fuzz
