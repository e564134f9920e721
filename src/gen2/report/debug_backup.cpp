/*
 * Gathers the debug data of a frame into inst.debug in two forms: records from the modules, packed
 * into one buffer, and a table of the parent blocks. awb2_backup_dbg_info() first has the modules
 * fill gen2.debug_fields, then packs those fields, then writes the blocks with the weights that
 * the statistics processor left in its debug area. awb2_backup_dbg_frm_info() works apart from
 * that: it refreshes the scheduler record kept in gen2, and the frame record copies whatever that
 * holds at the time.
 */
#include "gen2/report/debug_backup.h"

#include <algorithm>
#include <array>

#include "core/frame/debug_header.h"
#include "gen2/blackboard/property_backup.h"
#include "gen2/state.h"
#include "gen2/submodules/framework.h"
#include "hdrwb/hdrwb.h"
#include "runtime/groundkit/version.h"

namespace awb {
namespace {

constexpr size_t kChannels = 3;

/// What the packed parent blocks leave out of a full-bit sum: the four bits above its low 16.
constexpr int kHighBitsShift = 16;
constexpr uint32_t kNibble = 0xF;
constexpr size_t kBitsPerNibble = 4;

awb2_dbg_frame_t frame_record(const awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    const auto [r, g, b] = inst.parent_blocks.frame.color;
    awb2_dbg_frame_t record{.pre_gain = {config.pre_gain_r, config.pre_gain_g, config.pre_gain_b},
                            .post_gain = {config.post_gain_r, config.post_gain_g, config.post_gain_b},
                            .err_thr = config.err_thr,
                            .err_shift_bit = config.err_shift_bit,
                            .rotation = config.rotation,
                            .linearaao = inst.tuning.linearaao,
                            .d65_gain = inst.tuning.d65gain.gain,
                            .frame_sum = {static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b)},
                            .utility_revision = GroundKit_GetModuleVersion(),
                            .database_date = database_date(inst),
                            .scheduler = inst.modules.gen2->scheduler_record};
    std::copy_n(config.low_threshold, kChannels, record.low_threshold);
    std::copy_n(config.high_threshold, kChannels, record.high_threshold);
    std::copy_n(inst.tuning.calibrate.xy, AWB_LIGHT_NUM, record.calibration_xy);
    return record;
}

/// Full-bit sums exceed the 16 bits of the packed parent blocks, so four more bits of each go into a field, two blocks
/// to a byte.
void backup_high_bits(const awb_inst_t& inst, awb2_dbg_info_desc_t& fields)
{
    // Comes before the check, so that nothing of an earlier frame stays in the three fields when
    // full-bit sums are off.
    fields.clear(kDbgPbHighBits, kChannels);
    if (inst.tuning.misc.fullbit_en == 0)
        return;
    size_t field = 0;
    for (const auto channel : {&awb_pb_stat_t::R, &awb_pb_stat_t::G, &awb_pb_stat_t::B}) {
        // Starts from 0 for each channel because the loop only ORs bits in. The places of blocks
        // beyond the grid stay 0.
        std::array<uint8_t, AWB_DBG_PB_NUM / 2> nibbles{};
        size_t index = 0;
        for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
            // A sum of 0x2ABCD gives 2 here, and pack_parent_block() keeps the 0xABCD. Bits from
            // 20 upwards are dropped.
            const uint32_t high_bits = inst.parent_blocks.grid[y][x].*channel >> kHighBitsShift & kNibble;
            // Even blocks take the low half of a byte and odd ones the high half: 2 for block 0
            // and 5 for block 1 give 0x52.
            nibbles[index / 2] |= high_bits << (index % 2 * kBitsPerNibble);
            ++index;
        });
        // The order of the channel list decides the field: red first, then green, then blue.
        fields.put(nth_field(kDbgPbHighBits, field++), nibbles);
    }
}

void fill_fields(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    // The modules share this one table, so they must all have written to it before pack_fields()
    // reads the entries.
    awb2_dbg_info_desc_t& fields = gen2.debug_fields;
    fields.mark_full(kDbgPrefSummary);
    fields.mark_full(kDbgHdrSummary, 1 + AWB_LIGHT_NUM);
    fields.put(kDbgFrame, frame_record(inst));
    backup_properties(gen2.common.props, gen2.detectors, fields);
    awb2_statpx_backup_dbg_info(gen2.statpx, fields);
    awb2_ig_backup_dbg_info(gen2.integrator, gen2.fused.weight, fields);
    backup_high_bits(inst, fields);
    gain_px_backup_dbg_info(gen2.gainpx, inst.rotation(), fields);
    nrp_ctrl(gen2.nrp, NRP_CTRL_GET_DBG_INFO, {}, output_of(fields));
    prefpx_ctrl(gen2.prefpx, PREFPX_CTRL_GET_DBG_INFO, {}, output_of(fields));
    awb2_subm_backup_dbg_info(inst);
    hdrwb_ctrl(inst.modules.hdrwb.get(), HDRWB_CTRL_BACKUP_DBG_INFO, {}, output_of(fields));
    prefpx_ctrl(gen2.hdr_prefpx, PREFPX_CTRL_GET_HDR_DBG_INFO, {}, output_of(fields));
}

/// Returns the bytes of the records.
uint32_t pack_fields(awb2_dbg_info_desc_t& fields, awb2_dbg_body_t& body)
{
    body.format = 1;
    // A byte view of body.records, so the packing happens in place. The returned size covers
    // neither the format nor the zeros behind the records.
    const std::span<std::byte> records = std::as_writable_bytes(std::span(body.records));
    const uint32_t size = dbg_info_pack(fields.entries, records, 0);
    // The records have no terminator, so those of an earlier frame must not follow them.
    std::fill(records.begin() + size, records.end(), std::byte{0});
    return size;
}

/// The low 16 bits of each sum, and a word with the block count in bits 0-4, the light in 5-8 and the weight in 9-15.
awb2_dbg_pb_t pack_parent_block(const awb_pb_stat_t& block, uint8_t weight)
{
    constexpr int32_t kMaxCount = 31;
    constexpr uint32_t kMaxLight = 15;
    constexpr uint32_t kWeightMask = 0x7F;
    constexpr int kLightShift = 5;
    constexpr int kWeightShift = 9;
    // Count and light saturate, since larger values would spill into the bits of the next part,
    // and so would a negative count. The weight is only masked: 128 would turn into 0, which the
    // statistics processor prevents by its cap at 127. A count of 16, a light of 3 and a weight of
    // 40 give 16 + 96 + 20480 = 20592.
    const uint32_t info = std::clamp(block.count, 0, kMaxCount) | std::min(block.light, kMaxLight) << kLightShift |
                          (weight & kWeightMask) << kWeightShift;
    const auto [r, g, b, packed_info] = words16(block.R, block.G, block.B, info);
    return {r, g, b, packed_info};
}

void write_parent_blocks(awb_inst_t& inst)
{
    const StatPxDebugArea& statpx = get_statpx_dbg_info(inst.modules.gen2->statpx);
    // Emptied first, so that entries past the end of the grid carry nothing over from an earlier
    // frame.
    awb2_dbg_blocks_t& blocks = inst.debug.data.gen2 = {};
    size_t index = 0;
    for_each_parent_block(inst.window.grid(), [&](int32_t x, int32_t y) {
        // The running index must agree with the packed index of the cell, under which the weight
        // was stored.
        blocks.parent_blocks[index] = pack_parent_block(inst.parent_blocks.grid[y][x], statpx.weights[index]);
        ++index;
    });
    const LightAreaOutline& outline = statpx.outline;
    // The inner copy runs first and returns where it stopped, so the key counts follow the light
    // values: light 0, light 1, count 0, count 1.
    std::copy(outline.key_counts.begin(), outline.key_counts.end(),
              std::copy(outline.light_values.begin(), outline.light_values.end(), blocks.light_area_info));
}

uint16_t to_16_bits(int64_t count)
{
    // A plain cast would wrap: 70000 would read 4464 and -1 would read 65535. Here they become
    // 65535 and 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(count, 0, UINT16_MAX));
}

awb2_dbg_detector_t detector_record(const Detector& detector, bool hit, uint32_t detect, int32_t entries)
{
    const SceneChange& detected = detector.detected_change;
    const SceneChange& valid = detector.change;
    return {{to_16_bits(detected.green), to_16_bits(detected.red), to_16_bits(detected.blue)},
            {to_16_bits(valid.green), to_16_bits(valid.red), to_16_bits(valid.blue)},
            hit,
            to_16_bits(detect),
            to_16_bits(entries),
            to_16_bits(detector.startup_frames)};
}

} // namespace

void awb2_backup_dbg_info(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    awb_dbg_info_t& info = inst.debug.info;
    write_debug_header(inst);
    // Set after write_debug_header(), so these two values stand whatever that call puts in the
    // header.
    info.header.estimate_gain = gen2.nrp.result.output_gain;
    info.header.temporal_gain = gen2.relative_temporal_gain;
    fill_fields(inst);
    const uint32_t size = pack_fields(gen2.debug_fields, info.gen2);
    AWB_LOG(inst.log, "[%s] EXIFDataSz:%d", __func__, size);
    write_debug_grid(inst);
    write_parent_blocks(inst);
}

void awb2_backup_dbg_frm_info(awb_inst_t& inst)
{
    const SchedulerState& scheduler = inst.scheduler;
    const CacheDetector& cache = scheduler.cache;
    const LatencyDetector& latency = scheduler.latency;
    awb2_dbg_scheduler_t& record = inst.modules.gen2->scheduler_record;
    record.normal_cycle = to_16_bits(scheduler.normal_cycle);
    record.cache_cycle = to_16_bits(cache.cycle);
    record.limited_cycle = to_16_bits(latency.limited_cycle);
    record.current_cycle = to_16_bits(scheduler.cycle);
    record.core_state_monitor = scheduler.stages_run;
    // The cache detector passes 0 in place of a detection count. A detector that is off leaves its
    // part of the record untouched.
    if (cache.enable)
        record.cache = detector_record(cache, cache.hit, 0, cache.hit_frames);
    if (latency.enable)
        record.latency = detector_record(latency, latency.hit, latency.detections, scheduler.quickshot_entry_cnt);
    log_detectors(inst, __func__);
}

} // namespace awb
