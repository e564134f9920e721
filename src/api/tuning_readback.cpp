/*
 * Answers a host's question about one part of the tuning by copying that part into the host's
 * buffer. The index picks the record; some come straight from the tuning, while others are first
 * assembled, shortened or computed from the current ISO and HDR exposure. `write_checked` then
 * compares the buffer's size with the record and writes only on a match, so a refused request
 * leaves the output alone. The instance is only read, and adjusted values live in copies.
 */
#include "api/tuning_readback.h"

#include <algorithm>
#include <array>
#include <span>

#include "chroma_eq/queries.h"
#include "core/tuning/leading_part.h"
#include "gen1/state.h"
#include "runtime/interpolate.h"

namespace awb {
namespace {

/// The value of one of the table's curves at the current ISO, or `fixed` while the table does not apply.
int32_t at_current_iso(const awb_inst_t& inst, std::span<const int32_t, AWB_HW_ISO_POINT_NUM> curve, int32_t fixed)
{
    const awb_hwparamtbl_Param& table = inst.tuning.hwparamtbl;
    // The curve counts only with an enabled table and a positive ISO; otherwise the caller's fixed
    // value stands.
    if (!table.enable || inst.host.iso <= 0)
        return fixed;
    // The count comes from the tuning data, so it is capped at the array length to keep both spans
    // inside their arrays. Using one count for both also keeps points and values paired.
    const size_t count = std::min<size_t>(table.count, AWB_HW_ISO_POINT_NUM);
    return awb_interp_curve(inst.host.iso, std::span(table.iso).first(count), curve.first(count));
}

// Multiplies a level by the HDR ratio and the digital gain, rounds to nearest and caps the result
// at 16777215. A ratio of 400 with a gain of 4096 turns 2000 into 8000.
int32_t scaled_by_hdr_exposure(const awb_inst_t& inst, int32_t level)
{
    constexpr int64_t kUnity = 100 * 4096; // the HDR ratio is in percent, and the digital gain in 1/4096
    constexpr int64_t kMaxLevel = (1 << 24) - 1;

    const awb_hdr_exposure_t& exposure = inst.host.latest_exposure;
    // A zero ratio or gain would wipe the level out, so it is taken as no exposure data and the
    // level passes unchanged.
    if (!inst.tuning.hwparam.hdr_scaling || exposure.hdr_ratio == 0 || exposure.digital_gain == 0)
        return level;
    // The first factor is widened so that the whole product is 64 bits wide: 400 * 4096 * 2000 is
    // 3276800000, too much for 32 signed bits. Half of `kUnity` is added before the division for
    // the rounding.
    const int64_t scaled = (int64_t{exposure.hdr_ratio} * exposure.digital_gain * level + kUnity / 2) / kUnity;
    return static_cast<int32_t>(std::min(scaled, kMaxLevel));
}

awb_hwconfig_Param current_hwconfig(const awb_inst_t& inst)
{
    const awb_hwparamtbl_Param& table = inst.tuning.hwparamtbl;
    // A copy, since the loop overwrites thresholds that serve as the fixed values for the same
    // call.
    awb_hwconfig_Param config = inst.tuning.hwconfig;
    for (int channel = 0; channel < AWB_HW_CHANNEL_NUM; ++channel) {
        int32_t& low = config.low_threshold[channel];
        int32_t& high = config.high_threshold[channel];
        low = at_current_iso(inst, table.low_threshold[channel], low);
        // Only the high threshold follows the HDR exposure, and it does so after the ISO curve has
        // been applied.
        high = scaled_by_hdr_exposure(inst, at_current_iso(inst, table.high_threshold[channel], high));
    }
    return config;
}

awb_hwparam_Param current_hwparam(const awb_inst_t& inst)
{
    awb_hwparam_Param param = inst.tuning.hwparam;
    param.value = at_current_iso(inst, inst.tuning.hwparamtbl.value, param.value);
    return param;
}

// Splits the packed model number into its four bytes and multiplies the second by 100: 0x01020304
// becomes 1, 200, 3, 4.
awb_assist_version_t assist_version(uint32_t enable, uint32_t header, uint32_t model)
{
    return {enable, header, {model >> 24, (model >> 16 & 0xFF) * 100, model >> 8 & 0xFF, model & 0xFF}};
}

/// The part of a record that NVRAM holds too.
template <typename Shortened, typename Record>
Shortened shortened(const Record& record)
{
    Shortened part{};
    copy_leading_part(part, record);
    return part;
}

awb_feature_tuning_t feature_tuning(const Tuning& tuning)
{
    // The initialisers are positional, so their order has to follow the fields of
    // `awb_feature_tuning_t`.
    return {tuning.sunset,       tuning.subwinf, tuning.subwincwf, shortened<awb_nvram_extracolor_t>(tuning.extracolor),
            tuning.excludecolor, tuning.sky};
}

PerExtraColor<awb_extra_color_summary_t> extra_color_summaries(const awb_inst_t& inst)
{
    PerExtraColor<awb_extra_color_summary_t> summaries{};
    // The extra colours live in the first generation's module. Without it the summaries stay
    // zeroed, and the request still succeeds.
    if (inst.modules.gen1) {
        const auto& entries = inst.modules.gen1->extra_colors.table.entries;
        std::transform(entries.begin(), entries.end(), summaries.begin(), summary_of);
    }
    return summaries;
}

std::array<int32_t, 3> database_rotation(const awb_inst_t& inst)
{
    // Generic, so that one body serves the groups of both generations. Without a group the angle
    // is still reported, with zeros for the two extra values.
    const auto of_group = [&](const auto* group) -> std::array<int32_t, 3> {
        const int32_t angle = inst.tuning.calibrate.rotation.angle;
        if (!group)
            return {angle, 0, 0};
        return {angle, group->calibrate.rotation_extra[0], group->calibrate.rotation_extra[1]};
    };
    const awb_db_allParamPtr& groups = inst.tuning_source.groups;
    return inst.is_gen2() ? of_group(groups.normal2) : of_group(groups.normal);
}

template <typename Record>
bool write_checked(ControlOutput out, const Record& record, SizeRule rule = kExactly<Record>)
{
    if (!rule.accepts(out))
        return false;
    out.write(record);
    return true;
}

// Replaces the exact-size rule for two records with a minimum of one byte, so a buffer of another
// size than the record is not refused for that.
constexpr SizeRule kLeadingBytes{.min = 1};

} // namespace

bool read_back_tuning(const awb_inst_t& inst, uint32_t index, ControlOutput out)
{
    const Tuning& tuning = inst.tuning;
    switch (index) {
    case AWB_PARAM_AWB_AREA:
        return write_checked(out, tuning.awbarea);
    case AWB_PARAM_PRESET_AREAS:
        return write_checked(out, tuning.pwb.preset_area);
    case AWB_PARAM_REFERENCE_AREA:
        return write_checked(out, tuning.pwb.reference_area);
    case AWB_PARAM_HW_CONFIG:
        return write_checked(out, current_hwconfig(inst));
    case AWB_PARAM_ROTATION:
        return write_checked(out, tuning.calibrate.rotation);
    case AWB_PARAM_LIGHT_POINTS:
        return write_checked(out, tuning.calibrate.xy);
    case AWB_PARAM_SUN_ASSIST_VERSION:
        return write_checked(
            out, assist_version(tuning.aisanvram.enable, tuning.aisanvram.config_id, tuning.info.sun_assist_version));
    case AWB_PARAM_MAP_ASSIST_VERSION:
        return write_checked(out, assist_version(tuning.aimanvram.nvram_enable, tuning.aimanvram.header,
                                                 tuning.info.map_assist_version));
    case AWB_PARAM_FEATURES:
        return write_checked(out, feature_tuning(tuning));
    case AWB_PARAM_CONVERGENCY:
        return write_checked(out, shortened<awb_nvram_convergency_t>(tuning.convergency), kLeadingBytes);
    case AWB_PARAM_PREFER_COLOR:
        return write_checked(out, tuning.prefercolorv20.rows);
    case AWB_PARAM_PREFER_COLOR_SIM:
        // Reads the trace kept in the instance, not the tuning as its neighbours do.
        return write_checked(out, inst.prefer_color.trace);
    case AWB_PARAM_PREFER_COLOR_EXTRA:
        return write_checked(out, tuning.prefercolorv20.extra_points);
    case AWB_PARAM_EXTRA_COLOR:
        return write_checked(out, extra_color_summaries(inst));
    case AWB_PARAM_DB_ROTATION:
        return write_checked(out, database_rotation(inst));
    case AWB_PARAM_HW_PARAM:
        return write_checked(out, current_hwparam(inst), kLeadingBytes);
    default:
        return false;
    }
}

} // namespace awb
