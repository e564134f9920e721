// The sun and sky assist as a sub-module.
#include <utility>

#include "assists/sun/frame_geometry.h"
#include "assists/sun/sun_assist.h"
#include "core/statistics/block_walk.h"
#include "gen2/submodules/rows.h"

namespace awb {
namespace {

// `sa_init` is reached only with a constructed module, and its own outcome is not checked.
awb_result_t construct(awb_inst_t& inst, awb2_only_part_t&)
{
    if (sa_construct(inst.sensor_index, {inst.log, static_cast<uint32_t>(inst.switches.trace)}) != AssistResult::kOk)
        return E_LIBAWB_FUNC_UNAVAILABLE;
    sa_init(inst.sensor_index);
    return AWB_OK;
}

awb_result_t destroy(awb_inst_t& inst, awb2_only_part_t&)
{
    sa_destroy(inst.sensor_index);
    return AWB_OK;
}

awb_result_t set_config(awb_inst_t& inst, awb2_only_part_t&)
{
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_BLOCK_GRID, input_of(sa_make_block_grid(inst.window.grid())));
    return AWB_OK;
}

awb_result_t set_nvram(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const uint32_t sensor_index = inst.sensor_index;
    // Passed by address, so the module goes on depending on the instance's tuning staying where it
    // is.
    sa_set_nvram(sensor_index, &inst.tuning.aisanvram);
    // Here the predictors do what its features do for the first generation.
    sa_ctrl(sensor_index, SA_CTRL_DISABLE_FEATURE, input_of(kAllSunFeatures));
    // Ends with the grid, so that a module built by this load has it before its first run.
    return set_config(inst, gen2);
}

// Puts recorded data in place of one of the module's buffers, and does nothing unless a simulation
// is armed. The whole record is passed each time, and `kind` tells which part is meant. `recorded`
// is a local, so the pointer to it is good only for the duration of the call.
void replay(uint32_t sensor_index, const ExifSimulation& simulation, SunReplayInput::Kind kind)
{
    if (!simulation.armed)
        return;
    const ExifSunAssist& sun = simulation.sun;
    const SunReplayData recorded{sun.strength, sun.scene_probability, sun.classes, sun.columns, sun.rows};
    sa_ctrl(sensor_index, SA_CTRL_SET_BUF, input_of(SunReplayInput{kind, &recorded, sizeof recorded}));
}

// The view state is fetched from the module first, because the map input is made from both it and
// the host's record. The magic number noted in the frame tells which of the host's maps was used
// last. The replay follows the map, so that a recorded strength comes after the one just
// delivered.
void take_map(awb_inst_t& inst, const ExifSimulation& simulation)
{
    const awb_sa_info_t& info = inst.assist_inputs.sun;
    SunFovState fov;
    sa_ctrl(inst.sensor_index, SA_CTRL_GET_FOV_STATE, {}, output_of(fov));
    inst.frame.latest_numbers.req_aisa = info.magic_number;
    sa_ctrl(inst.sensor_index, SA_CTRL_SET_MAP, input_of(sa_make_map_input(info, fov)));
    replay(inst.sensor_index, simulation, SunReplayInput::Kind::kStrength);
}

void pass_parent_blocks(const awb_inst_t& inst)
{
    // A multi-WB run has 8-bit sums already, and only inside its region: the rest of the grid is an earlier frame's.
    const bool multi_wb = inst.frame.multi_wb.active;
    const awb_pb_config_t grid = inst.window.grid();
    const BlockRegion region = multi_wb ? estimate_region(inst) : BlockRegion{0, grid.num_x, 0, grid.num_y};
    // Coordinates, light and count are narrowed to 8 bits for the record. Outside a multi-WB run
    // the colours are scaled down to 8 bits as well, so the module sees the same range in both
    // cases.
    for_each_block(region, [&](int32_t x, int32_t y) {
        const awb_pb_stat_t& block = inst.parent_blocks.grid[y][x];
        const Rgb sum = multi_wb ? color_of(block) : to_8_bit(color_of(block));
        const sa_block_rec_t record{static_cast<uint8_t>(x),
                                    static_cast<uint8_t>(y),
                                    static_cast<uint8_t>(block.light),
                                    static_cast<uint8_t>(block.count),
                                    sum,
                                    point_of(block)};
        // The call has an output that has to be received, but nothing here uses it: the features
        // it belongs to were disabled with the tuning.
        int32_t unused_reduction = 0;
        sa_get_block_type(inst.sensor_index, x, y, BlockTypeQuery::kRecompute);
        sa_ctrl(inst.sensor_index, SA_CTRL_SET_BLOCK_STAT, input_of(record), output_of(unused_reduction));
    });
}

/// Null while the assist does not act.
template <typename T>
const T* get_result(uint32_t sensor_index, SunBuffer which)
{
    // The pointer leads into the module's own buffer, not to a copy, and is used up within
    // `publish`. `T` has to be the type that `which` stands for, as nothing here compares the two.
    sa_buf_desc_t buffer;
    sa_ctrl(sensor_index, SA_CTRL_GET_BUF, input_of(which), output_of(buffer));
    return buffer.valid ? &buffer.as<T>() : nullptr;
}

void publish(const awb_inst_t& inst, awb2_common_data_t& common)
{
    const auto* probability = get_result<int32_t>(inst.sensor_index, SunBuffer::kSceneProbability);
    const auto* strength = get_result<int32_t>(inst.sensor_index, SunBuffer::kStrength);
    const auto* classes = get_result<SunGrid<SunBlockClass>>(inst.sensor_index, SunBuffer::kBlockClasses);
    // All three buffers or none: if one is not valid, neither the properties nor the maps are
    // touched, so they cannot come from a mixture of runs.
    if (!probability || !strength || !classes)
        return;
    awb2_prop_set_valid(common.props, AWB2_PROP_SA_OUTDOOR_PROB);
    set_prop_values(common.props, AWB2_PROP_SA_OUTDOOR_PROB, *probability, *strength);
    // The module's classes are addressed by row and column, the property maps by the running index
    // of the cell. The class number is stored as a float because the maps hold nothing else.
    for (const GridCell cell : GridSize(inst.window.grid())) {
        const SunBlockClass& found = (*classes)[cell.y][cell.x];
        common.maps[AWB2_MAP_SA_CLASS].value[cell.index] = static_cast<float>(found.object_class);
        common.maps[AWB2_MAP_SA_CONF].value[cell.index] = found.confidence;
    }
}

// The order counts. The switch comes before a new map is taken, the statistics are reset before
// blocks are added, and the scene probability is calculated from those blocks before anything is
// published.
awb_result_t run(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    const uint32_t sensor_index = inst.sensor_index;
    sa_ctrl(sensor_index, SA_CTRL_SET_LOG, input_of(gen2.modules.sun_switches));
    // The module knows just two speeds here: 0 for one-shot and 1 for every other mode.
    sa_ctrl(sensor_index, SA_CTRL_SET_SPEED_MODE, input_of(uint32_t{inst.frame.speed_mode != AWB_SPEED_MODE_ONE_SHOT}));
    sa_ctrl(sensor_index, SA_CTRL_SET_STAT_FOV, input_of(sa_make_stat_fov(inst.frame)));
    // No request and a request to disable have the same effect: the assist is switched off.
    switch_sun_assist(sensor_index, gen2.modules.input.sun_request == EnableRequest::kEnable, inst.assist_inputs.sun,
                      inst.log);
    if (std::exchange(inst.assist_inputs.sun.is_new, 0))
        take_map(inst, gen2.exif_simulation);

    sa_ctrl(sensor_index, SA_CTRL_RESET_STAT);
    // Feeding the blocks is skipped while the assist is off. The steps after it are still taken,
    // and `publish` finds out for itself whether there is a result.
    if (sa_is_enabled(sensor_index))
        pass_parent_blocks(inst);
    // Recorded classes have to be in place before the calculation, which works on them. The
    // recorded probability has to follow it, or the calculation would overwrite it.
    replay(sensor_index, gen2.exif_simulation, SunReplayInput::Kind::kBlockClasses);
    // Only there to receive the output; `publish` reads the probability from the module's buffer,
    // where a replay may have replaced it.
    SceneProbabilities probabilities{};
    sa_ctrl(sensor_index, SA_CTRL_CALC_SCENE_PROB, {}, output_of(probabilities));
    replay(sensor_index, gen2.exif_simulation, SunReplayInput::Kind::kSceneProbability);
    publish(inst, gen2.common);
    return AWB_OK;
}

awb_result_t backup_dbg_info(awb_inst_t& inst, awb2_only_part_t& gen2)
{
    awb2_dbg_sun_assist_t summary{};
    int16_t probability = 0;
    constexpr size_t kClassesPerWord = 6; // of 5 bits each
    // Six classes of 5 bits take 30 of a word's 32 bits, so no class is split between two words.
    std::array<uint32_t, AWB_DBG_PB_NUM / kClassesPerWord> classes{};
    // Holds pointers to the three locals above, which the module fills directly. They are used
    // only if the call succeeds.
    SunDebugFields filled{&summary, &probability, classes.data()};

    awb2_dbg_info_desc_t& fields = gen2.debug_fields;
    if (sa_ctrl(inst.sensor_index, SA_CTRL_GET_DBG_INFO_V2, {}, output_of(filled)) == AssistResult::kOk) {
        fields.put(kDbgSunSummary, summary);
        fields.put(kDbgSunProbability, probability);
        fields.put(kDbgSunClassMap, classes);
    } else {
        // On failure, all three fields are cleared so that the debug block does not show an
        // earlier frame's values as current.
        for (const DbgField field : {kDbgSunSummary, kDbgSunProbability, kDbgSunClassMap})
            fields.clear(field);
    }
    return AWB_OK;
}

} // namespace

// The null is the init step, since `construct` calls `sa_init` itself.
const awb2_subm_ops_t kSunAssistRow = {construct, destroy, nullptr, set_nvram, run, backup_dbg_info, set_config};

} // namespace awb
