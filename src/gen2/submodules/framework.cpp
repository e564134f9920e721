/*
 * Drives the four assists through their life cycle by way of a table of step functions. The
 * tuning's enable flags and the constructed flags kept here decide which rows are built and which
 * are dropped on a reload; the remaining steps go to each row that has a function for them,
 * constructed or not. The rows share the state block, so a later row can read properties that an
 * earlier one has just published.
 */
#include "gen2/submodules/framework.h"

#include "core/preset/preset.h"
#include "core/stat_convert.h"
#include "gen2/submodules/rows.h"

namespace awb {
namespace {

// The position in this table is also the index into `enable` and `constructed`, so it has to match
// `awb2_subm_id`.
constexpr std::array<const awb2_subm_ops_t*, AWB2_SUBM_NUM> kRows = {&kColorSensorRow, &kSunAssistRow, &kFaceRow,
                                                                     &kMapAssistRow};

// `slot` picks the step from each row. A null step is skipped, and a failing one does not stop the
// rows after it.
void run_step(awb_inst_t& inst, awb2_subm_ops_t::Step awb2_subm_ops_t::*slot, const char* name)
{
    for (uint32_t row = 0; row < kRows.size(); ++row) {
        const awb2_subm_ops_t::Step step = kRows[row]->*slot;
        if (step && step(inst, *inst.modules.gen2) != AWB_OK)
            AWB_LOG(inst.log, "[%d] Invalid sub-module function call - %s(%d)", inst.sensor_index, name, row);
    }
}

} // namespace

void awb2_subm_construct(awb_inst_t& inst)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    for (uint32_t row = 0; row < kRows.size(); ++row) {
        if (!gen2.modules.enable[row] || gen2.modules.constructed[row])
            continue;
        // Set before the call and kept on failure, so a failed module is not tried again by the
        // next construct step but is still reached by a destroy.
        gen2.modules.constructed[row] = true;
        if (kRows[row]->construct(inst, gen2) != AWB_OK)
            AWB_LOG_ALWAYS(inst.log, "[%d]Invalid sub-module function call - construct(%d)", inst.sensor_index, row);
    }
}

void awb2_subm_destroy(awb_inst_t& inst, SubModuleChoice which)
{
    awb2_only_part_t& gen2 = *inst.modules.gen2;
    for (uint32_t row = 0; row < kRows.size(); ++row) {
        // With `kAll` nothing is skipped: the destroy step is then called even for modules that
        // were never constructed.
        if (which == SubModuleChoice::kDisabled && (gen2.modules.enable[row] || !gen2.modules.constructed[row]))
            continue;
        gen2.modules.constructed[row] = false;
        if (kRows[row]->destroy(inst, gen2) != AWB_OK)
            AWB_LOG_ALWAYS(inst.log, "[%d]Invalid sub-module function call - destroy(%d)", inst.sensor_index, row);
    }
}

void awb2_subm_init(awb_inst_t& inst)
{
    run_step(inst, &awb2_subm_ops_t::init, "init");
}

void awb2_subm_set_nvram(awb_inst_t& inst)
{
    // The rows read the group without testing it. The adaptor and the presets below do not depend
    // on it and are served in either case.
    if (inst.modules.gen2->normal2)
        run_step(inst, &awb2_subm_ops_t::set_nvram, "set_nvram");
    hw_adapt_set_data(inst.adaptor, adaptor_calibration(inst));
    pwb_set_nvram(inst.preset, inst.tuning.mwb.half_range);
}

void awb2_subm_set_config(awb_inst_t& inst)
{
    run_step(inst, &awb2_subm_ops_t::set_config, "set_config");
}

void awb2_subm_run(awb_inst_t& inst)
{
    run_step(inst, &awb2_subm_ops_t::run, "run");
}

awb_result_t awb2_subm_run_sun_assist(awb_inst_t& inst)
{
    return kSunAssistRow.run(inst, *inst.modules.gen2);
}

void awb2_subm_backup_dbg_info(awb_inst_t& inst)
{
    run_step(inst, &awb2_subm_ops_t::backup_dbg_info, "backup_dgb_info");
}

} // namespace awb
