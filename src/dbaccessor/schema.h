// The sub-modules of each database, which are its groups and tuning records in one numbering, and the columns that
// a complete parameter record would have.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "dbaccessor/modules.h"

namespace awb {

// Tuning tools address a sub-module by its index, so a new one goes at the end, whatever group it is in.
// clang-format off
inline constexpr auto awb_submodule_index_names = std::to_array<const char*>({
    "groupnormal", "otpgain", "tuningunitgain", "d65gain", "otpvalue", "calibrate", "spatgain", "awbarea", "pwb",
    "cct", "nonbayer", "linearaao", "prefergain", "spatpredictor", "temporalpredictor", "noisereduce", "sunset",
    "subwinf", "subwincwf", "extracolor", "excludecolor", "sky", "nonneutral", "dayprob", "p1", "convergency",
    "prefercolor", "refinement", "statlimit", "facecmn", "facepref", "faceast", "statsmooth", "paneldamping", "chip",
    "pbweight", "oneshot", "mwb", "misc", "info", "colorsensor", "grouphwstat", "hwconfig", "groupaisa", "aisanvram",
    "groupaima", "aimanvram", "grouphdrwb", "hdrconfig", "hdrprefergain", "hdrspatpredictor", "hdrdayprob", "hdrp1",
    "hdrblockweight", "hdrconfidence", "hdrextendywin", "hdrdeltadayprob", "weightcontrol", "extracolorv30",
    "prefercolorv20", "grouplite", "litecommon", "litespatpredict", "litesmooth", "hdrconfidence2", "groupnormal2",
    "statpx", "lutdescription", "lutdata", "objectdetector", "integrator", "gainpx", "colorsensor2", "faceawb",
    "nonreliablepx", "multiwbinfo", "groupalgoselector", "algoversion", "preferencepx", "hwparam", "mwb2",
    "hwparamtbl",
});

inline constexpr auto awbsync_submodule_index_names = std::to_array<const char*>({
    "groupnormal", "syncmethod", "aaosync", "blending", "whitepoint", "cctsync", "fov", "syncinfo", "smooth",
    "prefgain", "blendratio", "standbysync", "awbcaldata", "backgroundsync",
});
// clang-format on

static_assert(awb_submodule_index_names.size() == awb_kNumOfSubmoduleIndex);
static_assert(awbsync_submodule_index_names.size() == awbsync_kNumOfSubmoduleIndex);

/// Column name to SQL type.
using Schema = std::map<std::string, std::string>;

extern const Schema awb_db_allParamSchema;
extern const std::vector<std::string> awb_db_keyTableNames;
extern const Schema awbsync_db_allParamSchema;
extern const std::vector<std::string> awbsync_db_keyTableNames;

} // namespace awb
