#include "debug/control_plan.h"

#include <cstddef>
#include <cstring>

#include "chroma_eq/chroma_eq.h"

#define MEMBER(Record, name) (Member{offsetof(Record, name), sizeof(Record::name)})

/// A pointer to one record of the type that it is declared with.
#define POINTER_TO_ONE(Record, name) (Pointee{.pointer = MEMBER(Record, name), .unit = sizeof(*Record::name)})

namespace awb {
namespace {

/// Two planes with a byte for each statistics window.
constexpr uint32_t kLargestMap = 2 * AWB_MAX_STAT_WINDOWS * AWB_MAX_STAT_WINDOWS;

constexpr Pointee kStatConf[] = {POINTER_TO_ONE(awb_stat_conf_input_t, config)};

constexpr Pointee kPbStat[] = {
    {.pointer = MEMBER(awb_pb_stat_req_t, blocks),
     .unit = sizeof(awb_pb_stat_t), // only the first block is recorded
     .room = AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y * sizeof(awb_pb_stat_t)},
    POINTER_TO_ONE(awb_pb_stat_req_t, num_x),
    POINTER_TO_ONE(awb_pb_stat_req_t, num_y),
};

constexpr Pointee kDbgInfo[] = {POINTER_TO_ONE(awb_dbg_info_req_t, info), POINTER_TO_ONE(awb_dbg_info_req_t, data)};

constexpr Pointee kSunMap[] = {{.pointer = MEMBER(awb_sa_info_t, map),
                                .count = MEMBER(awb_sa_info_t, map_size),
                                .room = kLargestMap,
                                .kept = Kept::kSunMap}};

constexpr Pointee kColorMap[] = {{.pointer = MEMBER(awb_ma_info_t, map),
                                  .count = MEMBER(awb_ma_info_t, map_size),
                                  .room = sizeof(awb_ma_map_t),
                                  .kept = Kept::kColorMap}};

/// The records of AWB_ALGO_CTRL_GET_AWB_STAT, which the library no longer reads.
struct AwbStatInput {
    const awb_main_input_t* frame;
    uint64_t reserved;
};
using AwbStatOutput = uint32_t[6];

constexpr Pointee kAwbStat[] = {
    POINTER_TO_ONE(AwbStatInput, frame),
    {.pointer = MEMBER(awb_main_input_t, stat),
     .count = MEMBER(awb_main_input_t, line_size),
     .per_line = true,
     .nested = true},
};

constexpr Pointee kStatistics[] = {
    {.pointer = MEMBER(awb_stat_info_t, aao), .count = MEMBER(awb_stat_info_t, line_size), .per_line = true}};

constexpr Pointee kNvramBlocks[] = {
    POINTER_TO_ONE(awb_tune_param_t, main),       POINTER_TO_ONE(awb_tune_param_t, color_sensor),
    POINTER_TO_ONE(awb_tune_param_t, hwconfig),   POINTER_TO_ONE(awb_tune_param_t, map_assist),
    POINTER_TO_ONE(awb_tune_param_t, sun_assist),
};

constexpr Pointee kFirstGains[] = {
    POINTER_TO_ONE(awb_init_output_t, output),
    POINTER_TO_ONE(awb_init_output_t, raw_pregain_h),
    POINTER_TO_ONE(awb_init_output_t, raw_pregain_m),
    POINTER_TO_ONE(awb_init_output_t, raw_pregain_l),
};

constexpr Pointee kParam[] = {
    {.pointer = MEMBER(awb_param_req_t, data), .count = MEMBER(awb_param_req_t, size), .may_be_longer = true}};

constexpr Pointee kCbStat[] = {{.pointer = MEMBER(awb_cb_stat_req_t, blocks),
                                .count = MEMBER(awb_cb_stat_req_t, capacity),
                                .may_be_longer = true}};

constexpr Pointee kHlsBuffers[] = {
    {.pointer = MEMBER(awb_hls_buf_info_t, aao), .count = MEMBER(awb_hls_buf_info_t, aao_size), .kept = Kept::kHlsAao},
    {.pointer = MEMBER(awb_hls_buf_info_t, aaho),
     .count = MEMBER(awb_hls_buf_info_t, aaho_size),
     .kept = Kept::kHlsAaho},
};

constexpr Pointee kToneCurve[] = {{.pointer = MEMBER(awb_ltm_info_t, curve),
                                   .unit = sizeof(int32_t),
                                   .count = MEMBER(awb_ltm_info_t, bin_num),
                                   .may_be_longer = true}};

constexpr Pointee kSegmentation[] = {
    {.pointer = MEMBER(awb_aifa_info_t, aifa_map),
     .count = MEMBER(awb_aifa_info_t, aifa_map_size),
     .room = kLargestMap,
     .kept = Kept::kFaceMap},
    {.pointer = MEMBER(awb_aifa_info_t, aao_buf),
     .count = MEMBER(awb_aifa_info_t, aao_size),
     .room = sizeof(hls_multi_stat_t),
     .kept = Kept::kFaceAao},
};

constexpr RecordPlan kValue{RecordPlan::kValue, kExactly<uint32_t>};

constexpr RecordPlan buffer(SizeRule sound)
{
    return {RecordPlan::kBuffer, sound};
}

template <typename Record>
constexpr RecordPlan whole(std::span<const Pointee> pointees = {}, SizeRule served = kExactly<Record>)
{
    return {RecordPlan::kBuffer, kExactly<Record>, served, pointees};
}

/// A record that may end with the count of its last buffer.
template <typename Record>
constexpr RecordPlan shortened(std::span<const Pointee> pointees, SizeRule served = kAtMost<Record>)
{
    const Member last = pointees.back().count;
    return {RecordPlan::kBuffer, {last.offset + last.size, sizeof(Record)}, served, pointees};
}

struct Row {
    uint32_t id;
    RecordPlan in;
    RecordPlan out;
};

constexpr Row kRows[] = {
    {AWB_ALGO_CTRL_SET_MODE, kValue},
    {AWB_ALGO_CTRL_SET_STAT_CONF, whole<awb_stat_conf_input_t>(kStatConf)},
    {AWB_ALGO_CTRL_SET_HDR_MODE, kValue},
    {AWB_ALGO_CTRL_SET_FD_AREA, buffer(kAtMost<awb_fd_area_t>)},
    {AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE, kValue},
    {AWB_ALGO_CTRL_SET_PARAM, whole<awb_init_input_t>()},
    {AWB_ALGO_CTRL_GET_CCT, {}, kValue},
    {AWB_ALGO_CTRL_GET_SCENE_LV, {}, kValue},
    {AWB_ALGO_CTRL_GET_ASD_INFO, {}, whole<awb_asd_info_t>()},
    {AWB_ALGO_CTRL_GET_PB_STAT, {}, whole<awb_pb_stat_req_t>(kPbStat)},
    {AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, kValue, {RecordPlan::kLeading, kExactly<awb_box_t>}},
    {AWB_ALGO_CTRL_GET_LIGHT_PROB, {}, whole<awb_light_prob_t>()},
    {AWB_ALGO_CTRL_GET_DBG_INFO, {}, whole<awb_dbg_info_req_t>(kDbgInfo)},
    {AWB_ALGO_CTRL_GET_RTDBG_INFO, {}, whole<awb_rtdbg_info_t>()},
    {AWB_ALGO_CTRL_GET_AWB_STATE, {}, kValue},
    {AWB_ALGO_CTRL_GET_VERSION, {}, buffer({.min = AWB_VERSION_TEXT_SIZE + 1})},
    {AWB_ALGO_CTRL_CAL_FWB_GAIN, whole<awb_fwb_cal_input_t>(), whole<awb_gain_t>()},
    {AWB_ALGO_CTRL_SET_SA_ENABLE, kValue},
    {AWB_ALGO_CTRL_SET_SA_INFO, shortened<awb_sa_info_t>(kSunMap, kPresent)},
    {AWB_ALGO_CTRL_SET_MA_ENABLE, kValue},
    {AWB_ALGO_CTRL_SET_MA_INFO, whole<awb_ma_info_t>(kColorMap, kAtMost<awb_ma_info_t>)},
    {AWB_ALGO_CTRL_GET_MA_CONFIG, {}, whole<awb_ma_config_t>()},
    {AWB_ALGO_CTRL_GET_AWB_STAT, whole<AwbStatInput>(kAwbStat), whole<AwbStatOutput>()},
    {AWB_ALGO_CTRL_INV_COMP_GAIN, {}, whole<awb_inv_comp_gain_t>()},
    {AWB_ALGO_CTRL_GET_AWB_INFO, {}, whole<awb_cust_info_t>()},
    {AWB_ALGO_CTRL_GET_AWB_OUT_INFO, {}, whole<awb_out_info_t>()},
    {AWB_ALGO_CTRL_GET_AWB_FRM_INFO, {}, whole<awb_frm_info_t>()},
    {AWB_ALGO_CTRL_UPDATE_CUST_GAIN, whole<awb_gain_t>(), whole<awb_output_t>()},
    {AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF},
    {AWB_ALGO_CTRL_FREE_WORKING_BUF},
    {AWB_ALGO_CTRL_TEST_HLS_CONVERT, whole<awb_stat_info_t>(kStatistics), whole<std::byte[AWB_WORKING_BUF_SIZE]>()},
    {AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, buffer(kAtMost<awb_algo_ext_func_t>)},
    {AWB_ALGO_CTRL_SET_STAT_INFO, whole<awb_stat_info_t>(kStatistics, kAtLeast<awb_stat_info_t>)},
    {AWB_ALGO_CTRL_SET_SPEED_CTRL, whole<awb_speed_ctrl_t>()},
    {AWB_ALGO_CTRL_SET_INCLUSIVE_ROI},
    {AWB_ALGO_CTRL_SET_EXCLUSIVE_ROI},
    {AWB_ALGO_CTRL_SET_CS_ENABLE, kValue},
    {AWB_ALGO_CTRL_SET_CS_INFO, whole<awb_cs_info_t>()},
    {AWB_ALGO_CTRL_INIT, buffer(kAnySize)},
    {AWB_ALGO_CTRL_SET_SENSOR_INFO, whole<awb_sensor_info_t>()},
    {AWB_ALGO_CTRL_SET_PIPELINE_INFO, whole<awb_pipeline_info_t>()},
    {AWB_ALGO_CTRL_SET_OTP_GAIN, whole<awb_otp_gain_info_t>()},
    {AWB_ALGO_CTRL_SET_TUNE_PARAM, whole<awb_tune_param_t>(kNvramBlocks, kAtMost<awb_tune_param_t>)},
    {AWB_ALGO_CTRL_SET_DB_PATH, whole<awb_db_paths_t>()},
    {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, buffer(kAtMost<awb_param_map_key_t>),
     buffer(kAtMost<awb_param_load_result_t>)},
    {AWB_ALGO_CTRL_SET_PB_CONFIG, whole<awb_pb_config_t>()},
    {AWB_ALGO_CTRL_GET_POST_GAIN, {}, whole<awb_post_gain_t>()},
    {AWB_ALGO_CTRL_INIT_DONE, {}, whole<awb_init_output_t>(kFirstGains)},
    {AWB_ALGO_CTRL_GET_PARAM, {}, whole<awb_param_req_t>(kParam, kPresent)},
    {AWB_ALGO_CTRL_GET_STAT_CONF, {}, whole<awb_stat_config_t>()},
    {AWB_ALGO_CTRL_GET_STAT_BLK_CONF, {}, whole<awb_stat_blk_conf_t>()},
    {AWB_ALGO_CTRL_GET_CB_STAT, {}, whole<awb_cb_stat_req_t>(kCbStat)},
    {AWB_ALGO_CTRL_GET_HDR_WB_METHOD, {}, kValue},
    {AWB_ALGO_CTRL_SET_HLS_BUF, shortened<awb_hls_buf_info_t>(kHlsBuffers)},
    {AWB_ALGO_CTRL_SET_LTM_INFO, whole<awb_ltm_info_t>(kToneCurve, kAtLeast<awb_ltm_info_t>)},
    {AWB_ALGO_CTRL_GET_DEFAULT_SETTING, {}, whole<awb_default_setting_t>()},
    {AWB_ALGO_CTRL_SET_PARAM_ID, whole<awb_param_id_input_t>()},
    {AWB_ALGO_CTRL_GET_HDR_CB_STAT, {}, {RecordPlan::kBlockGrid}},
    {AWB_ALGO_CTRL_GET_HDR_MODE, {}, kValue},
    {AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN, {}, whole<awb_hdrextendywin_Param>()},
    {AWB_ALGO_CTRL_GET_HDR_RATIO, {}, kValue},
    {AWB_ALGO_CTRL_SET_RGBW_INFO, buffer(kAtMost<int32_t>)},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, shortened<awb_aifa_info_t>(kSegmentation)},
    {AWB_ALGO_CTRL_CAL_AWB_INFO, buffer(kAtMost<awb_gain_t>), buffer(kAtMost<awb_info_t>)},
    {AWB_ALGO_CTRL_SET_TEST_MODE, kValue},
    {AWB_ALGO_CTRL_SET_DUMP_START_POINT},
    {AWB_ALGO_CTRL_SET_AIFA_ENABLE, whole<uint32_t>()},
    {AWB_ALGO_CTRL_SET_MONO, kValue},
};

bool is_skipped(uint32_t id)
{
    return (id >= AWB_ALGO_CTRL_SYNC_CREATE && id <= AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV) ||
           (id >= AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_STAT && id < AWB_ALGO_CTRL_MAX_NUM);
}

/// Zero unless `holder` has the whole member, which is no larger than a T.
template <typename T>
T read(ControlInput holder, Member member)
{
    T value{};
    if (holder.data && holder.size >= member.offset + member.size)
        std::memcpy(&value, static_cast<const std::byte*>(holder.data) + member.offset, member.size);
    return value;
}

} // namespace

void* Pointee::address(ControlInput holder) const
{
    return read<void*>(holder, pointer);
}

void Pointee::aim(void* holder, const void* data) const
{
    std::memcpy(static_cast<std::byte*>(holder) + pointer.offset, &data, sizeof data);
}

uint64_t Pointee::extent(ControlInput holder, const StatWindow& window) const
{
    if (per_line)
        return statistics_size(read<uint32_t>(holder, count), window);
    return count.size == 0 ? unit : unit * read<uint64_t>(holder, count);
}

ControlPlan control_plan(uint32_t id)
{
    for (const Row& row : kRows) {
        if (row.id == id)
            return {ControlPlan::kRecorded, row.in, row.out};
    }
    return {is_skipped(id) ? ControlPlan::kSkipped : ControlPlan::kUnknown};
}

uint32_t block_grid_size(const StatWindow& window)
{
    const awb_pb_config_t grid = window.grid();
    return grid.num_x * grid.filter_x * grid.num_y * grid.filter_y * kSizeOf<awb_pb_stat_t>;
}

uint64_t statistics_size(uint32_t line_size, const StatWindow& window)
{
    return uint64_t{line_size} * static_cast<uint32_t>(window.config.win_num_y);
}

} // namespace awb
