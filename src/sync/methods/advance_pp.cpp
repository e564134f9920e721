/*
 * Finds the slave's white balance gain from block averages of both cameras. SyncAwbAdvancePP sets
 * the level bands, takes the block grids from adaptor_hls_over_exp_compare, averages each camera's
 * valid blocks and lets match_averages derive a target and from it the gain. Without grids, enough
 * blocks or a valid target, the slave keeps the gain it came with. The gains of the previous frame
 * stay in core.advpp, where limit_change uses them to hold back changes that the master did not
 * make, so each frame depends on the one before.
 */
#include "sync/methods/advance_pp.h"

#include <algorithm>

#include "sync/methods/accumulation.h"
#include "sync/methods/color_target.h"
#include "sync/methods/dumps.h"
#include "sync/methods/over_exposure.h"
#include "sync/pair/arithmetic.h"

/// The first two values of most lines.
#define PREFIX kSyncCoreTag, "SyncAwbAdvancePP"

namespace awb {
namespace {

constexpr uint32_t kMinValidBlocks = 100;

enum HdrThresholdMode : uint8_t { kByRatioAndMidtone = 1, kByRatio = 2 };

void log_gains(const awbsync_core_state_t& core)
{
    const Logger log = core.log(kLogGains);
    const awb_sync_pair_input_t& input = core.pair_input;
    const awb_standby_info_t& main = input.master.standby();
    const awb_standby_info_t& sub = input.slave.standby();
    AWB_LOG(log, "[%s][%s] Before Sync: Main normal awb gain  %4d %4d %4d \n", PREFIX, AWB_RGB(main.free_run_gain));
    AWB_LOG(log, "[%s][%s] Before Sync: Sub  normal awb gain  %4d %4d %4d \n", PREFIX, AWB_RGB(sub.free_run_gain));
    if (input.standby_mode == 1 && input.feature_type == 2) {
        AWB_LOG(log, "[%s][%s] Before Sync: Main standby awb gain %4d %4d %4d \n", PREFIX, AWB_RGB(main.standby_gain));
        AWB_LOG(log, "[%s][%s] Before Sync: Sub  standby awb gain %4d %4d %4d \n", PREFIX, AWB_RGB(sub.standby_gain));
    }
    AWB_LOG(log, "[%s][%s] Main cam Pregain1 R:%d G:%d B:%d  ;Sub cam Pregain1 R:%d G:%d B:%d \n", PREFIX,
            AWB_RGB(input.master.pregain1()), AWB_RGB(input.slave.pregain1()));
    AWB_LOG(log, "[%s][%s] Main cam Pregain2 R:%d G:%d B:%d ;Sub cam Pregain2 R:%d G:%d B:%d \n", PREFIX,
            AWB_RGB(main.output_gain), AWB_RGB(sub.output_gain));
}

void log_sync_areas(const Logger& log, const awb_sync_fov_map_t& map)
{
    const auto& [main, sub] = map;
    AWB_LOG(log, "[%s][%s] Main sync area LU(%d,%d) RD(%d,%d) \n", PREFIX, main.left_upper.x, main.left_upper.y,
            main.right_lower.x, main.right_lower.y);
    AWB_LOG(log, "[%s][%s] Sub  sync area LU(%d,%d) RD(%d,%d) \n", PREFIX, sub.left_upper.x, sub.left_upper.y,
            sub.right_lower.x, sub.right_lower.y);
}

/// The thresholds are tuned on the picture. The statistics of an HDR frame are on another scale.
LevelBand valid_band(const awbsync_core_state_t& core, Role role)
{
    const PairCamera& camera = core.pair_input[role];
    const uint8_t mode = core.prepared.slave.bg.hdr_thr_mode;
    const uint32_t low = core.prepared.aao_param.Y_threshold_low;
    const uint32_t high = core.prepared.aao_param.Y_threshold_high;
    const uint64_t ratio = camera.hdr_ratio;
    const char* name = role == Role::kMaster ? "Main" : "Sub";

    if (mode == kByRatioAndMidtone && camera.hdr_ratio >= 1 && camera.midtone_gain >= 1) {
        // A ratio of 100 and a midtone gain of 1024 stand for 1.0, and factor carries 20
        // fractional bits. With 400 and 2048 it is 2097152, or 2.0, so a level of 100 becomes 200.
        // The products are taken in 64 bits because factor alone can fill most of 32.
        const uint64_t factor = (div_trunc(1 << 30, camera.midtone_gain) * ratio + 50) / 100;
        const auto scaled = [=](uint32_t level) { return static_cast<uint32_t>((factor * level + (1 << 19)) >> 20); };
        AWB_LOG(core.log(),
                "[%s] %s Ch: inverse AAOSync Y_threshold by * hdr_ratio(%d) / midtone_gain(%d) => Low(%d), High(%d)\n",
                kSyncCoreTag, name, camera.hdr_ratio, camera.midtone_gain, scaled(low), scaled(high));
        return {scaled(low), scaled(high)};
    }
    if (mode == kByRatio && camera.hdr_ratio >= 1) {
        // A ratio of 250 turns a level of 40 into (10000 + 50) / 100 = 100.
        const auto scaled = [=](uint32_t level) { return static_cast<uint32_t>((ratio * level + 50) / 100); };
        AWB_LOG(core.log(), "[%s] %s Ch: inverse AAOSync Y_threshold by * hdr_ratio(%d) => Low(%d), High(%d)\n",
                kSyncCoreTag, name, camera.hdr_ratio, scaled(low), scaled(high));
        return {scaled(low), scaled(high)};
    }
    // Also reached when a mode asks for scaling but the ratio, or in the first mode the midtone
    // gain, is 0.
    return {low, high};
}

/// The statistics are taken behind the pregain, which the gains to be found include.
BlockTotals average_without_pregain(const BlockTotals& sums, const awb_gain_t& pregain)
{
    // A small sum takes the gain unit before the division, which would otherwise cut off most of its value.
    constexpr uint32_t kSmallSum = 1024;
    // Green decides for all three channels. With a pregain of 600, a sum of 1000 gives 1000 * 512
    // / 600 = 853, where dividing first would leave 1 * 512 = 512. Large sums are divided first,
    // since from 8388608 on the product with 512 no longer fits the 32 bits of raw.
    const bool small = sums.g < kSmallSum;
    const auto average = [&](uint32_t sum, uint32_t factor) {
        const uint32_t raw = small ? div_trunc(sum * AWB_GAIN_UNIT, factor) : div_trunc(sum, factor) * AWB_GAIN_UNIT;
        return div_trunc(raw + sums.count / 2, sums.count);
    };
    return {average(sums.r, pregain.r), average(sums.g, pregain.g), average(sums.b, pregain.b), sums.count};
}

void average_sync_areas(awbsync_core_state_t& core, const PerRole<BlockGrid>& grids, const PerRole<LevelBand>& bands)
{
    awbsync_advpp_work_t& work = core.advpp;
    const bool equal_weights = core.prepared.slave.bg.aao_value_mode == 1;
    for (const Role role : kRoles) {
        const BlockTotals sums = adaptor_hls_sync_area_acc(grids[role], work.hits(role), bands[role], equal_weights);
        dump_block_averages(core, role, grids[role], work.hits(role));
        // Despite its name, stat_sum holds averages from here on, with the number of blocks beside
        // them.
        work.stat_sum[role] = average_without_pregain(sums, core.pair_input[role].pregain1());
    }

    for (const Role role : kRoles) {
        const BlockTotals& average = work.stat_sum[role];
        // The log shows the averages without their lowest four bits, so 4096 appears as 256.
        AWB_LOG(core.log(kLogAverages),
                role == Role::kMaster ? "[%s][%s] Main Cam (Ravg,Gavg,Bavg)=(%d,%d,%d),valid block count: %d \n"
                                      : "[%s][%s] Sub Cam  (Ravg,Gavg,Bavg)=(%d,%d,%d),valid block count: %d \n",
                PREFIX, average.r >> 4, average.g >> 4, average.b >> 4, average.count);
    }
    AWB_LOG(core.log(), "[%s][%s] Ch:%d is Sync Master \n", PREFIX, core.pair_input.master.sensor_index);
}

bool sees_enough(const BlockTotals& average, LevelBand band)
{
    // Too few blocks, or a channel below the camera's own scaled lower threshold, make an average
    // unfit to match by.
    return average.count >= kMinValidBlocks && std::min({average.r, average.g, average.b}) >= band.y_low;
}

awb_gain_t gain_for_target(const awbsync_core_state_t& core, const Rgb& target)
{
    const BlockTotals& average = core.advpp.stat_sum.slave;
    AWB_LOG(core.log(), "[%s][%s] Slave WB Target (R,G,B) = (%d,%d,%d) \n", PREFIX, target.r >> 4, target.g >> 4,
            target.b >> 4);
    // A target of 4096 over an average of 2048 gives 1024, which is a gain of 2.0.
    const awb_gain_t gain = per_channel(make_gain(AWB_RGB(target)), {AWB_RGB(average)},
                                        [](int32_t to, int32_t from) { return div_nearest(to * AWB_GAIN_UNIT, from); });
    AWB_LOG(core.log(), "[%s][%s] Slave WB Gain before reformat (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(gain));
    const awb_gain_t normalised = smallest_to_unity(gain);
    AWB_LOG(core.log(), "[%s][%s] Slave WB Gain after reformat (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(normalised));
    return normalised;
}

int32_t distance(int32_t a, int32_t b)
{
    return a < b ? b - a : a - b;
}

/// The size of each channel's change, with 512 = all of what it was.
awb_gain_t relative_change(const awb_gain_t& from, const awb_gain_t& to)
{
    // A move from 1024 to 1280 gives 256 * 512 / 1024 = 128, a quarter. The direction is lost, so
    // limit_change compares the gains again to find it.
    return per_channel(from, to, [](int32_t a, int32_t b) { return div_trunc(distance(a, b) * AWB_GAIN_UNIT, a); });
}

/// The slave changes as much as the master did, and by a tuned share of what it wants beyond that. Otherwise whatever
/// moves through the scene would make it flicker beside a steady master.
awb_gain_t limit_change(const awbsync_core_state_t& core, const awb_gain_t& master_gain, const awb_gain_t& wanted)
{
    const awb_gain_t& previous = core.advpp.prev_result_gain;
    const uint32_t share = core.prepared.aao_param.PP_method_enhance_change;
    // Both previous gains are still those of the last frame here, since SyncAwbAdvancePP replaces
    // them only at its end.
    const awb_gain_t master_change = relative_change(core.advpp.prev_master_gain, master_gain);
    const awb_gain_t slave_change = relative_change(previous, wanted);
    const awb_gain_t excess = per_channel(master_change, slave_change, distance);
    // A share of 512 allows the whole excess, and 0 none of it.
    const awb_gain_t allowed = per_channel(excess, [=](uint32_t channel) { return channel * share >> 9; });

    AWB_LOG(core.log(), "[%s][%s] Gain change diff delta (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(excess));
    AWB_LOG(core.log(), "[%s][%s] Enhance change gain %d Apply enhance gain(R,G,B) = (%d,%d,%d) \n", PREFIX, share,
            AWB_RGB(allowed));
    const Logger log = core.log(kLogDetails);
    AWB_LOG(log, "[%s][%s] Pre Final result gain (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(previous));
    AWB_LOG(log, "[%s][%s] Ori result gain (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(wanted));
    AWB_LOG(log, "[%s][%s] Pre WB gain diff main (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(master_change));
    AWB_LOG(log, "[%s][%s] Pre WB gain diff sub (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(slave_change));

    const auto limited = [&](uint32_t awb_gain_t::*channel) {
        const auto value = [=](const awb_gain_t& gain) { return static_cast<int32_t>(gain.*channel); };
        // Judged for each channel: a slave that wants to change no more than the master did gets
        // its wanted gain in full.
        if (value(master_change) >= value(slave_change))
            return wanted.*channel;
        // Say the master changed by 51 and the slave, at 1024, wants 1280, a change of 128. The
        // excess is 77, a share of 256 allows 38, and the step is (38 + 51) * 1024 / 512 = 178, so
        // the slave gets 1202. With a share of up to 512 the step cannot pass the wanted gain.
        const uint32_t step = (allowed.*channel + master_change.*channel) * previous.*channel >> 9;
        return value(previous) >= value(wanted) ? previous.*channel - step : previous.*channel + step;
    };
    return {limited(&awb_gain_t::r), limited(&awb_gain_t::g), limited(&awb_gain_t::b)};
}

awbsync_method_result_t match_averages(awbsync_core_state_t& core, const PerRole<LevelBand>& bands,
                                       const PerRole<awb_gain_t>& before)
{
    awbsync_advpp_work_t& work = core.advpp;
    work.master_ccm = std::to_array(core.pair_input.master.block.ccm);
    work.free_run = !sees_enough(work.stat_sum.master, bands.master) || !sees_enough(work.stat_sum.slave, bands.slave);
    if (work.free_run) {
        AWB_LOG(core.log(), "[%s][%s] Enter free run because RGB value too low \n", PREFIX);
        // advpp_init is left as it was. If matching had already begun, the next matched frame is
        // therefore limited against the last gain in use instead of jumping to its target.
        return {before.slave};
    }

    const Rgb target = slave_target(core, before.master);
    // A channel below 1 would not lead to a usable gain.
    if (std::min({AWB_RGB(target)}) < 1) {
        AWB_LOG_ALWAYS(core.printers, "[%s][%s] Slave AAO target is invalid! \n", PREFIX);
        AWB_LOG(core.log(), "[%s][%s] SyncAWB slave free run! \n", PREFIX);
        return {before.slave, true};
    }

    awb_gain_t gain = gain_for_target(core, target);
    // The first matched frame after SyncAwbInit has no history to be limited by, so it takes the
    // wanted gain at once.
    if (work.advpp_init)
        gain = limit_change(core, before.master, gain);
    else
        AWB_LOG(core.log(), "[%s][%s] Reset init flag \n", PREFIX);
    work.advpp_init = true;
    AWB_LOG(core.log(), "[%s][%s] AdvPP result gain (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(gain));
    return {gain};
}

} // namespace

awbsync_method_result_t SyncAwbAdvancePP(awbsync_core_state_t& core, const awb_sync_fov_map_t& fov_map,
                                         const PerRole<awb_gain_t>& before)
{
    log_gains(core);
    // Cleared so that a frame without grids does not leave the averages of an earlier one behind.
    core.advpp.stat_sum = {};
    const PerRole<LevelBand> bands{valid_band(core, Role::kMaster), valid_band(core, Role::kSlave)};
    log_sync_areas(core.log(kLogAreas), fov_map);

    const Logger log = core.log();
    awbsync_method_result_t result{before.slave};
    if (const auto grids = adaptor_hls_over_exp_compare(core, fov_map)) {
        dump_over_exposure(core);
        average_sync_areas(core, *grids, bands);
        result = match_averages(core, bands, before);
        AWB_LOG(log, "[%s][%s] Final AdvPP Master Gain  (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(before.master));
        AWB_LOG(log, "[%s][%s] Final AdvPP Slave  Gain  (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(result.gain));
    } else {
        AWB_LOG(log, "[%s][%s] Early Exit AdvPP Master Gain  (R,G,B) = (%d,%d,%d) \n", PREFIX, AWB_RGB(before.master));
        AWB_LOG(log, "[%s][%s] Early Exit AdvPP AdvPP Slave  Gain  (R,G,B) = (%d,%d,%d) \n", PREFIX,
                AWB_RGB(result.gain));
    }
    // Stored with or without grids, so that the next frame is compared with this one. It must come
    // after match_averages, which still needs the old values.
    core.advpp.prev_master_gain = before.master;
    core.advpp.prev_result_gain = result.gain;
    return result;
}

} // namespace awb
