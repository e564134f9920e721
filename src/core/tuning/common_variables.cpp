/*
 * Works out the values in `inst.common` that follow from tuning, calibration, statistics window
 * and sensor data, so that later code finds them ready. update_common_var does most of it and
 * reads the high light's pregain and the window configuration, so both must be current before the
 * call. The sensor and light-number refreshes only copy from the host's context.
 */
#include "core/tuning/common_variables.h"

#include "core/stat_config.h"
#include "runtime/chroma.h"

namespace awb {
namespace {

awb_pb_config_t derive_grid(const awb_inst_t& inst)
{
    const awb_stat_config_t& config = inst.window.config;
    const awb_pb_config_t grid = awb_pb_config_from_win(config.win_num_x, config.win_num_y);
    AWB_LOG(inst.log, "[%d][%s] StatWin(%d, %d), filterSize(%d, %d), PBNum(%d, %d)\n", inst.sensor_index,
            "update_common_var", config.win_num_x, config.win_num_y, grid.filter_x, grid.filter_y, grid.num_x,
            grid.num_y);
    return grid;
}

void derive_calibration_gains(awb_inst_t& inst)
{
    CommonVariables& common = inst.common;
    // Comes first, because OutputCal and the spatial points below are computed from it.
    common.StatCal = inst.tuning.d65gain.gain;
    common.OutputCal = awb_gain_mul(inst.calibration.pregain_h, common.StatCal);
    for (size_t i = 0; i < common.spatial_points.size(); ++i) {
        // Each spatial gain is taken relative to the D65 gain before it becomes a point in the
        // instance's rotated plane.
        const awb_gain_t relative = awb_gain_div_norm(inst.tuning.spatgain.gain[i], common.StatCal);
        common.spatial_points[i] = awb_gain_to_xy(relative, inst.rotation());
    }
}

/// With a threshold of 0 no scene would ever count as still.
void check_cache_thresholds(awb_inst_t& inst)
{
    // A reference, so the corrections below change the tuning itself and a repeated call finds
    // them already made.
    awb_misc_Param& misc = inst.tuning.misc;
    if (misc.cache_enable != 1)
        return;
    auto& [green, color, total] = misc.cache_thresholds;
    if (green == 0 || color == 0) {
        misc.cache_enable = 0;
        AWB_LOG_ALWAYS(inst.log, "[%d][%s] CDet Parameter error, force disable CDet - thr(%d, %d, %d)\n",
                       inst.sensor_index, "update_common_var", green, color, total);
    }
    // Keeps the total between the green threshold and green plus twice the color one. With green 3
    // and color 2 the range is 3 to 7, so a total of 10 becomes 7.
    total = static_cast<uint8_t>(awb_clamp(total, green, green + 2 * color));
}

} // namespace

void awb_refresh_sensor_info(awb_inst_t& inst)
{
    const awb_sensor_info_t& sensor = inst.host.sensor;
    inst.common.algo_rate = sensor.algo_rate;
    inst.common.non_bayer = sensor.non_bayer;
    inst.common.RcCnv = sensor.rc_cnv;
    // Only 0 and 1 pass; a value from 2 up falls back to 0, not to the nearest one allowed.
    if (inst.common.RcCnv >= 2) {
        inst.common.RcCnv = 0;
        AWB_LOG(inst.log, "[%d][%s] RcCnv assign to %d", inst.sensor_index, __func__, inst.common.RcCnv);
    }
}

void awb_refresh_calib_light_num(awb_inst_t& inst)
{
    inst.common.calib_light_num = inst.host.otp.CalibLightNum;
}

void update_common_var(awb_inst_t& inst)
{
    // The gains and the grid are set before the generation rebuilds its tables, so that it finds
    // the new values in the instance.
    derive_calibration_gains(inst);
    set_parent_grid(inst, derive_grid(inst));
    inst.generation->refresh_tables(inst);
    awb_update_asd_gain(inst);
    check_cache_thresholds(inst);
    // An estimate may change the speed, but a preset has none to give.
    inst.gains.speed = inst.tuning.convergency.speed;
    AWB_LOG(inst.log, "[%d][%s] Gain D65 %d %d %d  StatCal %d %d %d  OutputCal %d %d %d\n", inst.sensor_index, __func__,
            AWB_RGB(inst.tuning.d65gain.gain), AWB_RGB(inst.common.StatCal), AWB_RGB(inst.common.OutputCal));
}

void awb_update_asd_gain(awb_inst_t& inst)
{
    inst.common.asd_d65_gain = inst.tuning.d65gain.gain;
    inst.common.asd_cwf_gain = inst.tuning.calibrate.gain[AWB_LAMP_CWF];
    AWB_LOG(inst.log, "[%d] ASDAWBGain_D65 %d %d %d  ASDAWBGain_CWF %d %d %d\n", inst.sensor_index,
            AWB_RGB(inst.common.asd_d65_gain), AWB_RGB(inst.common.asd_cwf_gain));
}

int32_t awb_mul_div_round(int32_t a, int32_t b, int32_t c)
{
    // Below these limits a x b stays under 2^30 and fits 32 bits. For 1000 x 300 / 512 the first
    // form gives 300256 / 512 = 586. For 2000000 x 300 / 512 the second gives 3906 x 300 =
    // 1171800, where the exact result is 1171875: the rounding error is multiplied by b.
    const bool product_fits = a < (1 << 20) && b < (1 << 10);
    return product_fits ? div_trunc(a * b + (c >> 1), c) : div_trunc(a + (c >> 1), c) * b;
}

} // namespace awb
