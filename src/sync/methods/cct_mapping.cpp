/*
 * Turns the master's gain into a point, with X along the lights and Y for the tint, carries that
 * point over to the slave and turns it back into a gain. The master's PreGain1 and D65 gain are
 * divided out on the way in, and the slave's are multiplied in on the way out. X is placed between
 * two of the master's lights, and the same share of the way between the same two lights gives the
 * slave's X. Y is mapped by its share of the way from the locus to a reference line, then shifted
 * by a table of the slave. The core is only read.
 */
#include "sync/methods/cct_mapping.h"

#include <algorithm>

#include "runtime/chroma.h"
#include "sync/pair/arithmetic.h"

/// The first two values of every line.
#define PREFIX kSyncCoreTag, "SyncAwbCCTMethod"

namespace awb {
namespace {

using Locus = std::array<awb_xy_t, AWBSYNC_LIGHT_NUM>;
using ReferenceLine = std::array<awb_xy_t, AWBSYNC_Y_REF_NUM>;

/// Where the master's white point lies along the lights.
struct LocusPosition {
    int32_t x; ///< limited to the master's lights
    // Both indexes are the same at or beyond an end of the locus; otherwise they are neighbours.
    // They index the slave's lights and tables too.
    Bracket lights;
    int32_t x_low; ///< of those two on the master
    int32_t x_high;

    /// What is `low` at the one light and `high` at the other.
    int32_t between(int32_t low, int32_t high) const { return awb_interp_linear(x, x_low, x_high, low, high); }
};

awb_rotation_t rotation_of(const PreparedCamera& camera)
{
    return {camera.cal.rot_cos, camera.cal.rot_sin};
}

// The tuned offset of each light is added to that light alone. The order of the lights must be the
// same on both cameras, since an index found on the master's locus is used on the slave's.
Locus locus_of(const PreparedCamera& camera)
{
    Locus RotXY{};
    std::transform(camera.light_rel.begin(), camera.light_rel.end(), camera.cct.rot_xy_offset, RotXY.begin(),
                   [](awb_xy_t light, awb_xy_t offset) { return light + offset; });
    return RotXY;
}

void log_calibration(const awbsync_core_state_t& core, const PerRole<Locus>& loci)
{
    const Logger log = core.log(kLogGains);
    const awb_sync_pair_input_t& input = core.pair_input;
    const PreparedTuning& tuning = core.prepared;
    AWB_LOG(log, "[%s][%s] Master PreGain1 = (%d,%d,%d) \n", PREFIX, AWB_RGB(input.master.pregain1()));
    AWB_LOG(log, "[%s][%s] Slave  PreGain1 = (%d,%d,%d) \n", PREFIX, AWB_RGB(input.slave.pregain1()));
    AWB_LOG(log, "[%s][%s] Master D65Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(tuning.master.cal.d65_gain));
    AWB_LOG(log, "[%s][%s] Slave  D65Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(tuning.slave.cal.d65_gain));
    for (int i = 0; i < AWBSYNC_LIGHT_NUM; ++i) {
        AWB_LOG(log, "[%s][%s] MasterRotXY = (%d,%d), SlaveRotXY = (%d,%d) \n", PREFIX, loci.master[i].x,
                loci.master[i].y, loci.slave[i].x, loci.slave[i].y);
    }
    // These lines are printed and used as prepared: `rot_xy_offset` goes to the lights only.
    for (int i = 0; i < AWBSYNC_Y_REF_NUM; ++i) {
        for (const Role role : kRoles) {
            const awb_xy_t high = tuning[role].y_href_rel[i];
            const awb_xy_t low = tuning[role].y_lref_rel[i];
            AWB_LOG(log,
                    role == Role::kMaster ? "[%s][%s] Master Light[%d]: Y H-Ref (%d,%d) , Y L-Ref (%d,%d) \n"
                                          : "[%s][%s] Slave  Light[%d]: Y H-Ref (%d,%d) , Y L-Ref (%d,%d) \n",
                    PREFIX, i, high.x, high.y, low.x, low.y);
        }
    }
    // For the log only. The mapping starts from the `master_gain` that its caller hands in, not
    // from these two gains.
    const awb_standby_info_t& master = input.master.standby();
    AWB_LOG(log, "[%s][%s] Before Sync: Master freerun awb gain  %4d %4d %4d \n", PREFIX,
            AWB_RGB(master.free_run_gain));
    AWB_LOG(log, "[%s][%s] Before Sync: Master standby awb gain %4d %4d %4d \n", PREFIX, AWB_RGB(master.standby_gain));
}

/// `gain` as it is when a channel of `factor` is 0.
awb_gain_t divided(const awb_gain_t& gain, const awb_gain_t& factor)
{
    if (!has_all_channels(factor))
        return gain;
    // A gain equal to its factor comes out as 512, which is 1.0. A channel of 1024 over a factor
    // of 768 gives 1024 * 512 / 768 = 682.67, so 683.
    return per_channel(gain, factor, [](int32_t a, int32_t b) { return div_nearest(a * AWB_GAIN_UNIT, b); });
}

/// The white that `gain` neutralises, on the master's golden module and relative to D65.
awb_xy_t master_point(const awbsync_core_state_t& core, const awb_gain_t& gain)
{
    const Logger log = core.log(kLogDetails);
    const awb_gain_t& pregain = core.pair_input.master.pregain1();
    // A zero channel is reported but does not stop the mapping: `divided` then passes the gain on
    // without this correction. The D65 gain below is treated alike.
    if (!has_all_channels(pregain))
        AWB_LOG_ALWAYS(log, "[%s][%s] Error, Module PreGain1 = (%d,%d,%d) \n", PREFIX, AWB_RGB(pregain));
    const awb_gain_t golden = divided(gain, pregain);
    AWB_LOG(log, "[%s][%s] Master Golden Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(golden));

    const awb_gain_t& d65 = core.prepared.master.cal.d65_gain;
    if (!has_all_channels(d65))
        AWB_LOG_ALWAYS(log, "[%s][%s] Error, Master D65 Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(d65));
    const awb_gain_t algo = divided(golden, d65);
    AWB_LOG(log, "[%s][%s] Master AlgoGain = (%d,%d,%d) \n", PREFIX, AWB_RGB(algo));

    const awb_xy_t point = gainToRotXY(algo, rotation_of(core.prepared.master));
    AWB_LOG(log, "[%s][%s] Master (X,Y) = (%d,%d)\n", PREFIX, point.x, point.y);
    return point;
}

// Needs a locus whose X rises from the first light to the last. An X outside it is pulled to the
// nearest end light, so a white beyond the lights is mapped as if it lay at that light.
LocusPosition locate(int32_t x, const Locus& locus)
{
    const auto at_light = [&](int32_t i) { return LocusPosition{locus[i].x, {i, i}, locus[i].x, locus[i].x}; };
    if (x <= locus.front().x)
        return at_light(0);
    if (x >= locus.back().x)
        return at_light(AWBSYNC_LIGHT_NUM - 1);
    // The search needs no bound, as the last light is known to lie above `x`. It stops with
    // locus[hi - 1].x < x <= locus[hi].x, so the two X differ and can be interpolated between.
    // With lights at -300, -100 and 100, an `x` of -50 gives the lights 1 and 2.
    int32_t hi = 1;
    while (locus[hi].x < x)
        ++hi;
    return {x, {hi - 1, hi}, locus[hi - 1].x, locus[hi].x};
}

/// The point of each camera's locus that stands for the same light.
PerRole<awb_xy_t> points_on_loci(const Logger& log, const PerRole<Locus>& loci, const LocusPosition& at)
{
    const auto [lo, hi] = at.lights;
    const auto& [master, slave] = loci;
    // With the master's lights at X -100 and 100, an X of -50 is a quarter of the way. If the
    // slave has the same lights at -80 and 120, its X is -30. Both heights are taken at that same
    // quarter.
    const PerRole<awb_xy_t> points{{at.x, at.between(master[lo].y, master[hi].y)},
                                   {at.between(slave[lo].x, slave[hi].x), at.between(slave[lo].y, slave[hi].y)}};
    AWB_LOG(log, "[%s][%s] X Index H/L = [%d,%d]\n", PREFIX, lo, hi);
    AWB_LOG(log, "[%s][%s] Master    CCT Xr = %d in X[%d,%d] Idx[%d,%d]\n", PREFIX, at.x, at.x_low, at.x_high, lo, hi);
    AWB_LOG(log, "[%s][%s] Slave Mapping Xr = %d in X[%d,%d] Idx[%d,%d]\n", PREFIX, points.slave.x, slave[lo].x,
            slave[hi].x, lo, hi);
    AWB_LOG(log, "[%s][%s] Master RefYr = %d in Y[%d,%d] \n", PREFIX, points.master.y, master[lo].y, master[hi].y);
    AWB_LOG(log, "[%s][%s] Slave  RefYr = %d in Y[%d,%d] \n", PREFIX, points.slave.y, slave[lo].y, slave[hi].y);
    return points;
}

/// The height of each camera's lower or upper reference line. Both are read at the master's X: tunings rely on that.
PerRole<int32_t> reference_heights(const awbsync_core_state_t& core, int32_t x, bool lower)
{
    const auto line_of = [&](Role role) -> const ReferenceLine& {
        return lower ? core.prepared[role].y_lref_rel : core.prepared[role].y_href_rel;
    };
    const ReferenceLine& master = line_of(Role::kMaster);
    // The segment is chosen on the master's line and then used for the slave's line as well, so
    // point i must mean the same on both.
    const Bracket at = awb_bracket_sorted(x, std::array{master[0].x, master[1].x, master[2].x});

    PerRole<int32_t> heights{};
    for (const Role role : kRoles) {
        const awb_xy_t from = line_of(role)[at.lo];
        const awb_xy_t to = line_of(role)[at.hi];
        heights[role] = awb_interp_linear(x, from.x, to.x, from.y, to.y);
        AWB_LOG(core.log(kLogDetails),
                lower ? "[%s][%s] %s LUTYr = %d in LRefY[%d,%d] Idx[%d,%d]\n"
                      : "[%s][%s] %s LUTYr = %d in HRefY[%d,%d] Idx[%d,%d]\n",
                PREFIX, role == Role::kMaster ? "Master" : "Slave ", heights[role], from.y, to.y, at.lo, at.hi);
    }
    return heights;
}

/// A tint lies the same share of the way from the locus to a reference line on both cameras.
int32_t map_tint(const awbsync_core_state_t& core, int32_t y, const PerRole<awb_xy_t>& locus)
{
    // The side is decided on the master alone, and a tint exactly on the locus counts as above.
    // The slave then uses its own line of the same side.
    const bool below = y < locus.master.y;
    const PerRole<int32_t> line = reference_heights(core, locus.master.x, below);
    // With the master's locus at 10 and its upper line at 50, a tint of 30 is half of the way. On
    // a slave with 20 and 80 that becomes 50.
    const int32_t mapped = below ? awb_interp_linear(y, line.master, locus.master.y, line.slave, locus.slave.y)
                                 : awb_interp_linear(y, locus.master.y, line.master, locus.slave.y, line.slave);
    AWB_LOG(core.log(kLogDetails), "[%s][%s] Slave Inter-Yr   = %d \n", PREFIX, mapped);
    return mapped;
}

// Takes the tint after `map_tint`, because the tables belong to the slave and are read at the
// slave's Y, not at the master's.
int32_t shift_tint(const awbsync_core_state_t& core, int32_t y, const LocusPosition& at)
{
    constexpr int32_t kFirstY = -100;
    constexpr int32_t kYStep = 20;
    const auto& tables = core.prepared.slave.cct.y_offset_lut;
    // Entry 0 of a table stands for Y = -100 and each further one for 20 more, so Y = -60 belongs
    // to entry 2.
    const int32_t low = getLutValue(core, y, tables[at.lights.lo], kFirstY, kYStep);
    const int32_t high = getLutValue(core, y, tables[at.lights.hi], kFirstY, kYStep);
    // Blended by the master's place between the lights: halfway between shifts of 4 and 8 it is 6.
    // At an end light both tables are the same one.
    const int32_t shift = at.between(low, high);

    const Logger log = core.log(kLogDetails);
    AWB_LOG(log, "[%s][%s] Slave Y shift L/H = %d/%d \n", PREFIX, low, high);
    AWB_LOG(log, "[%s][%s] Slave FinalShiftYr = %d\n", PREFIX, shift);
    AWB_LOG(log, "[%s][%s] Slave Mapping Yr = %d\n", PREFIX, y + shift);
    return y + shift;
}

// Undoes for the slave what `master_point` did for the master, in reverse order: rotation first,
// then the D65 gain, then the module's PreGain1.
awb_gain_t slave_gain(const awbsync_core_state_t& core, awb_xy_t point)
{
    const Logger log = core.log(kLogDetails);
    const awb_gain_t algo = rotXYToGain(point, rotation_of(core.prepared.slave));
    AWB_LOG(log, "[%s][%s] Slave AlgoGain    = (%d,%d,%d) \n", PREFIX, AWB_RGB(algo));
    const awb_gain_t golden = awb_gain_mul(algo, core.prepared.slave.cal.d65_gain);
    AWB_LOG(log, "[%s][%s] Slave Golden Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(golden));
    const awb_gain_t gain = awb_gain_mul(golden, core.pair_input.slave.pregain1());
    // G is set to the unit whatever the products left in it, since callers are promised G = 512.
    return {gain.r, AWB_GAIN_UNIT, gain.b};
}

} // namespace

awb_xy_t gainToRotXY(const awb_gain_t& gain, awb_rotation_t rotation)
{
    // log10(2) in Q14: 0.30103 * 16384 = 4932. Dividing by it turns the logarithm into one of base
    // 2, with 256 steps for each doubling of the ratio.
    constexpr int32_t kLog10Of2 = 4932;
    const auto log_of = [&](int32_t channel) { return awb_log10_q14(awb_ratio_q9(gain.g, channel)) * 256 / kLog10Of2; };
    const int32_t red = log_of(gain.r);
    const int32_t blue = log_of(gain.b);
    // Before the rotation, X is log(G/B) - log(G/R), which rises as the red gain grows against the
    // blue one. Y is the sum of the two, which falls as both grow against green.
    return rotate_into_xy(blue - red, blue + red, rotation);
}

awb_gain_t rotXYToGain(awb_xy_t point, awb_rotation_t rotation)
{
    // The rotation is stored as whole numbers, so its length is rarely exactly 256. Dividing by
    // the squared length makes this a true inverse: 222 and 128 give a norm of 65668, and so 221
    // and 127 after truncation.
    const int32_t norm = awb_square(rotation.cos) + awb_square(rotation.sin);
    const int32_t cos = div_trunc(rotation.cos * 65536, norm);
    const int32_t sin = div_trunc(rotation.sin * 65536, norm);
    const auto [difference, sum] = rotate_into_xy(point.x, point.y, {cos, -sin});
    // `difference - sum` is minus twice the red logarithm and `-(difference + sum)` minus twice
    // the blue one. The sign turns because `gainToRotXY` takes green over the channel, while a
    // gain is the channel over green.
    return make_gain(awb_exp10_q14_scaled(difference - sum), AWB_GAIN_UNIT, awb_exp10_q14_scaled(-(difference + sum)));
}

awb_gain_t SyncAwbCCTMethod(const awbsync_core_state_t& core, const awb_gain_t& master_gain)
{
    AWB_LOG(core.log(), "[%s][%s] Enter Dx2AwbCoreGetMappingGain\n", PREFIX);
    AWB_LOG(core.switch_log(), "[%s][%s] DisplayCam is %d, Slave is %d\n", PREFIX, core.pair_input.master.sensor_index,
            core.pair_input.slave.sensor_index);
    const PerRole<Locus> loci{locus_of(core.prepared.master), locus_of(core.prepared.slave)};
    log_calibration(core, loci);

    const Logger log = core.log(kLogDetails);
    const awb_xy_t white = master_point(core, master_gain);
    // Only X is limited to the lights. The tint goes on as measured, and is compared with the
    // locus at the limited X.
    const LocusPosition at = locate(white.x, loci.master);
    const PerRole<awb_xy_t> on_locus = points_on_loci(log, loci, at);
    const int32_t y = shift_tint(core, map_tint(core, white.y, on_locus), at);
    // The slave's X comes from its locus alone; tint and table shift move only Y.
    const awb_gain_t gain = slave_gain(core, {on_locus.slave.x, y});

    AWB_LOG(log, "[%s][%s] Master Output Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(master_gain));
    AWB_LOG(log, "[%s][%s] Salve Output Gain = (%d,%d,%d) \n", PREFIX, AWB_RGB(gain));
    return gain;
}

} // namespace awb
