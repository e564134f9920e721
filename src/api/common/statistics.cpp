// The requests that describe statistics, deliver them and read them back.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "api/common/control_table.h"
#include "core/buffer_manager.h"
#include "core/stat_config.h"
#include "core/stat_convert.h"
#include "core/statistics/posting.h"
#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// What the lines of these requests call the handler.
constexpr const char* kHandlerName = "awb_algo_control_ctrl_cmn";
// The numbers by which tools know two of their lines.
constexpr int kNoStatisticsLine = 1199;
constexpr int kLtmInfoLine = 1660;

// The size rule covers the record but not the pointer inside it, so a null config is refused here
// before it is dereferenced.
awb_result_t set_stat_conf(awb_inst_t& inst, const awb_stat_conf_input_t& in)
{
    return in.config ? set_awb_stat_config(inst, *in.config, in.sensor_width, in.sensor_height)
                     : E_LIBAWB_INVALID_PARAM;
}

// Returns the whole configuration by value, so the host gets a copy and later changes to the
// window do not reach it.
awb_stat_config_t get_stat_conf(const awb_inst_t& inst)
{
    return inst.window.config;
}

// The table admits records shorter than awb_pb_config_t. Laying what came over the grid requested
// last fills in the members that an older or shorter record does not have.
awb_result_t set_pb_config(awb_inst_t& inst, ControlInput in, ControlOutput)
{
    return set_parent_grid(inst, in.laid_over(inst.window.requested_grid));
}

void get_stat_blk_conf(const awb_inst_t& inst, awb_stat_blk_conf_t& out)
{
    // Taken from window.grid() and not from requested_grid, which is where set_pb_config starts
    // from. The window counts come from the configuration itself.
    const awb_pb_config_t grid = inst.window.grid();
    out.win_num_x = inst.window.config.win_num_x;
    out.win_num_y = inst.window.config.win_num_y;
    out.pb_num_x = grid.num_x;
    out.pb_num_y = grid.num_y;
    out.filter_x = grid.filter_x;
    out.filter_y = grid.filter_y;
}

/// The level of the first bin at which the curve is below 95 percent of the straight line up to `clip`.
uint32_t turning_point_of_curve(const awb_ltm_info_t& ltm)
{
    // Needs a bin_num other than zero and a curve with bin_num entries. set_ltm_info makes sure of
    // the first and of a non-null curve before it calls.
    constexpr int64_t kTurningPercent = 95;
    const auto bins = static_cast<int32_t>(ltm.bin_num);
    // Width of one bin in levels, rounded to the nearest: with clip 4095 and 256 bins, (4095 +
    // 128) / 256 gives 16.
    const uint32_t step = div_trunc(static_cast<uint32_t>(ltm.clip) + ltm.bin_num / 2, ltm.bin_num);
    int32_t bin = 0;
    // Compares without dividing, in 64 bits so that the products cannot overflow. With a step of
    // 16, bin 10 lies at level 160 on the straight line, and 95 percent of that is 152: a curve
    // value of 152 goes on, 151 stops. The bound is tested first, so the curve is not read past
    // its last bin.
    while (bin < bins && int64_t{step} * bin * kTurningPercent <= int64_t{ltm.curve[bin]} * 100)
        ++bin;
    // For the stop at bin 10 above, this is 160. If the curve stays high throughout, bin equals
    // the number of bins and the result is 256 * 16 = 4096, which because of the rounded step can
    // differ slightly from clip.
    return bin * step;
}

// Takes the turning point either from the curve or from the host's own number. There are three
// outcomes: refused with nothing stored, stored but refused, and stored and accepted.
awb_result_t set_ltm_info(awb_inst_t& inst, const awb_ltm_info_t& ltm)
{
    AWB_LOG(inst.log, "[%s][%d]SET_LTM_INFO input data:glb_curve_enable(%u), bin_num(%d), clip(%u), turning(%u)\n",
            kHandlerName, kLtmInfoLine, ltm.glb_curve_enable, ltm.bin_num, ltm.clip, ltm.turning);
    // The curve counts only if the flag is exactly 1 and there are bins. With the flag set and no
    // bins, the host's turning value is used instead.
    const bool from_curve = ltm.glb_curve_enable == 1 && ltm.bin_num != 0;
    // The curve path needs the pointer; the other path needs a turning value unless bin_num is
    // zero. So 256 bins with turning 0 and no curve is refused here, while 0 bins with turning 0
    // passes on to be stored.
    if (from_curve ? !ltm.curve : ltm.bin_num != 0 && ltm.turning == 0)
        return E_LIBAWB_INVALID_PARAM;

    // From here on the host context changes, so a check that must leave the previous values in
    // place belongs above this line.
    HostContext& host = inst.host;
    host.vgamma_tp = from_curve ? turning_point_of_curve(ltm) : ltm.turning;
    host.vgamma_ct = ltm.clip;
    host.vgamma_from_tone_mapping = true;
    // Hosts without a curve rely on both being taken, although the answer is a refusal.
    if (ltm.bin_num == 0)
        return E_LIBAWB_INVALID_PARAM;

    AWB_LOG(inst.log, "[Set_ltm_info]: TP %d, CT %d, curve enable %d, bin num %d", host.vgamma_tp, host.vgamma_ct,
            ltm.glb_curve_enable, ltm.bin_num);
    return AWB_OK;
}

// Copies buffer.size bytes with no regard to the room at the destination, which callers must have
// settled. get_cb_stat does so by comparing the capacity, test_hls_convert by its exact output
// size. Without blocks the destination stays as it was.
void copy_working_buffer(const WorkingBuffer& buffer, void* destination)
{
    if (buffer.blocks)
        std::memcpy(destination, buffer.blocks->data(), buffer.size);
}

// The record is read and written: the host supplies the pointer and the capacity, and gets the
// window counts back.
void get_cb_stat(const awb_inst_t& inst, awb_cb_stat_req_t& request)
{
    request.win_num_x = inst.window.config.win_num_x;
    request.win_num_y = inst.window.config.win_num_y;
    // The counts above are already written, so a host that passes a null pointer or too little
    // room still learns them. In that case no block is copied, not even a part. The comparison is
    // made in 64 bits to keep a large size from being narrowed.
    if (request.blocks && request.capacity >= int64_t{inst.working_buf.size})
        copy_working_buffer(inst.working_buf, request.blocks);
}

void get_pb_stat(const awb_inst_t& inst, const awb_pb_stat_req_t& request)
{
    // All or nothing: if one of the three pointers is null, none of the others is written, and the
    // request still does not fail.
    if (!request.blocks || !request.num_x || !request.num_y)
        return;
    const awb_pb_config_t grid = inst.window.grid();
    // Packs the rows without gaps, although a stored row may be longer than the part in use. With
    // num_x = 4, the second row begins at index 4 of the host's array. The array must have room
    // for num_x times num_y blocks.
    awb_pb_stat_t* next = request.blocks;
    for (const auto& row : std::span(inst.parent_blocks.grid).first(grid.num_y))
        next = std::copy_n(row.begin(), grid.num_x, next);
    *request.num_x = grid.num_x;
    *request.num_y = grid.num_y;
}

// Converts the latest statistics with the tone values in the request and hands back the resulting
// working buffer.
awb_result_t test_hls_convert(awb_inst_t& inst, ControlInput in, ControlOutput out)
{
    const auto& info = in.as<awb_stat_info_t>();
    // A buffer obtained here must be given back, so the release stays in the same branch, after
    // the converter has finished with it.
    if (bufmgr_buf_t* buffer = bufmgr_get_latest_buf(inst)) {
        hls_converter(inst, *buffer, {{info.vgamma_tp, info.vgamma_ct}, info.adaptor_info});
        bufmgr_release_buf(inst, *buffer);
    } else {
        AWB_LOG_ALWAYS(inst.log, "[%s()] Err: %5d:, %s\n", kHandlerName, kNoStatisticsLine, "E_LIBAWB_STATISTIC_ERROR");
    }
    // Runs in both cases. Without a statistics buffer the host gets whatever the working buffer
    // already held, and the answer is still AWB_OK; only the log tells.
    copy_working_buffer(inst.working_buf, out.data);
    return AWB_OK;
}

// Kept as a request that can be sent without harm: it touches neither record, and the log line
// names the sensor.
void get_awb_stat(const awb_inst_t& inst)
{
    AWB_LOG_ALWAYS(inst.log, "[%d][%s][DeprecatedAPI] Do nothing!!\n", inst.sensor_index, __func__);
}

// The members of the buffer record that hold addresses, given as offsets for the SET_HLS_BUF row.
// Taking them with offsetof keeps the list right when the record's layout changes.
constexpr size_t kHostBufferAddresses[] = {offsetof(awb_hls_buf_info_t, aao), offsetof(awb_hls_buf_info_t, aaho)};

// The rule differs with the record: kExactly for fixed layouts, kAtLeast where a longer record is
// fine, kAtMost where a shorter one is. GET_AWB_STAT has its sizes as plain numbers because its
// handler uses no record type.
constexpr Control kControls[] = {
    {AWB_ALGO_CTRL_SET_STAT_CONF, setter<set_stat_conf>, kExactly<awb_stat_conf_input_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_STAT_CONF] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_STAT_CONF, getter<get_stat_conf>, kAnySize, kExactly<awb_stat_config_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_STAT_CONF] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_PB_CONFIG, set_pb_config, kAtMost<awb_pb_config_t>, kAnySize,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_SET_PB_CONFIG] input size incorrect or nullptr\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_STAT_BLK_CONF, filler<get_stat_blk_conf>, kAnySize, kExactly<awb_stat_blk_conf_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_STAT_BLK_CONF] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_SET_STAT_INFO, setter<set_statistic_info>, kAtLeast<awb_stat_info_t>, kAnySize,
     AWB_REFUSAL("[AWB_ALGO_CTRL_SET_STATISTIC] input size incorrect\n")},
    {AWB_ALGO_CTRL_SET_HLS_BUF, setter<set_hls_buffer>, kAtMost<awb_hls_buf_info_t>, kAnySize,
     AWB_REFUSAL("[AWB_ALGO_CTRL_SET_HLS_BUF] input size incorrect\n"), kHostBufferAddresses},
    {AWB_ALGO_CTRL_SET_LTM_INFO, setter<set_ltm_info>, kAtLeast<awb_ltm_info_t>, kAnySize,
     AWB_REFUSAL("[AWB_ALGO_CTRL_GET_LTM_REMAP_INFO] input size incorrect\n")},
    {AWB_ALGO_CTRL_GET_CB_STAT, filler<get_cb_stat>, kAnySize, kExactly<awb_cb_stat_req_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_CB_STAT] input size incorrect\n", sensor_index)},
    {AWB_ALGO_CTRL_GET_PB_STAT, filler<get_pb_stat>, kAnySize, kExactly<awb_pb_stat_req_t>,
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_PB_STAT] output size incorrect. %d, %d\n", sensor_index, out.size,
                 kSizeOf<awb_pb_stat_req_t>)},
    {AWB_ALGO_CTRL_TEST_HLS_CONVERT, test_hls_convert, kExactly<awb_stat_info_t>, kExactly<BlockArray>,
     AWB_REFUSAL("[AWB_ALGO_CTRL_TEST_AAO_CONVERT] input size incorrect")},
    {AWB_ALGO_CTRL_GET_AWB_STAT, action<get_awb_stat>, SizeRule{16, 16}, SizeRule{24, 24},
     AWB_REFUSAL("[%d][AWB_ALGO_CTRL_GET_AWB_STAT] input size incorrect\n", sensor_index)},
};

} // namespace

ControlTable statistics_controls()
{
    return kControls;
}

} // namespace awb
