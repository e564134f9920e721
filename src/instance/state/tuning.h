// The tuning in force. An instance owns all of it, so a frame never reads through the database handle.
#pragma once

#include <cstdint>
#include <optional>

#include "chroma_eq/nvram.h"
#include "dbaccessor/awb_db_DBHandle.h"
#include "instance/owned.h"

namespace awb {

/// Leaves the gain as it is for every temperature. NVRAM has no such record.
constexpr awb_mwb2_Param neutral_mwb2()
{
    awb_mwb2_Param record{};
    for (int i = 0; i < AWB_MWB2_POINT_NUM; ++i)
        record.r[i] = record.b[i] = AWB_GAIN_UNIT;
    return record;
}

/// Copies of the records, from NVRAM or from the database. The members are named as in the groups.
struct Tuning {
    awb_otpgain_Param otpgain;
    awb_tuningunitgain_Param tuningunitgain;
    awb_d65gain_Param d65gain;
    awb_otpvalue_Param otpvalue;
    awb_calibrate_Param calibrate;
    awb_spatgain_Param spatgain;
    awb_awbarea_Param awbarea;
    awb_pwb_Param pwb;
    awb_cct_Param cct;
    awb_nonbayer_Param nonbayer;
    awb_linearaao_Param linearaao;
    awb_prefergain_Param prefergain;
    awb_spatpredictor_Param spatpredictor;
    awb_temporalpredictor_Param temporalpredictor;
    awb_noisereduce_Param noisereduce;
    awb_sunset_Param sunset;
    awb_subwinf_Param subwinf;
    awb_subwincwf_Param subwincwf;
    awb_extracolor_Param extracolor;
    awb_excludecolor_Param excludecolor;
    awb_sky_Param sky;
    awb_nonneutral_Param nonneutral;
    awb_dayprob_Param dayprob;
    awb_p1_Param p1;
    awb_convergency_Param convergency;
    awb_prefercolor_Param prefercolor;
    awb_refinement_Param refinement;
    awb_statlimit_Param statlimit;
    awb_facecmn_Param facecmn;
    awb_facepref_Param facepref;
    awb_faceast_Param faceast;
    awb_statsmooth_Param statsmooth;
    awb_paneldamping_Param paneldamping;
    awb_chip_Param chip;
    awb_pbweight_Param pbweight;
    awb_oneshot_Param oneshot;
    awb_mwb_Param mwb;
    awb_misc_Param misc;
    awb_info_Param info;
    awb_prefercolorv20_Param prefercolorv20;
    awb_mwb2_Param mwb2 = neutral_mwb2();

    // Only a database has these.
    std::optional<awb_weightcontrol_Param> weightcontrol;
    std::optional<awb_colorsensor_Param> colorsensor;
    std::optional<awb_extracolorv30_Param> extracolorv30;

    awb_hwconfig_Param hwconfig;
    awb_hwparam_Param hwparam;
    awb_hwparamtbl_Param hwparamtbl;
    awb_aisanvram_Param aisanvram;
    awb_aimanvram_Param aimanvram;
    config::awb_grouphdrwb_Param hdr;

    /// Whether the tuning asks for HDR white balance.
    bool hdrwb_enabled() const { return hdr.hdrconfig.method2_enable == 1 || hdr.hdrconfig.se_hdr_enable == 1; }
};

/// Where the tuning came from.
struct TuningSource {
    /// The tuning or what the host said about the sensor has changed since the common variables were derived.
    bool refresh_pending = true;
    bool load_broken_off = false; ///< memory ran out, so the next load applies its set even if that is the same

    int32_t awb_ParamID = 0;
    int32_t awb_groupnormal2_ParamID = 0;

    Owned<awb_db_DBHandle> database; ///< `awb_db_getParamMapOrgPtr` has the selection in force
    awb_db_allParamPtr groups{};     ///< into the handle, and cleared with it

    // The NVRAM blocks as the host pushed them.
    awb_nvram_main_t nvram{};
    awb_nvram_color_sensor_t color_sensor_nvram{};
};

} // namespace awb
