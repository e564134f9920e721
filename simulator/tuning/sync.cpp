/*
 * Fills the multi-camera sync group of a tuning from one sensor's calibration. tune_sync builds
 * that calibration, derives two records from it and sets the remaining records to constants; it
 * writes nothing but tuning.sync, so it can be laid over a tuning that already exists.
 * sample_sync_tuning does just that with a fresh sample tuning.
 */
#include "simulator/tuning/sync.h"

namespace sim {
namespace {

using enum Light;

awbsync_awbcaldata_Param calibration_record(const Calibration& calibration)
{
    // This order is the order of the entries in light_xy, and the loop below reads
    // AWBSYNC_LIGHT_NUM of them, so a light added there needs its place in this list.
    constexpr Light kCalibrated[] = {kHorizon, kTungsten, kTriBand, kCoolWhite, kD50, kD65};
    awbsync_awbcaldata_Param record{
        .d65_gain = calibration.gain(kD65), .rot_cos = calibration.rotation.cos, .rot_sin = calibration.rotation.sin};
    for (int i = 0; i < AWBSYNC_LIGHT_NUM; ++i)
        record.light_xy[i] = calibration.point(kCalibrated[i]);
    return record;
}

/// With its lines equally far from the locus on every camera, a tint carries over as it is.
awbsync_cctsync_Param mapping_record(const Calibration& calibration)
{
    constexpr Light kReferences[AWBSYNC_Y_REF_NUM] = {kHorizon, kTriBand, kD65};
    constexpr int kLargestTint = 150;
    awbsync_cctsync_Param record{.light_xy_ext = calibration.point(kShade)};
    for (int i = 0; i < AWBSYNC_Y_REF_NUM; ++i) {
        const auto [x, y] = calibration.point(kReferences[i]);
        // The two lines lie 150 above and 150 below the reference point: one at y = -400 gets -250
        // as y_href and -550 as y_lref.
        record.y_href[i] = {x, y + kLargestTint};
        record.y_lref[i] = {x, y - kLargestTint};
    }
    return record;
}

} // namespace

void tune_sync(Tuning& tuning, awbsync_method method, const Sensor& sensor)
{
    const Calibration calibration(sensor);
    config::awbsync_groupnormal_Param& group = tuning.sync;
    group.syncmethod.SyncMethod = method;
    group.awbcaldata = calibration_record(calibration);
    group.cctsync = mapping_record(calibration);
    group.fov = {.FixMapLocation = AWBSYNC_MAP_FIXED, .fov_ratio = 32};

    // None of these has an "off": at 0 every block is over-exposed, the result stands still, or it is 0.
    group.aaosync = {
        .Y_threshold_low = 1, .Y_threshold_high = 255, .over_exp_ratio = 50, .PP_method_enhance_change = AWB_GAIN_UNIT};
    fill(group.blendratio.blend_ratio, 100);
    fill(group.prefgain.pref_gain, awb_gain_t{AWB_GAIN_UNIT, AWB_GAIN_UNIT, AWB_GAIN_UNIT});

    group.standbysync = {
        .SyncOpt = AWBSYNC_OPTION_TEMPORAL, .i4radius = 100, .i4SmoothSpeed = 20, .smooth_stop_ratio = 2};
}

Tuning sample_sync_tuning(awbsync_method method, const Sensor& sensor)
{
    Tuning tuning = sample_tuning(sensor);
    tune_sync(tuning, method, sensor);
    return tuning;
}

} // namespace sim
