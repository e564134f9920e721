/*
 * Knows how to make a plausible call for each request listed, and strings such calls together into
 * runs. Two tables pair an id with the function that builds its records: one for commands, one for
 * queries. `request` looks an id up, `any_request` picks a row, `film` plays the usual order of a
 * few frames, and `read_results` asks every query. Each call gets a Call of its own, while the rig
 * carries the camera, the conditions and the frame number from one to the next. Without input
 * bytes the records go out as they were built.
 */
#include "fuzz/requests.h"

#include <algorithm>

#include "fuzz/frame_inputs.h"
#include "fuzz/process.h"

namespace fuzz {
namespace {

constexpr awb_gain_t kGain{900, 512, 800};

// Requests whose records hold no pointer.

template <auto kRecord>
void set(Call& call)
{
    // The record is a template argument, so that a table row can name function and record at once.
    // Its type is part of the request: `set<1>` passes an `int`, `set<std::uint8_t{1}>` a single
    // byte.
    call.set(call.input.edited(kRecord));
}

template <class Out>
void get(Call& call)
{
    // The place for the answer is edited beforehand, so a field that the library reads before it
    // writes may hold an odd value.
    call.get(call.input.edited(Out{}));
}

template <auto kRecord, class Out>
void exchange(Call& call)
{
    // Question and answer are edited separately. Both need names, because `bytes_of` takes a view
    // of an object that has to last through the call.
    auto in = call.input.edited(kRecord);
    Out out = call.input.edited(Out{});
    call.send(bytes_of(in), bytes_of(out));
}

void without_records(Call& call)
{
    call.send({});
}

// The life cycle and the tuning.

awb_init_output_t init_output(Call& call)
{
    return {call.pointer_to(awb_output_t{}), call.pointer_to(kGain), call.pointer_to(kGain), call.pointer_to(kGain)};
}

awb_db_paths_t database_paths(Call& call)
{
    const sim::Database& files = *base_database();
    // Half of the choices are the fitting files, which also come first and so are what a used-up
    // input gets. The rest are the files of the other kind, empty names and null pointers.
    const awb_db_paths_t choices[] = {files.awb_paths(),  files.awb_paths(), files.awb_paths(),
                                      files.sync_paths(), {"", ""},          {nullptr, nullptr}};
    return call.input.pick(choices);
}

void create(Call& call)
{
    // The edit covers the whole number, so the platform may be neither of the two.
    call.set(call.input.edited<std::uint32_t>(call.input.one_in(2) ? AWB_PLATFORM_GEN2 : AWB_PLATFORM_GEN1));
}

void set_hooks(Call& call)
{
    awb_algo_ext_func_t hooks = call.input.one_in(2) ? awb_algo_ext_func_t{} : silent_hooks();
    // Only the entries that a block holds whole are taken, so it may end inside any of them.
    const std::size_t length = call.input.one_in(4) ? call.input.below(sizeof hooks) : sizeof hooks;
    // A cut block is at least one byte short and may be empty.
    call.send(bytes_of(hooks).first(length));
}

void init(Call& call)
{
    auto param = call.input.edited(awb_init_param_t{.awb_mode = AWB_MODE_AUTO, .isp_platform = call.input.below(9)});
    // Set after the edit, which would otherwise hit the pointers to the names.
    param.db_paths = database_paths(call);
    call.set(param);
}

void init_done(Call& call)
{
    auto gains = call.input.edited(awb_init_gain_t{call.input.below(2), kGain, kGain, kGain});
    awb_init_output_t start = init_output(call);
    call.send(bytes_of(gains), bytes_of(start));
}

void set_db_path(Call& call)
{
    call.set(database_paths(call));
}

awb_init_input_t init_input(Call& call)
{
    awb_init_input_t in = sim::nvram_init_input(base_tuning());
    in.awb_mode = AWB_MODE_AUTO;
    in.stat_config = choose_windows(call.input);
    // Edits start at `awb_mode`, so the blocks ahead of it keep the values of the base tuning. The
    // printers come last because an edit may have written over them, and a call through a damaged
    // function pointer would end the run at once.
    call.input.edit(bytes_of(in).subspan(offsetof(awb_init_input_t, awb_mode)));
    in.printers = {silent_hooks().print, silent_hooks().print_err};
    return in;
}

void set_param(Call& call)
{
    call.set(init_input(call));
}

void init_from_nvram(Call& call)
{
    const awb_init_input_t in = init_input(call);
    awb_init_output_t start = init_output(call);
    // Enters through the init function itself and not through a control id. In the table it
    // therefore stands under the unknown id, which serves only to find it. Now and then there is
    // no place for the output.
    awb_algo_init(call.rig.camera.sensor_index(), &in, call.input.one_in(24) ? nullptr : &start);
}

void set_tune_param(Call& call)
{
    // Converted on the first call and reused by later runs, which is right only as long as the
    // base tuning keeps its content.
    static const awb_init_input_t blocks = sim::nvram_init_input(base_tuning());
    call.set(awb_tune_param_t{call.pointer_to(blocks.nvram), call.pointer_to(blocks.color_sensor_nvram),
                              call.pointer_to(base_tuning().hwstat.hwconfig), call.pointer_to(blocks.map_assist_nvram),
                              call.pointer_to(blocks.sun_assist_nvram)});
}

void get_param(Call& call)
{
    // By awb_param_index.
    constexpr std::uint32_t kSizes[] = {0,
                                        sizeof(awb_awbarea_Param),
                                        sizeof(awb_box_t[AWB_PRESET_NUM]),
                                        sizeof(awb_box_t),
                                        sizeof(awb_hwconfig_Param),
                                        sizeof(std::int32_t[3]),
                                        sizeof(awb_xy_t[AWB_LAMP_NUM]),
                                        sizeof(awb_assist_version_t),
                                        sizeof(awb_assist_version_t),
                                        sizeof(awb_feature_tuning_t),
                                        sizeof(awb_convergency_Param),
                                        sizeof(awb_prefercolorv20_Param::rows),
                                        sizeof(awb_prefer_trace_t),
                                        sizeof(awb_prefercolorv20_Param::extra_points),
                                        sizeof(awb_extra_color_summary_t[40]),
                                        sizeof(std::int32_t[3]),
                                        sizeof(awb_hwparam_Param)};
    // One request asks for every index in turn, so the sizes must stand in the order of the
    // enumeration. About one time in eight the size is a number from 0 to 255 instead. The buffer
    // has exactly the size declared, so an answer that ignores it runs over the end and is
    // noticed.
    for (std::uint32_t index = 0; index < std::size(kSizes); ++index) {
        const std::uint32_t size = call.input.one_in(8) ? call.input.below(256) : kSizes[index];
        call.get(awb_param_req_t{index, call.buffer(size), size});
    }
}

// Other requests that point to the host's memory.

void set_stat_conf(Call& call)
{
    auto in = call.input.edited(awb_stat_conf_input_t{});
    // `choose_windows` edits the configuration itself. The edit above is for the other fields and
    // must come before the pointer.
    in.config = call.pointer_to(choose_windows(call.input));
    call.set(in);
}

void set_ltm_info(Call& call)
{
    auto ltm = call.input.edited(awb_ltm_info_t{.glb_curve_enable = 1, .bin_num = 64, .clip = 4095, .turning = 900});
    // Brings an edited count below 4096 before the curve is allocated by it. The usual 64 entries
    // take 256 bytes.
    ltm.bin_num %= 4096;
    ltm.curve = call.buffer<std::int32_t>(ltm.bin_num * sizeof(std::int32_t));
    call.set(ltm);
}

void set_external_info(Call& call)
{
    constexpr std::int32_t kSizes[] = {4, 8, 16, 0, 3, 40, -1};
    const std::uint32_t index = call.input.below(5);
    const std::int32_t size = call.input.pick(kSizes);
    // A size of -1 is declared as it is, but the buffer is then empty: converted to an unsigned
    // size it would ask for more memory than there is.
    call.set(awb_external_info_t{index, call.buffer(std::max(size, 0)), size});
}

void get_cb_stat(Call& call)
{
    const awb_stat_blk_conf_t grid = call.rig.grids();
    const std::uint32_t whole = grid.win_num_x * grid.win_num_y * sizeof(awb_blk_stat_t);
    // The whole grid is one block for each window, 768 for 32 by 24. About a quarter of the
    // requests declare anything from nothing to nearly twice that, with a buffer to match.
    const std::uint32_t size = call.input.one_in(4) ? call.input.below(2 * whole) : whole;
    call.get(awb_cb_stat_req_t{call.buffer(size), static_cast<std::int32_t>(size)});
}

void get_pb_stat(Call& call)
{
    const awb_stat_blk_conf_t grid = call.rig.grids();
    // The request has no field for a size, so the buffer must hold the complete grid. It is not a
    // byte larger, so that a write past the last block shows.
    call.get(awb_pb_stat_req_t{call.buffer<awb_pb_stat_t>(grid.pb_num_x * grid.pb_num_y * sizeof(awb_pb_stat_t)),
                               call.pointer_to(0), call.pointer_to(0)});
}

void get_hdr_cb_stat(Call& call)
{
    const awb_stat_blk_conf_t grid = call.rig.grids();
    // The grid multiplied by its filters can exceed what the blocks hold, so the count stops at
    // their maximum.
    const int count = std::min<int>(grid.pb_num_x * grid.filter_x * grid.pb_num_y * grid.filter_y, HLS_MAX_BLOCKS);
    const std::uint32_t size = count * sizeof(awb_pb_stat_t);
    // Goes to the camera directly because the declared size may differ from the buffer's. The size
    // of a pointer is taken as the promise of a whole grid, so the full buffer is passed in both
    // cases.
    call.rig.camera.control(AWB_ALGO_CTRL_GET_HDR_CB_STAT, nullptr, 0, call.buffer(size),
                            call.input.one_in(2) ? sizeof(void*) : size);
}

void choose_flash(Call& call)
{
    // Three times in four the camera is put into the MWB mode first, so that the request is tried
    // both with and without it.
    if (!call.input.one_in(4))
        call.rig.camera.set(AWB_ALGO_CTRL_SET_MODE, std::uint32_t{AWB_MODE_MWB});
    const awb_stat_blk_conf_t grid = call.rig.grids();
    auto flash = call.input.edited(awb_flash_mwb_info_t{kGain, 1, static_cast<std::uint16_t>(grid.pb_num_x),
                                                        static_cast<std::uint16_t>(grid.pb_num_y), 8, nullptr, 400, 300,
                                                        200, 150});
    // The edit may have set any size. The remainders keep the table to 255 by 255 entries, or
    // 130,050 bytes, and only then is it allocated, so that size and buffer agree. Until then the
    // pointer is null.
    flash.table_width %= 256;
    flash.table_height %= 256;
    flash.table = call.buffer<std::uint16_t>(flash.table_width * flash.table_height * sizeof(std::uint16_t));
    awb_box_t area{};
    call.send(bytes_of(flash), bytes_of(area));
}

void get_flash_weights(Call& call)
{
    const awb_stat_blk_conf_t grid = call.rig.grids();
    // Width and height are replaced independently, each by a number from 0 to 63. The buffer
    // follows the values that are sent and not the grid.
    const std::uint16_t width = call.input.one_in(8) ? call.input.below(64) : grid.pb_num_x;
    const std::uint16_t height = call.input.one_in(8) ? call.input.below(64) : grid.pb_num_y;
    call.get(awb_flash_weight_req_t{call.buffer<std::uint16_t>(width * height * sizeof(std::uint16_t)), width, height});
}

void remap_hdr_output(Call& call)
{
    // Starts from what the last frame left in the camera's output, on a copy, so the edits do not
    // reach the output itself. Values in braces are evaluated from left to right, so the order of
    // the fields also fixes which input bytes each one uses.
    awb_ai_remap_input_t in{call.input.edited(call.rig.camera.output.private_info[0]), call.input.edited(400),
                            static_cast<std::int32_t>(10 + call.input.below(24)), call.pointer_to(awb_dbg_info_t{})};
    awb_hw_info_t out{};
    call.send(bytes_of(in), bytes_of(out));
}

void get_dbg_info(Call& call)
{
    call.get(awb_dbg_info_req_t{call.buffer<awb_dbg_info_t>(sizeof(awb_dbg_info_t)),
                                call.buffer<awb_dbg_data_t>(sizeof(awb_dbg_data_t))});
}

// Asks twice under the same id, once with each version of the record.
void get_face_dbg_info(Call& call)
{
    get<face_v1_dbg_img_t>(call);
    get<face_v2_dbg_img_t>(call);
}

// A plain function pointer keeps the tables constant. A maker can therefore be a function, a
// template instance or a lambda without captures.
struct Request {
    std::uint32_t id;
    void (*make)(Call& call);
};

// Rows are picked by position, so adding or moving one changes what recorded inputs do. The first
// row is what `any_request` makes once the input is used up. Ids that need matching pointers and
// sizes have makers of their own; the others share the templates.
constexpr Request kCommands[] = {
    {AWB_ALGO_CTRL_CREATE_INST, create},
    {AWB_ALGO_CTRL_ALGO_MAIN, run_frame},
    {AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, set_hooks},
    {AWB_ALGO_CTRL_INIT, init},
    {AWB_ALGO_CTRL_INIT_DONE, init_done},
    {AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, without_records},
    {AWB_ALGO_CTRL_FREE_WORKING_BUF, without_records},
    {AWB_ALGO_CTRL_SET_DB_PATH, set_db_path},
    {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, exchange<awb_param_map_key_t{.refresh = 1}, awb_param_load_result_t>},
    {AWB_ALGO_CTRL_SET_PARAM_ID, exchange<awb_param_id_input_t{1, 1, 1}, awb_param_load_result_t>},
    {AWB_ALGO_CTRL_SET_TUNE_PARAM, set_tune_param},
    {AWB_ALGO_CTRL_SET_PARAM, set_param},
    {AWB_ALGO_CTRL_UNKNOWN, init_from_nvram},
    {AWB_ALGO_CTRL_SET_SENSOR_INFO, set<awb_sensor_info_t{.non_bayer = 1, .algo_rate = 10}>},
    {AWB_ALGO_CTRL_SET_PIPELINE_INFO, set<awb_pipeline_info_t{}>},
    {AWB_ALGO_CTRL_SET_OTP_GAIN, set<kThreeLightModule>},
    {AWB_ALGO_CTRL_SET_MONO, set<0>},
    {AWB_ALGO_CTRL_SET_RGBW_INFO, set<1200>},
    {AWB_ALGO_CTRL_SET_STAT_CONF, set_stat_conf},
    {AWB_ALGO_CTRL_SET_PB_CONFIG, set<awb_pb_config_t{8, 6, 2, 2}>},
    {AWB_ALGO_CTRL_SET_STAT_INFO, post_statistics},
    {AWB_ALGO_CTRL_SET_HLS_BUF, hand_over_blocks},
    {AWB_ALGO_CTRL_SET_LTM_INFO, set_ltm_info},
    {AWB_ALGO_CTRL_TEST_HLS_CONVERT, convert_statistics},
    {AWB_ALGO_CTRL_SET_MODE, [](Call& call) { call.set(call.input.below(AWB_MODE_MWB2 + 2)); }},
    {AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE, set<1>},
    {AWB_ALGO_CTRL_SET_SPEED_CTRL, set<awb_speed_ctrl_t{1, 50}>},
    {AWB_ALGO_CTRL_SET_EXTERNAL_INFO, set_external_info},
    {AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, set<awb_custom_prop_info_t{.valid = 1}>},
    {AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG, run_multi_wb_frame},
    {AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, exchange<4000, awb_mwb_result_t>},
    {AWB_ALGO_CTRL_SET_MWB2_CCT, set<4000>},
    {AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA, choose_flash},
    {AWB_ALGO_CTRL_SET_SA_ENABLE, set<1>},
    {AWB_ALGO_CTRL_SET_SA_INFO, post_sun_map},
    {AWB_ALGO_CTRL_SET_MA_ENABLE, set<1>},
    {AWB_ALGO_CTRL_SET_MA_INFO, post_color_map},
    {AWB_ALGO_CTRL_SET_CS_ENABLE, set<1>},
    {AWB_ALGO_CTRL_SET_CS_INFO, post_color_reading},
    {AWB_ALGO_CTRL_SET_FD_AREA, post_faces},
    {AWB_ALGO_CTRL_SET_AIFA_ENABLE, set<1>},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, post_face_segmentation},
    {AWB_ALGO_CTRL_SET_FACE_SIM_INFO, set<1>},
    {AWB_ALGO_CTRL_SET_HDR_MODE, set<1>},
    {AWB_ALGO_CTRL_SET_TEST_MODE, set<1>},
    {AWB_ALGO_DBG_CTRL_GET_IMAGE, set<awb_dbg_image_req_t{}>},
    {AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO, set<awb_tempo_sim_info_t{kGain, 80, 1, 2}>},
    {AWB_ALGO_DBG_CTRL_SET_SIM_MODE, set<std::uint8_t{1}>},
};

// `read_results` goes through these rows in order, so a new row is also asked at each reading.
// Some of them take a record as well, such as a gain to convert.
constexpr Request kQueries[] = {
    {AWB_ALGO_CTRL_GET_AWB_STATE, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_VERSION, get<std::array<char, AWB_VERSION_TEXT_SIZE + 1>>},
    {AWB_ALGO_CTRL_GET_PARAM, get_param},
    {AWB_ALGO_CTRL_GET_DEFAULT_SETTING, get<awb_default_setting_t>},
    {AWB_ALGO_CTRL_GET_POST_GAIN, get<awb_post_gain_t>},
    {AWB_ALGO_CTRL_GET_STAT_CONF, get<awb_stat_config_t>},
    {AWB_ALGO_CTRL_GET_CB_STAT, get_cb_stat},
    {AWB_ALGO_CTRL_GET_PB_STAT, get_pb_stat},
    {AWB_ALGO_CTRL_UPDATE_CUST_GAIN, exchange<kGain, awb_output_t>},
    {AWB_ALGO_CTRL_GET_CCT, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_SCENE_LV, get<std::int32_t>},
    {AWB_ALGO_CTRL_GET_ASD_INFO, get<awb_asd_info_t>},
    {AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, get<awb_scene_detect_info_t>},
    {AWB_ALGO_CTRL_GET_LIGHT_PROB, get<awb_light_prob_t>},
    {AWB_ALGO_CTRL_GET_AWB_INFO, get<awb_cust_info_t>},
    {AWB_ALGO_CTRL_GET_AWB_OUT_INFO, get<awb_out_info_t>},
    {AWB_ALGO_CTRL_GET_AWB_FRM_INFO, get<awb_frm_info_t>},
    {AWB_ALGO_CTRL_INV_COMP_GAIN, get<awb_inv_comp_gain_t>},
    {AWB_ALGO_CTRL_CAL_AWB_INFO, exchange<kGain, awb_info_t>},
    {AWB_ALGO_CTRL_DO_INFO_CONVERT, exchange<awb_info_convert_t{.value = 4000}, awb_gain_t>},
    {AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL, get_flash_weights},
    {AWB_ALGO_CTRL_CAL_FWB_GAIN, exchange<awb_fwb_cal_input_t{50, kGain, kGain}, awb_gain_t>},
    {AWB_ALGO_CTRL_GET_MA_CONFIG, get<awb_ma_config_t>},
    {AWB_ALGO_CTRL_RUN_FACE_WB, exchange<0, face_cust_result_t>},
    {AWB_ALGO_CTRL_GET_HDR_WB_METHOD, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_HDR_MODE, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_HDR_RATIO, get<std::uint32_t>},
    {AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN, get<awb_hdrextendywin_Param>},
    {AWB_ALGO_CTRL_GET_HDR_CB_STAT, get_hdr_cb_stat},
    {AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, remap_hdr_output},
    {AWB_ALGO_CTRL_GET_DBG_INFO, get_dbg_info},
    {AWB_ALGO_CTRL_GET_RTDBG_INFO, get<awb_rtdbg_info_t>},
    {AWB_ALGO_DBG_CTRL_GET_MA_DBG, get<std::uintptr_t>},
    {AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT, get<awb_avg_xryr_point_t>},
    {AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO, get_face_dbg_info},
    {AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO, get<awb_face2_dbg_info_t>},
};

void make(const Request& row, Rig& rig, Input& input)
{
    Call call(rig, input, row.id);
    row.make(call);
}

/// Any id, with zeros of any size.
void blind_request(Rig& rig, Input& input)
{
    // The range goes one past the highest number, so ids that do not exist are tried too. Zeroed
    // records also mean that any pointer in them is null.
    const std::uint32_t id = input.below(AWB_ALGO_CTRL_MAX_NUM + 2);
    std::vector<std::byte> in(input.below(80));
    std::vector<std::byte> out(input.below(80));
    // This one takes the size of a pointer as the promise of a whole grid.
    if (id != AWB_ALGO_CTRL_GET_HDR_CB_STAT)
        Call(rig, input, id).send(in, out);
}

} // namespace

void request(Rig& rig, std::uint32_t id, Input& input)
{
    // Looks through both tables to the end. An id that is in neither is passed over without a
    // sign, so a request missing from the tables goes unnoticed here.
    for (const std::span<const Request> table : {std::span<const Request>(kCommands), {kQueries}}) {
        for (const Request& row : table) {
            if (row.id == id)
                make(row, rig, input);
        }
    }
}

void request(Rig& rig, std::uint32_t id)
{
    // A fresh, empty input: the records go out unedited, and the caller's own bytes are not spent.
    Input none;
    request(rig, id, none);
}

void any_request(Rig& rig, Input& input)
{
    // About one request in sixteen is blind. Of the others a quarter are queries and the rest
    // commands, which makes roughly 45 commands and 15 queries in 64.
    if (input.one_in(16))
        blind_request(rig, input);
    else
        make(input.one_in(4) ? input.pick(kQueries) : input.pick(kCommands), rig, input);
}

void post_assists(Rig& rig)
{
    // Sent without edits, so that faces, segmentation, sun map, color map and color reading all
    // describe the same scene as the statistics of the frame that follows.
    for (const auto id : {AWB_ALGO_CTRL_SET_FD_AREA, AWB_ALGO_CTRL_SET_AIFA_INFO, AWB_ALGO_CTRL_SET_SA_INFO,
                          AWB_ALGO_CTRL_SET_MA_INFO, AWB_ALGO_CTRL_SET_CS_INFO})
        request(rig, id);
}

void film(Rig& rig, Input& input)
{
    // Chosen once for the whole sequence, so its frames share light, mode and ratio. Only a
    // sequence of several frames gives anything that settles over time a chance to do so.
    rig.conditions = choose_conditions(input);
    if (input.one_in(8))
        request(rig, AWB_ALGO_CTRL_SET_HLS_BUF);
    const bool assisted = !input.one_in(4);
    // One to three frames, or up to twelve in about one case in eight. A used-up input gives a
    // single frame with all the assists.
    for (std::uint32_t frames = 1 + input.below(input.one_in(8) ? 12 : 3); frames > 0; --frames) {
        if (assisted)
            post_assists(rig);
        // Must precede the main call: both use the current frame number, and the main call
        // advances it. In the other order the statistics would carry the number of the next frame.
        request(rig, AWB_ALGO_CTRL_SET_STAT_INFO);
        request(rig, AWB_ALGO_CTRL_ALGO_MAIN);
    }
}

void read_results(Rig& rig)
{
    // Queries made from an empty input are unedited and ask for full sizes, so this can follow any
    // run without using up its bytes.
    Input none;
    for (const Request& row : kQueries)
        make(row, rig, none);
}

awb_stat_config_t choose_windows(Input& input)
{
    constexpr awb_xy_t kUsual[] = {{32, 24}, {64, 48}, {120, 90}, {128, 96}, {128, 128}};
    // Up to 39 windows a side, or up to 129 in about a quarter of the cases, which is just past
    // the largest usual grid. Each side is drawn separately, so most grids are not of a usual
    // shape.
    const auto count = [&] { return static_cast<std::int32_t>(input.below(input.one_in(4) ? 130 : 40)); };
    const awb_xy_t windows = input.one_in(6) ? input.pick(kUsual) : awb_xy_t{count(), count()};
    awb_stat_config_t config = base_tuning().stat_config;
    config.win_num_x = windows.x;
    config.win_num_y = windows.y;
    // The edit may change the counts just chosen, so callers cannot rely on the ranges above.
    return input.edited(config);
}

} // namespace fuzz
