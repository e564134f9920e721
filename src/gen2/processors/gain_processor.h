// The gain processor (GainPx): fuses the predictions into one gain. Those of one level are averaged by their
// confidences; each level then takes its confidence's share of what the lower levels have left.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chroma_eq/tuning/gen2/processors.h"
#include "gen2/integrator/exchange.h"
#include "lut/debug_block.h"
#include "lut/lut_pool.h"
#include "runtime/control.h"
#include "runtime/log.h"

namespace awb {

enum gain_px_ctrl_id : uint32_t {
    e_gp_ctrl_init = 0,         ///< in: awb_print_func_t; a null printer stays as it is
    e_gp_ctrl_set_module_level, ///< in: GainPxModuleLevel
    e_gp_ctrl_set_module_data,  ///< in: GainPxModuleData
    e_gp_ctrl_set_dbg_log_en,   ///< in: int32_t
    e_gp_ctrl_get_result_gain,  ///< fuses; out: FusedGain
    e_gp_ctrl_reset,            ///< forgets the predictors
};

enum class GainPxStatus : uint32_t { kOk = 0, kBadRecord = 2 };

struct GainPxModuleLevel {
    uint32_t id;
    uint32_t level;
};

struct GainPxModuleData {
    uint32_t id = 0;
    float conf = 0;
    float rgain = 0;
    float bgain = 0;
    std::array<uint32_t, 3> extra{}; ///< only kept
};

struct gain_px_module_t : GainPxModuleData {
    uint32_t level = 0;
    float weight = 0; ///< its part in the last fusion
};

struct FusedGain {
    float rgain = 0;
    float bgain = 0;
    float conf = 0;
};

inline constexpr size_t kMaxGainModules = 64;

/// Up to kMaxGainModules items. The places behind them hold zeros.
template <typename T>
struct ModuleList {
    std::array<T, kMaxGainModules> places{};
    size_t count = 0;

    bool full() const { return count == places.size(); }
    void push_back(const T& item) { places[count++] = item; }
    std::span<T> items() { return std::span(places).first(count); }
    std::span<const T> items() const { return std::span(places).first(count); }
};

struct gain_px_state_t {
    Logger log{.level = 1};
    uint32_t sensor_index = 0;
    ModuleList<gain_px_module_t> entries; ///< by rising level
    ModuleList<uint16_t> ig_list;         ///< the predictors as the tuning lists them
    ModuleList<uint16_t> stat_list;       ///< those of them that predict the statistics gain
    FusedGain result;
};

struct gain_px_output_t : FusedGain {
    PerPredictor<float> weight{};
    float stat_weight = 0; ///< of the predictors that predict the statistics gain, together
};

/// Starts the processor over, without predictors.
void gain_px_allocate(uint32_t sensor_index, gain_px_state_t& state);

/// Records may be shorter than their type, but for that of e_gp_ctrl_set_dbg_log_en.
GainPxStatus gain_px_ctrl(gain_px_state_t& state, uint32_t id, ControlInput in, ControlOutput out);

/// Takes the predictors and their levels from the tuning. Without a 2D LUT there are none, and the result stays.
void gain_px_load_module_level(gain_px_state_t& state, const awb_gainpx_Param& param, const awb2_lut_pool_t& pool,
                               const awb_integrator_Param& integrator);

/// Hands the listed predictors their predictions and fuses them.
gain_px_output_t run_gain_processor(gain_px_state_t& state, const PerPredictor<awb2_ig_result_t>& predictions);

/// For a developer: no frame calls it.
void gain_px_print_modules(const gain_px_state_t& state);

/// The fused gain, and the listed predictors that had any confidence.
void gain_px_backup_dbg_info(const gain_px_state_t& state, awb_rotation_t rotation, awb2_dbg_info_desc_t& fields);

} // namespace awb
