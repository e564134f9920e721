/*
 * Copies finished state out of the handle into the forms callers ask for: the white balance
 * result, the face windows, a skin mask and a picture for tuning tools. The handle is const
 * throughout, so these calls can be repeated without changing the next frame, and they show
 * whatever the latest run left there. The picture depends on the mode: in the race mode it shows
 * the tuned references, otherwise the lights take their place.
 */
#include "face/v1/outputs.h"

#include <algorithm>
#include <array>

#include "runtime/log_buffer.h"

namespace awb {
namespace {

// Has static storage, so the pointers placed in the debug image stay valid after the call returns.
constexpr std::array<uint8_t, AWB_FACE_DBG_MAP_SIZE> kBlankDebugMap{};

void add_to_frame_summary(const face_v1_handle_t& handle)
{
    const FaceAssistState& ast = handle.ast;
    awb_log_buffer_printf(handle.sensor_idx,
                          "FaceAst{En:%d,SRto:%d,CRto:%d,OrgXY:%d,%d,XY:%d,%d,NeuXY:%d,%d,Stable:%d,TOL:%d,PredLit:%d,"
                          "YSht:%d,P0:%d,P2:%d,P3:%d,P4:%d}",
                          ast.enable, ast.size_ratio, handle.stats.average.color_ratio, ast.face_xy_orig.x,
                          ast.face_xy_orig.y, ast.face_xy.x, ast.face_xy.y, ast.pred.neut.x, ast.pred.neut.y,
                          ast.stability.status, ast.pred.tol, ast.pred.light, ast.pred.shift.y, ast.conf.p0,
                          ast.conf.p2, ast.conf.p3, ast.conf.p4);
}

void show_tuned_references(const face_v1_handle_t& handle, face_v1_dbg_img_t& image)
{
    // Falls back to a blank entry when the list has no main face, so the tuned references are
    // still drawn.
    const FaceListEntry main = handle.list.faces.at_or_blank(handle.list.main_idx);
    image.ref_num = handle.settings.refs.size();
    for (int32_t index = 0; index < image.ref_num; ++index) {
        image.ref_idx[index] = handle.settings.refs[index].entry_idx;
        image.ref_face_xy[index] = handle.settings.refs[index].face_xy;
        // Slots of references without weight are not written here, so they keep what the caller's
        // image held.
        if (main.ref_wei[index] >= 1) {
            image.ref_wei[index] = main.ref_wei[index];
            image.ref_neut_xy[index] = handle.list.ref_neut_xy[index];
        }
    }
}

// Slot 0 stands for AWB_LIGHT_T and slot n for the light n places after it; the shift applies to
// the slots only, as the handle's arrays are indexed by light.
void show_lights_as_references(const face_v1_handle_t& handle, face_v1_dbg_img_t& image)
{
    image.ref_num = AWB_LIGHT_NUM - AWB_LIGHT_T;
    for (int32_t index = 0; index < image.ref_num; ++index) {
        const int32_t light = AWB_LIGHT_T + index;
        image.ref_idx[index] = light;
        image.ref_wei[index] = handle.ast.ref_wei[light];
        image.ref_face_xy[index] = handle.ast.ref_xy[light];
        image.ref_neut_xy[index] = handle.settings.light_xy[light];
    }
}

void show_faces(const face_v1_handle_t& handle, face_v1_dbg_img_t& image)
{
    const int32_t columns = handle.config.win_num_x;
    const int32_t rows = handle.config.win_num_y;
    // The full count is reported even when it exceeds AWB_FACE_DBG_FACES, while the loop stops at
    // that limit. A reader must apply the same limit to the arrays.
    image.face_num = static_cast<int32_t>(handle.windows.fd_info.face_num);
    for (int32_t index = 0; index < std::min<int32_t>(image.face_num, AWB_FACE_DBG_FACES); ++index) {
        const face_fd_face_t& detected = handle.windows.fd_info.face[index];
        const awb_face_rect_t& area = detected.area;
        // Horizontal edges are converted with the column count and vertical ones with the row
        // count, so the box lines up with the statistics grid.
        image.face_box[index] = {fd_to_grid_line(area.left, columns), fd_to_grid_line(area.top, rows),
                                 fd_to_grid_line(area.right, columns), fd_to_grid_line(area.bottom, rows)};
        image.race_idx[index] = detected.race_idx;
        image.race_cv[index] = detected.race_confidence();
    }
}

} // namespace

void face_awb_v1_get_result(const face_v1_handle_t& handle, face_result_t& result)
{
    const FaceAssistState& ast = handle.ast;
    const faceast_conf_t& conf = ast.conf;
    // A face that has gone still counts as detected, so the caller goes on using the held result.
    result.is_detect = ast.face_detect || ast.face_gone ? 1 : 0;
    result.size_ratio = static_cast<uint16_t>(ast.size_ratio);
    result.face_xy = ast.face_xy;
    result.neut_xy = ast.pred.neut;
    result.neut_rgb = ast.pred.rgb;
    result.gain = ast.pred.gain;
    result.pred_light = ast.pred.light;
    // Of the confidences, only p0 is altered on the way out, rescaled with p3; the log below
    // prints both forms for comparison.
    result.p0_out = rescaled(conf.p0, conf.p3, 100);
    result.p2 = conf.p2;
    result.p3 = conf.p3;
    result.p4 = conf.p4;

    AWB_LOG(handle.log,
            "[%d][%s] FaceAstResult-isDetect:%d, isFaceGone:%d, P0:%d P2:%d P3:%d P4:%d, "
            "Output(P0:%d P2:%d P3:%d P4:%d), NeuXY:%d, %d",
            handle.sensor_idx, __func__, ast.face_detect, ast.face_gone, conf.p0, conf.p2, conf.p3, conf.p4,
            result.p0_out, result.p2, result.p3, result.p4, result.neut_xy.x, result.neut_xy.y);
    if (handle.frame.summary_en)
        add_to_frame_summary(handle);
}

void face_awb_v1_get_face_win(const face_v1_handle_t& handle, face_win_block_t& block)
{
    // Assigning the whole block also resets the windows past the count, so it has to come before
    // the copy.
    block = {.face_num = static_cast<uint8_t>(handle.windows.mgr_faces.size())};
    std::ranges::transform(handle.windows.mgr_faces, block.windows.begin(), &FaceWindow::scaled);
}

// Marks blocks of skin, and of the class beside skin, with 1. Other entries are left as they are,
// so the caller must clear the mask beforehand.
FaceStatus face_awb_v1_get_face_mask(const face_v1_handle_t& handle, const face_mask_req_t& request)
{
    const SkinMap& map = handle.aifa.map;
    // The two versions differ after an input that was refused.
    const bool whole_frame = map.version == kWholeFrameMapVersion && handle.aifa.input.map_version == map.version;
    if (!whole_frame || map.cells.empty() || request.mask.empty() || handle.aifa.status != AifaStatus::kInUse)
        return kFaceNoMask;

    // The shortest of grid, map and mask sets the limit: with 3072 blocks, 3072 cells and a mask
    // of 2000, only the first 2000 are visited.
    const size_t blocks =
        std::min({static_cast<size_t>(handle.config.win_count()), map.cells.size(), request.mask.size()});
    for (size_t block = 0; block < blocks; ++block) {
        if (const uint32_t part = map.cells[block].skin; part == kSkinClass || part == kBesideSkinClass)
            request.mask[block] = 1;
    }
    return kFaceOk;
}

void face_awb_v1_get_dbg_img_info(const face_v1_handle_t& handle, face_v1_dbg_img_t& image)
{
    const FaceAssistState& ast = handle.ast;
    std::ranges::copy(handle.settings.light_area_box, image.light_box);
    image.face_xy = ast.face_xy;
    image.neut_xy = ast.pred.neut;
    image.target_xy = ast.pred.target;
    image.tol = ast.pred.tol;
    if (handle.settings.race_mode())
        show_tuned_references(handle, image);
    else
        show_lights_as_references(handle, image);
    // Filled in both modes, starting at AWB_LIGHT_T, so the lights' face colours are there even
    // when the references shown are the tuned ones.
    std::copy(ast.ref_xy.begin() + AWB_LIGHT_T, ast.ref_xy.end(), image.light_face_xy);

    image.aifa_valid = handle.aifa.valid ? 1 : 0;
    // Points into the handle's own map and copies nothing, so it must not be used after the map is
    // replaced or freed.
    image.skin_map = handle.aifa.map.cells.data();
    image.dbg_map_a = image.dbg_map_b = kBlankDebugMap.data();
    show_faces(handle, image);
}

} // namespace awb
