/*
 * Reduces the statistics blocks under a face to one colour. A first pass averages all its blocks;
 * if rejection or the debug image is on, a second pass keeps those close to a reference colour,
 * and its result replaces the first. Boxes and landmark faces take their blocks from the box,
 * segmented faces from the skin labels in aifa_buf, and the latter also have their background
 * measured. The outcome goes into the face's proc_status, and failures to find a colour into
 * handle.status too. Grading in faces.cpp builds on the counts and the variance left here.
 */
#include "face/v2/estimate/measure.h"

#include <cstdlib>

#include "face/grid.h"
#include "face/segmentation.h"

namespace awb {
namespace {

/// What the debug image says of a block.
enum class BlockMark : uint8_t { kRejected = 1, kUsed = 2, kBacklight = 3 };

/// The blocks that a pass has taken.
struct BlockSample {
    RatioColorMean color; ///< weighted by luma
    // Filled for segmented faces alone, and not weighted by luma as the colour is.
    ScalarMean conf;
    ScalarMean chroma_distance;
    // Includes blocks whose luma weight is 0, so a sample can have a count and still no colour.
    int32_t count = 0;

    void add(const face_v2_handle_t& handle, int32_t index)
    {
        const RatioColor& block = handle.stat_buf[index];
        color.add(block, handle.levels.luma_weight(block.glevel));
        ++count;
    }

    // An all-zero mean stands for no colour: nothing was taken, or nothing that carries weight.
    bool has_color() const { return color.value() != RatioColor{}; }
};

/// A box is read without its last row and column. Only segmented faces have those too.
face_win_t without_far_edges(const face_win_t& box)
{
    // A box just one block wide or high is left with no blocks at all.
    return {box.left, box.top, box.right - 1, box.bottom - 1};
}

void mark(face_v2_handle_t& handle, int32_t index, BlockMark mark)
{
    // A later mark replaces an earlier one on the same block.
    if (handle.dbg_img_valid)
        handle.dbg_img[index] = static_cast<uint8_t>(mark);
}

BlockSample face_awb_v2_box_sum(const face_v2_handle_t& handle, const face_win_t& box)
{
    BlockSample sample;
    for_each_block(without_far_edges(box), [&](int32_t x, int32_t y) { sample.add(handle, handle.block_index(x, y)); });
    return sample;
}

/// The debug image is drawn by the rejection pass, so that runs for it even with nothing to reject.
bool needs_rejection_pass(const face_v2_handle_t& handle)
{
    return handle.dbg_img_valid || handle.tuning().luma_rej_en || handle.tuning().chroma_rej_en;
}

/// The face's blocks that resemble `reference`.
BlockSample reject_outliers(face_v2_handle_t& handle, const face_v2_face_t& face, const RatioColor& reference)
{
    const awb_faceawb_Param& tuning = handle.tuning();
    const bool segmented = face.proc_type == kProcAifa;
    BlockSample sample;
    for_each_block(segmented ? face.box : without_far_edges(face.box), [&](int32_t x, int32_t y) {
        const int32_t index = handle.block_index(x, y);
        // A segmented face's box may hold other classes too; those blocks are neither sampled nor
        // marked.
        if (segmented && handle.aifa_buf[index].label != kSkinClass)
            return;
        const RatioColor& block = handle.stat_buf[index];
        // Marked as rejected in advance, so that both early returns below leave the right mark. A
        // block that passes is marked again as used.
        mark(handle, index, BlockMark::kRejected);
        // The difference is taken in 64 bits, as two 32-bit levels can lie further apart than 32
        // bits hold.
        if (tuning.luma_rej_en && std::llabs(int64_t{block.glevel} - reference.glevel) > handle.levels.luma_rej_tol)
            return;
        if (tuning.chroma_rej_en) {
            const uint32_t distance =
                awb_dist_approx({block.rg_ratio, block.bg_ratio}, {reference.rg_ratio, reference.bg_ratio});
            if (distance > tuning.chroma_rej_tol)
                return;
            // Reached by kept blocks alone, so the mean is the spread of the accepted colours
            // around the reference. It becomes the face's variance.
            sample.chroma_distance.add(static_cast<int32_t>(distance));
        }
        mark(handle, index, BlockMark::kUsed);
        sample.add(handle, index);
        if (segmented)
            sample.conf.add(handle.aifa_buf[index].conf);
    });
    return sample;
}

RatioColor color_of_patches(const face_v2_handle_t& handle, const SkinPatches& patches)
{
    RatioColorMean mean;
    // A patch counts by the area that is actually read, without its far edges, so larger patches
    // weigh more.
    for (const face_win_t& patch : patches)
        mean.add(face_awb_v2_box_sum(handle, patch).color.value(), area_of(without_far_edges(patch)));
    return mean.value();
}

/// The best guess at the skin in a box: its centre, and its landmarks' patches as far as those are trusted.
RatioColor reference_color(const face_v2_handle_t& handle, const face_v2_face_t& face, const RatioColor& of_box)
{
    const RatioColor of_centre = face_awb_v2_box_sum(handle, face.center_box).color.value();
    const RatioColor blend = RatioColorMean()
                                 .add(of_box, handle.tuning().box_blend_w)
                                 .add(of_centre, handle.tuning().center_blend_w)
                                 .value();
    if (face.proc_type != kProcLandmarks)
        return blend;

    const RatioColor of_patches = color_of_patches(handle, face.lm_box);
    const int64_t trust = face.lm_conf;
    // With a landmark confidence of 768, patches at 600 and a blend at 400 give (600 * 768 + 400 *
    // 256) >> 10 = 550.
    const auto mixed = [&](int32_t RatioColor::*part) {
        return narrow_to_32_bits((of_patches.*part * trust + blend.*part * (kFaceUnit - trust)) >> kFaceUnitBits);
    };
    return {mixed(&RatioColor::glevel), mixed(&RatioColor::rg_ratio), mixed(&RatioColor::bg_ratio)};
}

// Takes the blocks labelled 0 in the widened box. Both shares are of the whole box, not of the
// background: 50 bright blocks in a box of 200 give 256. The bright share later sets the face's
// backlight confidence. The caller makes sure that both buffers are filled.
FaceBackground measure_background(face_v2_handle_t& handle, const face_win_t& ext_box)
{
    ScalarMean level;
    ScalarMean bright_level;
    for_each_block(ext_box, [&](int32_t x, int32_t y) {
        const int32_t index = handle.block_index(x, y);
        if (handle.aifa_buf[index].label != 0)
            return;
        const int32_t glevel = handle.stat_buf[index].glevel;
        level.add(glevel);
        if (glevel > handle.levels.bright_bg_luma) {
            bright_level.add(glevel);
            mark(handle, index, BlockMark::kBacklight);
        }
    });
    return {.bg_glevel = level.value(),
            .bg_area_ratio = face_ratio(level.weight(), area_of(ext_box)),
            .bright_bg_glevel = bright_level.value(),
            .bright_bg_ratio = face_ratio(bright_level.weight(), area_of(ext_box))};
}

/// The blocks that whole parent blocks leave over at the right and at the bottom belong to none.
void count_into_exclude_map(face_v2_handle_t& handle, int32_t x, int32_t y)
{
    const face_config_t& config = handle.config;
    // With 82 windows and a map 16 wide, a parent spans 82 / 16 = 5 windows. Window 79 falls in
    // column 15; window 80 would fall in column 16 and is dropped by the check below.
    const int32_t column = div_trunc(x, div_trunc(config.win_num_x, config.excl_map_w));
    const int32_t row = div_trunc(y, div_trunc(config.win_num_y, config.excl_map_h));
    if (column < config.excl_map_w && row < config.excl_map_h)
        ++handle.excl_map[row * config.excl_map_w + column];
}

BlockSample sample_skin(face_v2_handle_t& handle, const face_win_t& box)
{
    // The map may be switched on before it has a buffer, and then nothing is counted.
    const bool excludes = handle.excl_map_en && !handle.excl_map.empty();
    BlockSample sample;
    for_each_block(box, [&](int32_t x, int32_t y) {
        const int32_t index = handle.block_index(x, y);
        if (handle.aifa_buf[index].label != kSkinClass)
            return;
        // Counted before any rejection, so the map also holds skin blocks that reject_outliers
        // later drops.
        if (excludes)
            count_into_exclude_map(handle, x, y);
        sample.add(handle, index);
        sample.conf.add(handle.aifa_buf[index].conf);
    });
    return sample;
}

void take_counts(face_v2_face_t& face, const BlockSample& sample)
{
    face.blk_count = sample.count;
    face.aifa_conf = sample.conf.value();
}

/// Goes from all of a face's blocks to its colour.
void refine(face_v2_handle_t& handle, face_v2_face_t& face, BlockSample sample)
{
    take_counts(face, sample);
    if (!sample.has_color()) {
        // The face's colour and point are not written on this path. handle.status speaks for the
        // whole handle, even if other faces are measured.
        face.proc_status = kProcNoStatistics;
        handle.status = kFaceNoStatistics;
        return;
    }
    if (needs_rejection_pass(handle)) {
        const RatioColor whole = sample.color.value();
        // Segmented blocks are already limited to skin, so their own mean serves as reference. A
        // box can take in more than skin and needs the guess from its centre and patches.
        sample =
            reject_outliers(handle, face, face.proc_type == kProcAifa ? whole : reference_color(handle, face, whole));
        // Replaces the first counts, so the share graded later is that of the blocks that
        // survived.
        take_counts(face, sample);
        face.variance = sample.chroma_distance.value();
        if (!sample.has_color()) {
            face.proc_status = kProcAllRejected;
            handle.status = kFaceAllRejected;
            return;
        }
    }
    face.color = sample.color.value();
    face.face_xy = face.color.point(handle.config.rotation);
    face.proc_status = kProcMeasured;
}

void measure_segmented(face_v2_handle_t& handle, face_v2_face_t& face)
{
    if (handle.stat_buf.empty() || handle.aifa_buf.empty()) {
        handle.status = kFaceNoStatistics;
        return;
    }
    face.background = measure_background(handle, face.ext_box);
    refine(handle, face, sample_skin(handle, face.box));
    // One measured face is enough to make the frame's map valid.
    if (handle.excl_map_en && face.proc_status == kProcMeasured)
        handle.excl_map_valid = true;
}

} // namespace

void measure_face(face_v2_handle_t& handle, face_v2_face_t& face)
{
    switch (face.proc_type) {
    case kProcBox:
    case kProcLandmarks:
        // Without statistics an empty sample goes in, and refine reports the missing colour
        // instead of reading an empty buffer.
        return refine(handle, face, handle.stat_buf.empty() ? BlockSample{} : face_awb_v2_box_sum(handle, face.box));
    case kProcAifa:
        return measure_segmented(handle, face);
    default:
        face.proc_status = kProcNoStatistics;
    }
}

} // namespace awb
