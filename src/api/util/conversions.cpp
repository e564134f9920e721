// The tools' entry that needs no instance.
#include "api/util/util_if.h"
#include "instance/owned.h"
#include "runtime/chroma.h"
#include "runtime/groundkit/console_log.h"

namespace awb {
namespace {

bool xryr_to_gain(ControlInput in, ControlOutput out)
{
    if (!kExactly<PointRequest>.accepts(in) || !kExactly<awb_gain_t>.accepts(out))
        return false;
    // The binding names the request's two fields in their declared order, so a reordering of
    // `PointRequest` would swap them here.
    const auto& [point, rotation] = in.as<PointRequest>();
    out.write(awb_xy_to_gain(point, rotation));
    return true;
}

// The counterpart of `xryr_to_gain`, with the same exact size checks and nothing written on a
// refusal.
bool gain_to_xryr(ControlInput in, ControlOutput out)
{
    if (!kExactly<GainRequest>.accepts(in) || !kExactly<awb_xy_t>.accepts(out))
        return false;
    const auto& [gain, rotation] = in.as<GainRequest>();
    out.write(awb_gain_to_xy(gain, rotation));
    return true;
}

// Counts the values from start to end, both included as far as the step hits them: 0 to 10 by 4
// gives 0, 4 and 8, so 10 / 4 + 1 = 3. An end before the start gives none. The step must not be
// zero.
int64_t point_count(int64_t start, int64_t end, int32_t step)
{
    return end < start ? 0 : div_trunc(end - start, step) + 1;
}

bool image_fits(const LutImageRequest& request, ControlOutput out)
{
    const int64_t columns = point_count(request.second_start, request.second_end, request.step);
    const int64_t rows = point_count(request.third_start, request.third_end, request.step);
    // Divides rather than multiplies, because the product of two large counts could overflow. A
    // 400-byte output holds 100 floats, so with 20 rows at most 5 columns fit. No rows means
    // nothing to draw, and testing that first avoids a division by zero.
    return rows == 0 || columns <= div_trunc(int64_t{out.size / kSizeOf<float>}, rows);
}

bool draw_lut(ControlInput in, ControlOutput out)
{
    if (!kExactly<LutImageRequest>.accepts(in) || !out.data)
        return false;
    const auto& request = in.as<LutImageRequest>();
    // The step is tested before `image_fits` divides by it. A step below 1 would also keep the
    // loops below from ending.
    if (request.step < 1 || !image_fits(request, out))
        return false;
    const auto pool = make_owned<awb2_lut_pool_t>();
    if (!pool)
        return false;

    // The pool has to be filled from the request and bound before the first evaluation.
    awb2_lut_init(*pool, request.description, request.data);
    awb2_lut_bind_eval(*pool);
    auto* pixel = static_cast<float*>(out.data);
    // The 64-bit counters can step past an end near the 32-bit limit without wrapping. The loops
    // visit exactly the points that `point_count` counted, which keeps `pixel` inside the output.
    for (int64_t third = request.third_start; third <= request.third_end; third += request.step) {
        // The second key runs fastest, so each value of the third key makes one row; the first key
        // is fixed for the whole image.
        for (int64_t second = request.second_start; second <= request.second_end; second += request.step)
            *pixel++ = awb2_lut_eval(*pool, request.lut, static_cast<float>(request.first), static_cast<float>(second),
                                     static_cast<float>(third));
    }
    return true;
}

} // namespace

awb_result_t awb_algo_util_ctrl(uint32_t id, ControlInput in, ControlOutput out)
{
    switch (id) {
    case AWB_ALGO_UTIL_CTRL_XRYR_2_GAIN:
        if (xryr_to_gain(in, out))
            return AWB_OK;
        share_log("** E %s: [%s]XRYR_2_GAIN failed\n", kUtilTag, __func__);
        break;
    case AWB_ALGO_UTIL_CTRL_GAIN_2_XRYR:
        if (gain_to_xryr(in, out))
            return AWB_OK;
        share_log("** E %s: [%s]GAIN_2_XRYR failed\n", kUtilTag, __func__);
        break;
    case AWB_ALGO_UTIL_CTRL_GET_LUT_IMG:
        if (draw_lut(in, out))
            return AWB_OK;
        share_log("** E %s: [%s]GET_LUT_IMG(gen2 only) failed\n", kUtilTag, __func__);
        break;
    default:
        share_log("** E %s: [%s]ctrl_id: %d is not support\n", kUtilTag, __func__, id);
    }
    // Every failure ends here with the same code, and only the log tells them apart.
    return kUtilFailed;
}

} // namespace awb
