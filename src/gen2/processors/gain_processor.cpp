#include "gen2/processors/gain_processor.h"

#include <algorithm>

#include "runtime/chroma.h"

namespace awb {
namespace {

using Modules = std::span<gain_px_module_t>;

struct Rule {
    const char* name;
    SizeRule in;
    SizeRule out;
};

constexpr Rule kRules[] = {
    {"e_gp_ctrl_init", kUpTo<awb_print_func_t>, kAnySize},
    {"e_gp_ctrl_set_module_level", kUpTo<GainPxModuleLevel>, kAnySize},
    {"e_gp_ctrl_set_module_data", kUpTo<GainPxModuleData>, kAnySize},
    {"e_gp_ctrl_set_dbg_log_en", kExactly<int32_t>, kAnySize},
    {"e_gp_ctrl_get_result_gain", kAnySize, kUpTo<FusedGain>},
    {"e_gp_ctrl_reset", kAnySize, kAnySize},
};

/// For the lines of every load and estimate.
Logger routine_log(const gain_px_state_t& state)
{
    return state.log.level != 0 ? global_logger() : state.log;
}

/// Not a stable sort. Debug records show the order that it leaves within a level.
void gain_px_sort_by_level(Modules modules)
{
    if (modules.size() < 2)
        return;
    size_t low_end = 0;
    for (gain_px_module_t& module : modules) {
        if (module.level <= modules.back().level)
            std::swap(modules[low_end++], module);
    }
    gain_px_sort_by_level(modules.first(low_end - 1));
    gain_px_sort_by_level(modules.subspan(low_end));
}

gain_px_module_t* find_module(gain_px_state_t& state, uint32_t id)
{
    for (gain_px_module_t& module : state.entries.items()) {
        if (module.id == id)
            return &module;
    }
    return nullptr;
}

void gain_px_set_module_level(gain_px_state_t& state, GainPxModuleLevel request)
{
    if (gain_px_module_t* module = find_module(state, request.id)) {
        module->level = request.level;
    } else if (state.entries.full()) {
        AWB_LOG_ALWAYS(state.log, "[%d][%s] reach max capacity %d\n", state.sensor_index, __func__,
                       int{kMaxGainModules});
        return;
    } else {
        state.entries.push_back({{.id = request.id}, request.level});
    }
    gain_px_sort_by_level(state.entries.items());
}

void gain_px_set_module_data(gain_px_state_t& state, const GainPxModuleData& data)
{
    if (GainPxModuleData* module = find_module(state, data.id))
        *module = data;
    else
        AWB_LOG_ALWAYS(state.log, "[%d][%s] predictor(%d)not exist\n", state.sensor_index, __func__, data.id);
}

/// Averages one level and gives each of its modules its weight within it.
FusedGain fuse_level(Modules level)
{
    float total = 0;
    for (gain_px_module_t& module : level) {
        module.weight = 1;
        total += module.conf;
    }
    if (level.size() == 1)
        return {level[0].rgain, level[0].bgain, level[0].conf};
    if (level.size() == kMaxGainModules)
        return {};
    if (total == 0)
        return {AWB_GAIN_UNIT, AWB_GAIN_UNIT, 0};

    FusedGain fused;
    for (gain_px_module_t& module : level) {
        module.weight = module.conf / total;
        fused.rgain += module.weight * module.rgain;
        fused.bgain += module.weight * module.bgain;
        // Agreeing predictors do not add up to more certainty than the surest of them has.
        fused.conf = std::max(fused.conf, module.conf);
    }
    return fused;
}

ModuleList<FusedGain> fuse_each_level(Modules modules)
{
    ModuleList<FusedGain> levels;
    while (!modules.empty()) {
        const auto end = std::find_if(modules.begin(), modules.end(),
                                      [&](const gain_px_module_t& module) { return module.level != modules[0].level; });
        levels.push_back(fuse_level({modules.begin(), end}));
        modules = {end, modules.end()};
    }
    return levels;
}

/// Replaces each level's confidence by its share. While no level has any, the gain stays `previous`.
FusedGain share_out(std::span<FusedGain> levels, const FusedGain& previous)
{
    FusedGain sum;
    float remaining = 1;
    for (FusedGain& level : levels) {
        level.conf *= remaining;
        remaining -= level.conf;
        sum = {sum.rgain + level.rgain * level.conf, sum.bgain + level.bgain * level.conf, sum.conf + level.conf};
    }
    const float taken = 1 - remaining;
    if (taken == 0)
        return {previous.rgain, previous.bgain, 0};
    return {sum.rgain / taken, sum.bgain / taken, sum.conf};
}

FusedGain fuse(gain_px_state_t& state)
{
    ModuleList<FusedGain> levels = fuse_each_level(state.entries.items());
    if (levels.count == 1)
        state.result = levels.places[0];
    else if (levels.count > 1)
        state.result = share_out(levels.items(), state.result);

    // By its number, which is its position only while no level is empty.
    for (gain_px_module_t& module : state.entries.items())
        module.weight *= module.level < levels.count ? levels.places[module.level].conf : 0;
    return state.result;
}

bool predicts_stat_gain(const awb2_ig_gain_param_t& gain)
{
    return gain.source == AWB2_IG_GAIN_FROM_PROPS && gain.prop_x == AWB2_PROP_STAT_GAIN_R &&
           gain.prop_y == AWB2_PROP_STAT_GAIN_B;
}

void list_predictor(gain_px_state_t& state, float key, uint32_t level, const awb_integrator_Param& integrator)
{
    const int32_t listed = saturate_cast<int32_t>(key);
    const uint16_t ig = listed >= 0 && listed < AWB2_IG_NUM ? static_cast<uint16_t>(listed) : 0;
    gain_px_set_module_level(state, {ig, level});
    // Log readers know this text. Its "% to" prints the position in octal, which is why it is no checked literal.
    static const char* format = "[GainPx] set level:% to IG:%d";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    AWB_LOG(routine_log(state), format, state.ig_list.count, ig);
#pragma GCC diagnostic pop
    state.ig_list.push_back(ig);
    if (predicts_stat_gain(integrator.predictors[ig].gain))
        state.stat_list.push_back(ig);
}

} // namespace

void gain_px_allocate(uint32_t sensor_index, gain_px_state_t& state)
{
    state = {.sensor_index = sensor_index};
}

GainPxStatus gain_px_ctrl(gain_px_state_t& state, uint32_t id, ControlInput in, ControlOutput out)
{
    if (id >= std::size(kRules))
        return GainPxStatus::kOk;
    if (!kRules[id].in.accepts(in) || !kRules[id].out.accepts(out)) {
        AWB_LOG_ALWAYS(state.log, "[%d][%s]parameter error\n", state.sensor_index, kRules[id].name);
        return GainPxStatus::kBadRecord;
    }

    switch (static_cast<gain_px_ctrl_id>(id)) {
    case e_gp_ctrl_init: {
        const auto [print, print_err] =
            in.whole_addresses(kOnlyAddresses<awb_print_func_t>).zero_extended<awb_print_func_t>();
        state.log.print = print ? print : state.log.print;
        state.log.print_err = print_err ? print_err : state.log.print_err;
        break;
    }
    case e_gp_ctrl_set_module_level:
        gain_px_set_module_level(state, in.zero_extended<GainPxModuleLevel>());
        break;
    case e_gp_ctrl_set_module_data:
        gain_px_set_module_data(state, in.zero_extended<GainPxModuleData>());
        break;
    case e_gp_ctrl_set_dbg_log_en:
        state.log.level = std::max(in.as<int32_t>(), 0);
        break;
    case e_gp_ctrl_get_result_gain:
        out.write(fuse(state));
        break;
    case e_gp_ctrl_reset:
        state.entries = {};
        break;
    }
    return GainPxStatus::kOk;
}

void gain_px_load_module_level(gain_px_state_t& state, const awb_gainpx_Param& param, const awb2_lut_pool_t& pool,
                               const awb_integrator_Param& integrator)
{
    state.entries = {};
    state.ig_list = {};
    state.stat_list = {};
    AWB_LOG(routine_log(state), "[GainPx] load gain px setting from lut %d", param.module_level_lut);
    const LutTable levels = param.module_level_lut != 0 ? pool.main.lut_2d(param.module_level_lut) : LutTable{};
    for (uint32_t level = 0; level < levels.keys.size(); ++level) {
        for (const float key : pool.main.curve(levels.first_record + level).keys) {
            if (state.ig_list.full())
                return;
            list_predictor(state, key, level, integrator);
        }
    }
}

gain_px_output_t run_gain_processor(gain_px_state_t& state, const PerPredictor<awb2_ig_result_t>& predictions)
{
    const Logger log = routine_log(state);
    for (const uint16_t ig : state.ig_list.items()) {
        const auto& [conf, r, b] = predictions[ig];
        gain_px_set_module_data(state, {ig, conf, r, b});
        AWB_LOG(log, "[GP] ig:%d, conf:%f, rgain:%f, bgain:%f\n", ig, conf, r, b);
    }

    gain_px_output_t output{fuse(state)};
    // Both lists are in the same order unless the tuning names a predictor twice.
    for (size_t i = 0; i < state.ig_list.count; ++i)
        output.weight[state.ig_list.places[i]] = state.entries.places[i].weight;
    for (const uint16_t ig : state.stat_list.items())
        output.stat_weight += output.weight[ig];
    return output;
}

void gain_px_print_modules(const gain_px_state_t& state)
{
    int index = 0;
    for (const gain_px_module_t& module : state.entries.items()) {
        AWB_LOG(state.log, "IDX %d:\n  id: %d\n  conf: %f\n  r: %f\n  b: %f\n", index, module.id, module.conf,
                module.rgain, module.bgain);
        ++index;
    }
}

void gain_px_backup_dbg_info(const gain_px_state_t& state, awb_rotation_t rotation, awb2_dbg_info_desc_t& fields)
{
    awb_gain_t gain = kUnityGain;
    awb_xy_t point{};
    if (state.result.conf > 0) {
        gain = {saturate_cast<uint32_t>(state.result.rgain), AWB_GAIN_UNIT,
                saturate_cast<uint32_t>(state.result.bgain)};
        point = awb_gain_to_xy(gain, rotation);
    }
    fields.put(kDbgFusedResult, words16(gain.r, gain.b, point.x, point.y));

    fields.clear(kDbgFusedIg, kDbgFusedGainB + 1 - kDbgFusedIg);
    for (size_t i = 0; i < state.ig_list.count; ++i) {
        const gain_px_module_t& module = state.entries.places[i];
        if (!(module.conf > 0))
            continue;
        fields.append(kDbgFusedIg, static_cast<uint8_t>(state.ig_list.places[i]));
        fields.append(kDbgFusedLevel, static_cast<uint8_t>(module.level));
        fields.append(kDbgFusedConf, saturate_cast<uint8_t>(module.conf * 255));
        fields.append(kDbgFusedGainR, saturate_cast<uint16_t>(module.rgain));
        fields.append(kDbgFusedGainB, saturate_cast<uint16_t>(module.bgain));
    }
}

} // namespace awb
