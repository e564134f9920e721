// The one door through which the module is told things and asked for its results: a row for each control id.
#include <algorithm>
#include <cstring>
#include <new>

#include "hdrwb/debug_records.h"
#include "hdrwb/hdrwb.h"

namespace awb {
namespace {

// A grid that differs in any byte drops the child block buffer, whose size was worked out from the
// old grid; the next allocate control then makes one that fits. An equal grid keeps the buffer and
// its contents.
void set_grid(hdrwb_handle_t& handle, const awb_pb_config_t& grid)
{
    // The old grid is still needed here, so the compare has to come before the store below.
    if (std::memcmp(&grid, &handle.settings.grid, sizeof grid) != 0)
        handle.se_cb_stat = std::vector<awb_pb_stat_t>();
    handle.settings.grid = grid;
}

void set_awb_mode(hdrwb_handle_t& handle, const uint32_t& awb_mode)
{
    handle.settings.awb_mode = awb_mode;
    // The flag goes up on each call, also when the same mode is sent again.
    handle.mode_changed = true;
}

void set_unit_gain(hdrwb_handle_t& handle, const awb_gain_t& gain)
{
    handle.estimate.target = handle.estimate.full_wb = gain;
    handle.se.output.fill(gain);
    handle.se.output_no_pref.fill(gain);
}

void set_ccm(hdrwb_handle_t& handle, const awb_hdr_ccm_t& ccm)
{
    // The matrices live on the handle and not in its settings, so store cannot serve them and this
    // setter does.
    handle.ccm = ccm;
}

void set_latest_hdr_ratio(hdrwb_handle_t& handle, const uint32_t& ratio)
{
    // Kept apart from frame.hdr_ratio, the value that the block statistics divide by.
    handle.frame.latest_hdr_ratio = ratio;
}

void set_ae_histogram(hdrwb_handle_t& handle, ControlInput in, ControlOutput out)
{
    const auto& histogram = in.as<HdrAeHistogram>();
    // A record whose size is short of awb_aaho_t is replaced by a default one, so a histogram from
    // an earlier call does not live on.
    handle.settings.ae_histogram = histogram.size >= sizeof(awb_aaho_t) ? histogram : HdrAeHistogram{};
    // An ISP that gives no histogram may still count every pixel as black.
    const awb_aaho_t* aaho = handle.ae_histogram();
    // The search starts at the second bin, because black pixels fall into the first. Counts of
    // {5000, 0, 0, ...} answer 0, and {4000, 0, 1000, ...} answer 1.
    const bool filled =
        aaho && std::any_of(aaho->luminance + 1, std::end(aaho->luminance), [](uint32_t n) { return n != 0; });
    out.write(uint32_t{filled});
}

void allocate_short_exposure(hdrwb_handle_t& handle, const char* caller)
{
    // With nothrow a failed allocation gives a null pointer, which is tested and logged below,
    // instead of an exception.
    handle.se_stat_buf.reset(new (std::nothrow) BlockArray());
    const unsigned address = low_bits(handle.se_stat_buf.get());
    // A window count of zero is logged as incorrect too, though the buffer then stays held.
    if (!handle.se_stat_buf || handle.window_count() == 0)
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] se_stat_buf(%x) size(%d) incorrect\n", handle.sensor_index, caller,
                       address, handle.window_count() * int{sizeof(awb_blk_stat_t)});
    else
        AWB_LOG(handle.log, "[%d][%s][Malloc] se_stat_buf:0x%x seStatBak:0x%x stat_win:%d", handle.sensor_index, caller,
                address, address, handle.window_count());
}

/// Like an allocation of no bytes, the buffer of an empty grid is held, and so not allocated again.
bool holds_child_blocks(const hdrwb_handle_t& handle)
{
    // Capacity and not size is the test: a grid of no blocks has size 0 but a capacity of at least
    // 1, since hold_child_blocks reserves one entry.
    return handle.se_cb_stat.capacity() != 0;
}

bool hold_child_blocks(std::vector<awb_pb_stat_t>& blocks, int32_t count)
{
    // Refused before the conversion to size_t, where -1 would become a huge number and reserve
    // would throw length_error, which the handler below does not catch.
    if (count < 0)
        return false;
    try {
        // This is the one step that can run out of memory. If it throws, the vector is left as it
        // was, so an unallocated buffer still counts as not held and the next request tries again.
        blocks.reserve(std::max(count, 1));
        blocks.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void allocate_child_blocks(hdrwb_handle_t& handle, int32_t count, const char* caller)
{
    const int size = count * int{sizeof(awb_pb_stat_t)};
    // A failure shows only in the log: nothing is returned, and hdrwb_ctrl still answers kOk.
    if (hold_child_blocks(handle.se_cb_stat, count))
        AWB_LOG(handle.log, "[%d][%s][Malloc] se_cb_stat(0x%x) size(%d)", handle.sensor_index, caller,
                low_bits(handle.se_cb_stat.data()), size);
    else
        AWB_LOG_ALWAYS(handle.log, "[%d][%s] se_cb_stat(%x) size(%d) incorrect\n", handle.sensor_index, caller, 0,
                       size);
}

// Each buffer is made only when it is not held yet, so a repeated call keeps the statistics
// already there. The two are tested separately because set_grid drops just the child blocks.
void hdrwb_allocate_working_buf(hdrwb_handle_t& handle, ControlInput, ControlOutput)
{
    if (!handle.is_tuned_on())
        return;
    if (!handle.se_stat_buf)
        allocate_short_exposure(handle, __func__);
    const awb_pb_config_t& grid = handle.settings.grid;
    // One entry for each child block: a grid of 32 by 24 with filters of 2 by 2 needs 32 * 24 * 2
    // * 2 = 3072.
    if (!holds_child_blocks(handle))
        allocate_child_blocks(handle, grid.num_x * grid.num_y * grid.filter_x * grid.filter_y, __func__);
}

void free_working_buf(hdrwb_handle_t& handle, ControlInput, ControlOutput)
{
    // Both addresses are read for the log before the buffers go; afterwards they would be lost.
    const unsigned address = low_bits(handle.se_stat_buf.get());
    AWB_LOG(handle.log, "[%d][CtrlFree]  seStat(0x%x) seStatBak(0x%x) seCBStat(0x%x)", handle.sensor_index, address,
            address, low_bits(handle.se_cb_stat.data()));
    handle.se_stat_buf.reset();
    // Assigning an empty vector gives the storage back. With clear() the capacity would remain and
    // holds_child_blocks would still say yes.
    handle.se_cb_stat = std::vector<awb_pb_stat_t>();
}

void get_method(const hdrwb_handle_t& handle, uint32_t& method)
{
    method = handle.hdr_wb_method;
}

void get_se_hdr_enable(const hdrwb_handle_t& handle, uint32_t& enable)
{
    enable = handle.se_hdr_configured;
}

void get_se_gain(const hdrwb_handle_t& handle, awb_gain_t& gain)
{
    gain = handle.se_output_gain;
}

// One row of the table. The handlers cast their records without looking at the sizes, so the two
// rules must describe exactly what serve reads and writes.
struct Control {
    HdrwbControl id;
    void (*serve)(hdrwb_handle_t& handle, ControlInput in, ControlOutput out);
    SizeRule in = kAnySize;
    SizeRule out = kAnySize;
};

// Makes the row for a record that is only copied into the settings. The accepted size follows from
// the member's type, so changing that type changes what callers must pass.
template <auto kMember>
constexpr Control store(HdrwbControl id)
{
    using Record = std::remove_reference_t<decltype(HdrSettings().*kMember)>;
    // The member is a template argument, so the lambda captures nothing and converts to the plain
    // function pointer of the row.
    return {id,
            [](hdrwb_handle_t& handle, ControlInput in, ControlOutput) { handle.settings.*kMember = in.as<Record>(); },
            kExactly<Record>};
}

template <typename Record, void (*kSet)(hdrwb_handle_t&, const Record&)>
constexpr Control setter(HdrwbControl id)
{
    return {id, [](hdrwb_handle_t& handle, ControlInput in, ControlOutput) { kSet(handle, in.as<Record>()); },
            kExactly<Record>};
}

template <typename Record, void (*kGet)(const hdrwb_handle_t&, Record&)>
constexpr Control getter(HdrwbControl id)
{
    // The input rule is spelled out here only because the output rule comes after it.
    return {id, [](hdrwb_handle_t& handle, ControlInput, ControlOutput out) { kGet(handle, out.as<Record>()); },
            kAnySize, kExactly<Record>};
}

// The first row with a matching id wins, so an id must not appear twice.
constexpr Control kControls[] = {
    setter<awb_pb_config_t, set_grid>(HDRWB_CTRL_SET_PB_CONFIG),
    store<&HdrSettings::stat_config>(HDRWB_CTRL_SET_STAT_CONFIG),
    setter<uint32_t, set_awb_mode>(HDRWB_CTRL_SET_AWB_MODE),
    store<&HdrSettings::convergency>(HDRWB_CTRL_SET_STABLE_CFG),
    store<&HdrSettings::speed_ctrl>(HDRWB_CTRL_SET_SPEED_CTRL),
    store<&HdrSettings::weight_control>(HDRWB_CTRL_SET_WEIGHT_CTRL),
    store<&HdrSettings::statistics>(HDRWB_CTRL_SET_HDR_CFG),
    store<&HdrSettings::format>(HDRWB_CTRL_SET_CCM_INFO),
    store<&HdrSettings::extra_color_rows>(HDRWB_CTRL_SET_EXTRA_COLOR_V1),
    store<&HdrSettings::aisa_enable>(HDRWB_CTRL_SET_AISA_ENABLE),
    store<&HdrSettings::sa_enable>(HDRWB_CTRL_SET_SA_ENABLE),
    store<&HdrSettings::le>(HDRWB_CTRL_SET_LE_GAINS),
    store<&HdrSettings::le_stat_buf>(HDRWB_CTRL_SET_LE_STAT_BUF),
    setter<awb_gain_t, set_unit_gain>(HDRWB_CTRL_SET_UNIT_GAIN),
    store<&HdrSettings::oneshot>(HDRWB_CTRL_SET_ONESHOT_CFG),
    store<&HdrSettings::pregain>(HDRWB_CTRL_SET_PREGAIN),
    store<&HdrSettings::spatial_points>(HDRWB_CTRL_SET_SPAT_CFG),
    store<&HdrSettings::spatial_curves>(HDRWB_CTRL_SET_PREF_CFG),
    store<&HdrSettings::p0_refinement>(HDRWB_CTRL_SET_PROB_THR),
    {HDRWB_CTRL_SET_AE_HIST, set_ae_histogram, kExactly<HdrAeHistogram>, kExactly<uint32_t>},
    store<&HdrSettings::prescaled>(HDRWB_CTRL_SET_PRESCALED),
    store<&HdrSettings::custom>(HDRWB_CTRL_SET_CUSTOM_MULTI_INFO),
    store<&HdrSettings::gen2>(HDRWB_CTRL_SET_GEN2),
    store<&HdrSettings::extra_color_values>(HDRWB_CTRL_SET_EXTRA_COLOR_V2),
    setter<awb_hdr_ccm_t, set_ccm>(HDRWB_CTRL_SET_FRAME_HDR_INPUT),
    setter<uint32_t, set_latest_hdr_ratio>(HDRWB_CTRL_SET_LATEST_HDR_RATIO),
    getter<uint32_t, get_method>(HDRWB_CTRL_GET_METHOD),
    getter<uint32_t, get_se_hdr_enable>(HDRWB_CTRL_GET_SE_HDR_EN),
    getter<awb_dbg_info_t, backup_for_gen1>(HDRWB_CTRL_BACKUP_DBG_INFO_V1),
    getter<awb2_dbg_info_desc_t, backup_for_gen2>(HDRWB_CTRL_BACKUP_DBG_INFO),
    getter<awb_gain_t, get_se_gain>(HDRWB_CTRL_GET_SE_GAIN),
    {HDRWB_CTRL_ALLOCATE_WORKING_BUF, hdrwb_allocate_working_buf},
    {HDRWB_CTRL_FREE_WORKING_BUF, free_working_buf},
};

void log_refusal(const hdrwb_handle_t& handle, const Control& control, ControlInput in, ControlOutput out)
{
    const bool is_backup = control.id == HDRWB_CTRL_BACKUP_DBG_INFO_V1 || control.id == HDRWB_CTRL_BACKUP_DBG_INFO;
    // When both records are bad, the input is the one reported. A backup control also logs the
    // least output size its rule takes; other outputs log just the size they came with.
    const bool bad_input = !control.in.accepts(in);
    if (bad_input || is_backup)
        AWB_LOG_ALWAYS(handle.log, "[%d]Ctrl(%d) - nullptr or size mismatch (%d, %d)\n", handle.sensor_index,
                       control.id, bad_input ? in.size : out.size, bad_input ? control.in.min : control.out.min);
    else
        AWB_LOG_ALWAYS(handle.log, "[%d]Ctrl(%d) - nullptr or size mismatch(%d)\n", handle.sensor_index, control.id,
                       out.size);
}

} // namespace

HdrwbStatus hdrwb_ctrl(hdrwb_handle_t* handle, uint32_t id, ControlInput in, ControlOutput out)
{
    if (!handle)
        return HdrwbStatus::kNoHandle;
    const auto* control =
        std::find_if(std::begin(kControls), std::end(kControls), [=](const Control& c) { return c.id == id; });
    // An unknown id counts as success and leaves the output untouched, so kOk alone does not prove
    // that a result was written.
    if (control == std::end(kControls))
        return HdrwbStatus::kOk;
    // Both records are checked before the handler runs, so a refused call changes nothing on the
    // handle.
    if (!control->in.accepts(in) || !control->out.accepts(out)) {
        log_refusal(*handle, *control, in, out);
        return HdrwbStatus::kBadRecord;
    }
    control->serve(*handle, in, out);
    return HdrwbStatus::kOk;
}

} // namespace awb
