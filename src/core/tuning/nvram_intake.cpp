/*
 * Checks the NVRAM blocks that the host pushes, keeps a copy of them and spreads the main block
 * over the tuning records. Both entry points validate first and change nothing on a refusal, then
 * share take_blocks, which also marks a refresh as pending. awb_set_tune_param goes on to work out
 * the raw pregains, whereas the exchange hands back the replaced block instead. A separate check
 * counts unusual values in the resulting tuning for test tools.
 */
#include "core/tuning/nvram_intake.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

#include "core/tuning/leading_part.h"
#include "core/tuning/nvram_face.h"
#include "core/tuning/pregain.h"

namespace awb {
namespace {

/// These values are divisors, and a block that was never written has zeros there.
bool is_valid(const awb_nvram_main_t& block)
{
    // The rotation unit must be exactly 256, not merely different from zero. A zero channel in any
    // one of the spatial gains is enough to refuse the whole block.
    return block.calibrate.slope_denominator != 0 && has_all_channels(block.d65gain.gain) &&
           std::all_of(std::begin(block.spatgain.gain), std::end(block.spatgain.gain), has_all_channels) &&
           block.chip.rotation_unit == 256;
}

bool validate(const awb_inst_t& inst, const awb_nvram_main_t& block)
{
    if (is_valid(block))
        return true;
    constexpr int kErrorLine = 4670; // test tools match on it
    const auto& gains = block.spatgain.gain;
    AWB_LOG_ALWAYS(inst.log,
                   "[CAT][AWB] sensor_index:%d NvramErrLine:%d, SlopeDenominator:%d D65GainR:%d D65GainG:%d D65GainB:%d"
                   "LowSpatGainR:%d LowSpatGainG:%d LowSpatGainB:%d"
                   "HighSpatGainR:%d HighSpatGainG:%d HighSpatGainB:%d"
                   "TemporalGainR:%d TemporalGainG:%d TemporalGainB:%d"
                   "LowSpatCwfDfGainR:%d LowSpatCwfDfGainG:%d LowSpatCwfDfGainB:%d"
                   "HighSpatCwfDfGainR:%d HighSpatCwfDfGainG:%d HighSpatCwfDfGainB:%d "
                   "RotationMatrixUnit:%d NvramParam:Fail\n",
                   inst.sensor_index, kErrorLine, block.calibrate.slope_denominator, AWB_RGB(block.d65gain.gain),
                   AWB_RGB(gains[AWB_SPAT_LOW]), AWB_RGB(gains[AWB_SPAT_HIGH]), AWB_RGB(gains[AWB_SPAT_TEMPORAL]),
                   AWB_RGB(gains[AWB_SPAT_LOW_CWF_DF]), AWB_RGB(gains[AWB_SPAT_HIGH_CWF_DF]), block.chip.rotation_unit);
    return false;
}

awb_nonbayer_Param identity_matrices(bool non_bayer)
{
    // The fixed-point value for one: it stands on the diagonal of both matrices, with zeros
    // elsewhere.
    constexpr int32_t k = 1024;
    return {{non_bayer, {k, 0, 0, 0, k, 0, 0, 0, k}, {k, 0, 0, 0, k, 0, 0, 0, k}}};
}

// Records with the same layout in NVRAM are assigned whole. Those copied by their leading part may
// differ in length, and what NVRAM lacks keeps its earlier value. The misc and face blocks are not
// handled here but by take_blocks.
void take_main_block(Tuning& tuning, const awb_nvram_main_t& block, bool non_bayer)
{
    tuning.otpgain = block.otpgain;
    tuning.tuningunitgain = block.tuningunitgain;
    tuning.d65gain = block.d65gain;
    tuning.otpvalue = block.otpvalue;
    copy_leading_part(tuning.calibrate, block.calibrate);
    tuning.spatgain = block.spatgain;
    tuning.awbarea = block.awbarea;
    tuning.pwb = block.pwb;
    tuning.cct = block.cct;
    tuning.nonbayer = identity_matrices(non_bayer);
    tuning.linearaao = block.linearaao;
    tuning.prefergain = block.prefergain;
    tuning.spatpredictor = block.spatpredictor;
    tuning.temporalpredictor = block.temporalpredictor;
    tuning.noisereduce = block.noisereduce;
    tuning.sunset = block.sunset;
    tuning.subwinf = block.subwinf;
    tuning.subwincwf = block.subwincwf;
    copy_leading_part(tuning.extracolor, block.extracolor);
    tuning.excludecolor = block.excludecolor;
    tuning.sky = block.sky;
    tuning.nonneutral = block.nonneutral;
    tuning.dayprob = block.dayprob;
    tuning.p1 = block.p1;
    copy_leading_part(tuning.convergency, block.convergency);
    tuning.prefercolor = block.prefercolor;
    tuning.refinement = block.refinement;
    tuning.statlimit = block.statlimit;
    tuning.statsmooth = block.statsmooth;
    tuning.paneldamping = block.paneldamping;
    tuning.chip = block.chip;
    tuning.pbweight = block.pbweight;
    tuning.oneshot = block.oneshot;
    copy_leading_part(tuning.mwb, block.mwb);
    tuning.info = block.info;
}

/// NVRAM has no rate controls, so those of an earlier tuning go off.
void take_misc(awb_misc_Param& misc, const awb_nvram_misc_t& block)
{
    // The copy comes first, so that the switches cleared below stay off whatever bytes it brought
    // in.
    copy_leading_part(misc, block);
    misc.cache_enable = 0;
    misc.cache_rate = 0;
    misc.fps_ctrl_enable = 0;
    misc.conv_ctrl_enable = 0;
    misc.conv_ctrl_auto = 0;
    misc.conv_ctrl_rate = 0;
}

// A null pointer means that the block was not given, and the kept one stays as it was.
template <typename Block>
void take_if_given(Block& kept, const Block* block)
{
    if (block)
        kept = *block;
}

/// Only the flag's lowest bit says that the sensor is not Bayer; the bits above it are the host's.
bool is_non_bayer(uint32_t flag)
{
    return (flag & 1u) != 0;
}

// Expects a main block that has passed validate, since nothing is checked from here on. The kept
// copies are filled first and the tuning is then derived from them, not from the host's pointers.
void take_blocks(awb_inst_t& inst, const awb_tune_param_t& blocks, uint32_t non_bayer_flag)
{
    TuningSource& source = inst.tuning_source;
    take_if_given(source.nvram, blocks.main);
    take_if_given(source.color_sensor_nvram, blocks.color_sensor);
    if (blocks.color_sensor)
        inst.tuning.colorsensor.reset(); // the database's record would outrank the block
    take_if_given(inst.tuning.hwconfig, blocks.hwconfig);
    take_if_given(inst.tuning.aimanvram, blocks.map_assist);
    take_if_given(inst.tuning.aisanvram, blocks.sun_assist);
    if (blocks.main)
        take_main_block(inst.tuning, source.nvram, is_non_bayer(non_bayer_flag));
    // These two run for every push. Without a main block they read the one kept from before, so a
    // push of, say, only the hwconfig block also sets the misc and face records back to that block
    // and turns the rate controls off.
    take_misc(inst.tuning.misc, source.nvram.misc);
    face_nvram_to_param(source.nvram.face, inst.tuning);
    source.refresh_pending = true;
}

template <typename Record>
auto words_of(const Record& record)
{
    // bit_cast needs equal sizes, so a record whose size is not a multiple of four bytes fails to
    // compile rather than losing its tail.
    constexpr size_t kBytes = sizeof record;
    return std::bit_cast<std::array<uint32_t, kBytes / sizeof(uint32_t)>>(record);
}

int count_outside(std::span<const uint32_t> words, uint32_t min, uint32_t max)
{
    // Both limits count as inside. The words are unsigned, so a 32-bit field of -1 reads as
    // 4294967295 and is caught by the upper limit.
    return static_cast<int>(
        std::count_if(words.begin(), words.end(), [=](uint32_t word) { return word < min || word > max; }));
}

int count_unusual_values(const Tuning& tuning)
{
    // A preference changes a gain by a tenth at most.
    constexpr uint32_t kMinFactor = 461;
    // With a gain unit of 512, a tenth less is 460.8 and a tenth more is 563.2, which round to
    // these two limits.
    constexpr uint32_t kMaxFactor = 563;
    int count = count_outside(words_of(tuning.prefergain), kMinFactor, kMaxFactor) +
                count_outside(words_of(tuning.dayprob), 0, 100) + count_outside(words_of(tuning.p1), 0, 100) +
                count_outside(words_of(tuning.convergency.speed), 0, 100) +
                count_outside(words_of(tuning.prefercolor.p2), 0, 256);
    // Of the class shift's factors, the tools' count has only ever covered the second half.
    for (const awb_prefer_factors_t& factors : tuning.prefercolor.factors) {
        const auto words = words_of(factors);
        // Of a record with six words, for example, this looks at words 3 to 5.
        count += count_outside(std::span(words).last(words.size() / 2), kMinFactor, kMaxFactor);
    }
    return count;
}

} // namespace

awb_result_t awb_set_tune_param(awb_inst_t& inst, const awb_tune_param_t& blocks, uint32_t non_bayer_flag)
{
    // Comes before any copy, which is what leaves the instance unchanged on a refusal. A push
    // without a main block has nothing to validate.
    if (blocks.main && !validate(inst, *blocks.main))
        return E_LIBAWB_INVALID_PARAM;
    take_blocks(inst, blocks, non_bayer_flag);
    // Has to follow take_blocks, because it reads the OTP gains and values that the new main block
    // may have replaced.
    calc_raw_pregain(inst);
    if (!inst.is_gen2())
        awb_cat_nvram_check(inst);
    return AWB_OK;
}

awb_result_t awb_tune_param_exchange(awb_inst_t& inst, const awb_tune_param_t& blocks, uint32_t non_bayer_flag,
                                     awb_nvram_main_t& previous)
{
    if (blocks.main && !validate(inst, *blocks.main))
        return E_LIBAWB_INVALID_PARAM;
    // A copy, because `previous` may be the very block that is pushed.
    const awb_nvram_main_t replaced = inst.tuning_source.nvram;
    take_blocks(inst, blocks, non_bayer_flag);
    // Written only after the intake: if it is the pushed block itself, an earlier write would
    // destroy the new values before they were copied. Without a main block in the push, the caller
    // gets the block that stays in force.
    previous = replaced;
    // The main block is left out of this test, so its absence alone is not an error. By now the
    // given blocks are in the tuning, whatever the answer.
    const bool complete = blocks.color_sensor && blocks.hwconfig && blocks.map_assist && blocks.sun_assist;
    return complete ? AWB_OK : E_LIBAWB_NULL_POINTER;
}

void awb_cat_nvram_check(const awb_inst_t& inst)
{
    // The switch doubles as the log level below, so with 0 there is no reason to count.
    if (inst.switches.auto_test == 0)
        return;
    const int errors = count_unusual_values(inst.tuning);
    AWB_LOG_AT(inst.log, inst.switches.auto_test, "[CAT][AWB] sensor_index:%d ChkResult:%d NvramChk:%s\n",
               inst.sensor_index, errors, errors == 0 ? "PASS" : "FAIL");
}

} // namespace awb
