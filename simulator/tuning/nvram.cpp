// The older way to hand tuning over: a few blocks that the host keeps in NVRAM.

#include <cstring>

#include "simulator/tuning/tuning.h"

namespace sim {
namespace {

using Group = config::awb_groupnormal_Param;

// Copies the first bytes of a record into a shorter block. The assertion compares only sizes, so
// the fields of `Head` must match the start of `Record` in order and type, and a change to either
// has to keep that.
template <class Head, class Record>
void copy_head(Head& head, const Record& record)
{
    static_assert(sizeof(Head) <= sizeof(Record));
    std::memcpy(&head, &record, sizeof(Head));
}

template <class Head, class Record>
Head leading(const Record& record)
{
    Head head;
    copy_head(head, record);
    return head;
}

/// Four fields from beyond the blocks' ends travel in spare bytes. The segmentation and the race mode cannot.
awb_nvram_face_t face_blocks(const Group& group)
{
    // The changes are made on copies, which leaves the tuning as it was, and before the heads are
    // cut off, or they would be lost.
    awb_facecmn_Param common = group.facecmn;
    common.speed = {.dft = group.facepref.speed, .ast = group.faceast.speed};
    awb_faceast_Param assist = group.faceast;
    // The mode keeps the low byte and the extra field goes above it: a mode of 1 with a limit of 3
    // becomes 1 + 3 * 256 = 769. The mode must therefore stay below 256.
    assist.gm_offset_disable |= common.face_limit << 8;
    assist.pose_pen_mode |= assist.pose_pen_gain << 8;

    awb_nvram_face_t face;
    copy_head(face.common, common);
    copy_head(face.preference, group.facepref);
    copy_head(face.assist, assist);
    return face;
}

awb_nvram_main_t main_block(const Group& group)
{
    // The initializers must keep the order in which the block declares its members, and a member
    // left out here is zero unless it has a default. `leading` serves the blocks that have a type
    // of their own; the others take the group's record whole.
    return {
        .otpgain = group.otpgain,
        .tuningunitgain = group.tuningunitgain,
        .d65gain = group.d65gain,
        .otpvalue = group.otpvalue,
        .calibrate = leading<awb_nvram_calibrate_t>(group.calibrate),
        .spatgain = group.spatgain,
        .awbarea = group.awbarea,
        .pwb = group.pwb,
        .cct = group.cct,
        .nonbayer = group.nonbayer,
        .linearaao = group.linearaao,
        .prefergain = group.prefergain,
        .spatpredictor = group.spatpredictor,
        .temporalpredictor = group.temporalpredictor,
        .noisereduce = group.noisereduce,
        .sunset = group.sunset,
        .subwinf = group.subwinf,
        .subwincwf = group.subwincwf,
        .extracolor = leading<awb_nvram_extracolor_t>(group.extracolor),
        .excludecolor = group.excludecolor,
        .sky = group.sky,
        .nonneutral = group.nonneutral,
        .dayprob = group.dayprob,
        .p1 = group.p1,
        .convergency = leading<awb_nvram_convergency_t>(group.convergency),
        .prefercolor = group.prefercolor,
        .refinement = group.refinement,
        .statlimit = group.statlimit,
        .face = face_blocks(group),
        .statsmooth = group.statsmooth,
        .paneldamping = group.paneldamping,
        .chip = group.chip,
        .pbweight = group.pbweight,
        .oneshot = group.oneshot,
        .mwb = leading<awb_nvram_mwb_t>(group.mwb),
        .misc = leading<awb_nvram_misc_t>(group.misc),
        .info = group.info,
    };
}

} // namespace

awb_init_input_t nvram_init_input(const Tuning& tuning)
{
    // Of the two generations only `normal` goes this way; what was tuned in `normal2` or `hdrwb`
    // is not passed on. `stat_config` goes along because its rotation and areas have to agree with
    // those in the main block.
    return {
        .nvram = main_block(tuning.normal),
        .color_sensor_nvram = {.revision = AWB_CS_NVRAM_REVISION, .tuning = tuning.normal.colorsensor.basic},
        .map_assist_nvram = tuning.aima.aimanvram,
        .sun_assist_nvram = tuning.aisa.aisanvram,
        .stat_config = tuning.stat_config,
    };
}

} // namespace sim
