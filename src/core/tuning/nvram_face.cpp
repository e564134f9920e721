/*
 * Unpacks the NVRAM face blocks into the tuning's three face records and packs them again. Each
 * direction copies the shared leading bytes and separately moves the fields that share a word or
 * live in another record. A field added to one direction needs its counterpart in the other.
 */
#include "core/tuning/nvram_face.h"

#include <algorithm>

#include "core/tuning/leading_part.h"

namespace awb {
namespace {

/// Takes the guest out of a word whose own value needs only the lowest byte.
uint8_t unpack_guest(int32_t& word)
{
    // A word of 0x1E05 gives the guest 0x1E and keeps 0x05. The guest must be read before the mask
    // removes it.
    const auto guest = static_cast<uint8_t>(word >> 8);
    word &= 0xFF;
    return guest;
}

void pack_guest(int32_t& word, uint8_t guest)
{
    word = (word & 0xFF) | guest << 8;
}

} // namespace

void face_nvram_to_param(const awb_nvram_face_t& nvram, Tuning& tuning)
{
    constexpr uint8_t kFullSpeed = 100;
    awb_facecmn_Param& common = tuning.facecmn;
    awb_faceast_Param& assist = tuning.faceast;
    copy_leading_part(common, nvram.common);
    copy_leading_part(tuning.facepref, nvram.preference);
    copy_leading_part(assist, nvram.assist);

    // Has to follow the copies, which bring in the packed words.
    common.face_limit = unpack_guest(assist.gm_offset_disable);
    common.aifa_en = 0;
    common.unused_map_en = 0;
    tuning.facepref.speed = std::min(common.speed.dft, kFullSpeed);
    assist.pose_pen_gain = unpack_guest(assist.pose_pen_mode);
    assist.unused_interp_by_lv = assist.ast_interp_by_lv;
    // An assist speed of 0 means that none is set: with a default of 40 it becomes 40, while 120
    // is cut to 100.
    assist.speed = common.speed.ast != 0 ? std::min(common.speed.ast, kFullSpeed) : common.speed.dft;
}

awb_nvram_face_t face_param_to_nvram(const Tuning& tuning)
{
    // Works on copies, so packing leaves the tuning's own words without guests.
    awb_facecmn_Param common = tuning.facecmn;
    common.speed.dft = tuning.facepref.speed;
    common.speed.ast = tuning.faceast.speed;
    awb_faceast_Param assist = tuning.faceast;
    pack_guest(assist.gm_offset_disable, common.face_limit);
    pack_guest(assist.pose_pen_mode, assist.pose_pen_gain);

    awb_nvram_face_t nvram{};
    copy_leading_part(nvram.common, common);
    copy_leading_part(nvram.preference, tuning.facepref);
    copy_leading_part(nvram.assist, assist);
    return nvram;
}

} // namespace awb
