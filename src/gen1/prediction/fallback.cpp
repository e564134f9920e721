/*
 * Estimates the light by blending two guesses: a neutral point from the light value and faces, and
 * a temporal point from remembered frames. The history's trust, in percent, sets the blend and
 * shrinks when the frame's own lights disagree with it. The preferred and plain results share that
 * trust and the neutral point, and differ only in the temporal end. The temporal gain is stored in
 * the instance on the way, where the log reads it back.
 */
#include "gen1/prediction/fallback.h"

#include <cstdlib>

#include "gen1/modules/face_glue.h"
#include "gen1/state.h"
#include "instance/instance.h"
#include "preference/spatial_curve.h"

namespace awb {
namespace {

// The neutral guess together with the parts that it was made from, which are kept for the log.
struct NeutralPoint {
    awb_xy_t spatial{};
    awb_gain_t face_gain{}; ///< zero when the faces have no say
    awb_xy_t point{};
};

NeutralPoint calc_neutral_point(const awb_inst_t& inst, int32_t spatial_mode)
{
    const Tuning& tuning = inst.tuning;
    const awb_xy_t spatial =
        prefV2_interp_gain(inst.common.spatial_points, inst.frame.light_value, AWB_LIGHT_NONNEU,
                           {tuning.spatpredictor.neutral, tuning.refinement.neutral_dark_knee, spatial_mode});
    // No light is being divided here, so the face calculation gets a full 100 as its probability,
    // and its answer serves directly as the percentage of the blend.
    const int32_t face_prob =
        awb1_face_calc_p3(inst, AWB_LIGHT_NONNEU, spatial, tuning.calibrate.xy[AWB_LAMP_D65], 100).p3;

    // Starts out as the spatial point alone, which stands when the faces get less than 1 percent.
    NeutralPoint neutral{spatial, {}, spatial};
    awb_xy_t face{};
    if (face_prob >= 1) {
        neutral.face_gain = inst.modules.gen1->modules.face.gain;
        face = awb_gain_to_xy(neutral.face_gain, inst.rotation());
        // A face probability of 25 moves the point a quarter of the way from the spatial colour to
        // that of the faces.
        neutral.point = awb_interp_xy(face_prob, 0, 100, spatial, face);
    }
    AWB_LOG(inst.log, "FaceProb %d  SpatialXY (%d, %d) FaceXY (%d, %d)  outXY (%d, %d) \n", face_prob, spatial.x,
            spatial.y, face.x, face.y, neutral.point.x, neutral.point.y);
    return neutral;
}

// Falls back to the neutral point while fewer than four frames are remembered. That point has no
// separate plain version, so both members get the same one.
PointPair temporal_points(const awb_inst_t& inst)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    std::optional<PointPair> points = recall_points(gen1.history, inst.frame.light_value);
    if (!points) {
        const awb_xy_t neutral = calc_neutral_point(inst, inst.tuning.refinement.early_spatial_mode).point;
        points = {neutral, neutral};
    }
    // A simulation replays single frames, so it is given the gain that the history had led to.
    const awb_gain_t& given = inst.host.sim_target_gain;
    // A zero in any channel means that no gain was given. Only the preferred point is replaced;
    // the plain one stays as recalled.
    if (awb_get_is_sim() != 0 && given.r != 0 && given.g != 0 && given.b != 0)
        points->preferred = awb_gain_to_xy(given, inst.rotation());
    return *points;
}

/// In percent. The frame's own lights have a say only when they have half of the blocks that would make them reliable.
int32_t trust_in_history(const awb_inst_t& inst, std::optional<int32_t> mix_x, int32_t temporal_x)
{
    const awb_nonneutral_Param& tuning = inst.tuning.nonneutral;
    const int32_t tuned = inst.modules.gen1->thresholds.temporal_prob;
    const int32_t blocks = inst.light_prob.total;
    const int32_t reliable = inst.light_stats.thresholds.reliable;
    // Without lights of its own the frame cannot contradict the history, so the offset is 0 and
    // the tuned trust holds.
    const int32_t offset = mix_x ? std::abs(*mix_x - temporal_x) - tuning.offset_threshold : 0;
    AWB_LOG(inst.log,
            " Neutral.i4X = %d, Temporal_Buf.i4X = %d, XrOffset = %d, Slope = %d, OffsetThr = %d, NeutralBlkNum = %d, "
            "NonneutralBlkThr = %d",
            mix_x.value_or(0), temporal_x, offset, tuning.slope, tuning.offset_threshold, blocks, reliable);
    if (offset <= 0 || blocks < reliable >> 1)
        return tuned;
    // For example, X values 80 apart with a threshold of 20 leave an offset of 60. A slope of 128
    // turns that into a cut of 30 percent, so a tuned trust of 80 becomes 56. The clamp stops a
    // large offset from making the trust negative, and the tuned value remains the upper limit.
    return awb_clamp(percent_of(tuned, 100 - ((tuning.slope * offset) >> 8)), 0, tuned);
}

void log_prediction(const awb_inst_t& inst, int32_t trust, const NeutralPoint& neutral, awb_xy_t result)
{
    const awb1_only_part_t& gen1 = *inst.modules.gen1;
    const awb_gain_t spatial = awb_xy_to_gain(neutral.spatial, inst.rotation());
    const awb_gain_t target = awb_xy_to_gain(result, inst.rotation());
    AWB_LOG(inst.log,
            "TempBuf %d  Prob %d Eqv Prob %d Spatial %3d %3d %3d Face %3d %3d %3d Temp %3d %3d %3d  Target %3d %3d %3d",
            gen1.history.size(), gen1.thresholds.temporal_prob, trust, AWB_RGB(spatial), AWB_RGB(neutral.face_gain),
            AWB_RGB(gen1.temporal_gain), AWB_RGB(target));
}

} // namespace

PointPair predict_neutral_temporal(awb_inst_t& inst, std::optional<int32_t> mix_x)
{
    const PointPair temporal = temporal_points(inst);
    // Must come before log_prediction, which reads the gain from the instance.
    inst.modules.gen1->temporal_gain = awb_xy_to_gain(temporal.preferred, inst.rotation());
    // Computed even when temporal_points has already fallen back to a neutral point, since that
    // one uses the early spatial mode and this one has a mode of its own.
    const NeutralPoint neutral = calc_neutral_point(inst, inst.tuning.refinement.neutral_spatial_mode);
    const int32_t trust = trust_in_history(inst, mix_x, temporal.preferred.x);
    // A trust of 100 gives the history alone and 0 the neutral point alone.
    const PointPair result{awb_interp_xy(trust, 0, 100, neutral.point, temporal.preferred),
                           awb_interp_xy(trust, 0, 100, neutral.point, temporal.plain)};
    log_prediction(inst, trust, neutral, result.preferred);
    return result;
}

} // namespace awb
