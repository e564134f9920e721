#include "hwstat/adaptor.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

#include "hwstat/convert/conversion.h"
#include "hwstat/hdr_remap.h"
#include "hwstat/hls_view.h"
#include "hwstat/parse/parser.h"
#include "runtime/gain.h"

namespace awb {
namespace {

struct ParserSet {
    ParseResult (*parse)(const ParseJob& job, hw_adapt_hls_out_t& out);
    void (*control)(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out) = nullptr;
};

/// By ISP platform id, from 1.
constexpr std::array<ParserSet, HW_ADAPT_PLF_V8_0> kParserSets{{
    {awb_stat_main_v4_6},
    {awb_stat_main_v4_6},
    {awb_stat_main_v5_0},
    {awb_stat_main_v6_0},
    {awb_stat_main_v6_s},
    {awb_stat_main_v7_0, awb_stat_ctrl_v7_0},
    {awb_stat_main_v7_s, awb_stat_ctrl_v7_s},
    {awb_stat_main_v8_0, awb_stat_ctrl_v8_0},
}};

/// A device has one ISP, so the instance that was initialised last chooses for all.
Relaxed<const ParserSet*> selected_set;

/// Guards what the posting and the frame thread share in a context. It is held only to copy records.
std::mutex shared_state_mutex;

void report_unsupported(const hw_adapt_ctx_t& ctx, const char* step)
{
    AWB_LOG_ALWAYS(ctx.log, "[%s][%d] Error, unsupport platform:%d\n", step, ctx.sensor_index, ctx.platform);
}

/// Null, with a log line, until an instance with a known ISP has been initialised.
const ParserSet* parser_set(const hw_adapt_ctx_t& ctx, const char* step)
{
    const ParserSet* set = selected_set;
    if (!set)
        report_unsupported(ctx, step);
    return set;
}

void do_plf_init(const hw_adapt_ctx_t& ctx)
{
    if (ctx.platform >= 1 && ctx.platform <= kParserSets.size())
        selected_set = &kParserSets[ctx.platform - 1];
    else
        report_unsupported(ctx, __func__);
}

/// No parser has anything to set up, so this only reports that there is none.
void do_pars_init(const hw_adapt_ctx_t& ctx)
{
    parser_set(ctx, __func__);
}

/// Lays the caller's record over the kept one and returns the outcome.
template <typename Record>
Record take(Record& kept, ControlInput in)
{
    const std::scoped_lock lock(shared_state_mutex);
    std::memcpy(static_cast<void*>(&kept), in.data, in.size);
    return kept;
}

hw_adapt_hls_info_t current_info(const hw_adapt_ctx_t& ctx)
{
    const std::scoped_lock lock(shared_state_mutex);
    return ctx.info;
}

ParseResult do_pars_aao_to_hls(hw_adapt_ctx_t& ctx, const hw_adapt_aao_in_t& in, hw_adapt_hls_out_t& out)
{
    ParseResult result;
    if (const ParserSet* set = parser_set(ctx, __func__))
        result =
            set->parse({ctx.sensor_index, ctx.log.at(in.log_switch), ctx.platform, current_info(ctx).config, in}, out);
    result.platform = ctx.platform;
    result.multi_exposure = in.multi_exposure != 0;
    result.hdr_ratio = in.hdr_ratio;
    result.hdr_mode = in.hdr_mode;

    const std::scoped_lock lock(shared_state_mutex);
    return ctx.info.parse = result;
}

void convert(hw_adapt_ctx_t& ctx, const hw_adapt_algo_in_t& in, const hw_adapt_algo_out_t& out)
{
    const hw_adapt_hls_info_t info = current_info(ctx);
    const uint32_t scale =
        do_pars_hls_to_algo({ctx.sensor_index, ctx.log.at(in.log_switch), info.cal, info.config, in, out});

    const std::scoped_lock lock(shared_state_mutex);
    ctx.info.fullbit_scale = scale;
    ctx.info.info_word = in.info_word;
    ctx.info.vgamma = in.vgamma;
}

void do_pars_main(hw_adapt_ctx_t& ctx, hw_adapt_pars_in_t in, hw_adapt_algo_out_t out)
{
    const bool is_new = !ctx.local_buffer;
    if (is_new) {
        const uint32_t size = hls_buffer_size(ctx.platform, true);
        ctx.local_buffer.reset(new (std::nothrow) std::byte[size]());
        ctx.local_buffer_size = ctx.local_buffer ? size : 0;
    }
    void* const buffer = ctx.local_buffer.get();
    AWB_LOG_AT(ctx.log, in.aao.log_switch,
               is_new ? "[%d][%s] - Create Local_buf:%p Size:%d\n" : "[%d][%s] - Local_buf:%p Size:%d\n",
               ctx.sensor_index, __func__, buffer, ctx.local_buffer_size);

    out.request |= in.aao.multi_exposure ? kRequestMultiExposure : kRequestSingleExposure;
    hw_adapt_hls_out_t parsed{.request = out.request, .buffer = buffer, .capacity = ctx.local_buffer_size};
    in.algo.parse = do_pars_aao_to_hls(ctx, in.aao, parsed);
    in.algo.hls = buffer;
    out.request |= kRequestConversion;
    convert(ctx, in.algo, out);
}

void do_pars_ctrl(const hw_adapt_ctx_t& ctx, uint32_t id, ControlInput in, ControlOutput out)
{
    if (const ParserSet* set = parser_set(ctx, __func__); set && set->control)
        set->control(ctx.log, id, in, out.as<awb_hw_info_t>());
}

template <typename Record>
Record descriptor_in(ControlOutput out)
{
    return ControlInput{out.data, out.size}.zero_extended<Record>();
}

void parse_into_callers_buffer(hw_adapt_ctx_t& ctx, ControlInput in, ControlOutput out)
{
    auto descriptor = descriptor_in<hw_adapt_hls_out_t>(out);
    descriptor.result = do_pars_aao_to_hls(ctx, take(ctx.input.aao, in), descriptor);
    out.write(descriptor);
}

void describe_host_buffer(hw_adapt_ctx_t& ctx, ControlInput in)
{
    hw_adapt_hls_out_t nowhere;
    const ParseResult result = do_pars_aao_to_hls(ctx, take(ctx.input.aao, in), nowhere);
    const std::scoped_lock lock(shared_state_mutex);
    ctx.host_buffer_parse = result;
}

uint32_t last_log_switch(const hw_adapt_ctx_t& ctx)
{
    const std::scoped_lock lock(shared_state_mutex);
    return ctx.input.aao.log_switch;
}

void free_local_buffer(hw_adapt_ctx_t& ctx)
{
    const Logger log = ctx.log.at(last_log_switch(ctx));
    AWB_LOG(log, "[%d][hw_adapt] ctrl(%d) - Free Local_buf:%p Size:%d\n", ctx.sensor_index,
            e_hw_adaptor_ctrl_free_local_buf, static_cast<void*>(ctx.local_buffer.get()), ctx.local_buffer_size);
    ctx.local_buffer.reset();
    ctx.local_buffer_size = 0;
    AWB_LOG(log, "[%d][hw_adapt] ctrl(%d) - Free Local_buf:%p Size:%d and reset\n", ctx.sensor_index,
            e_hw_adaptor_ctrl_free_local_buf, static_cast<void*>(ctx.local_buffer.get()), ctx.local_buffer_size);
}

/// Which records an id has, and so which line reports a bad one.
enum class Records { kNone, kIn, kOut, kInAndOut, kInByAddress, kInAndRegisters };

struct ControlRule {
    Records records = Records::kNone;
    uint32_t max_in = 0;
    uint32_t max_out = 0;
    hw_adapt_status_t refusal = kHwAdaptBadInput;
    /// Of records that may be shorter than their types. The ids see none that the caller cut: a record that they zero-
    /// extend has it null, and one that they lay over a kept record leaves the kept address as it was.
    AddressOffsets in_addresses = {};
    AddressOffsets out_addresses = {};
};

constexpr size_t kStatisticsAddress[] = {offsetof(hw_adapt_aao_in_t, aao)};
constexpr size_t kBlockStatisticsAddress[] = {offsetof(hw_adapt_algo_in_t, hls)};
constexpr size_t kParseInputAddresses[] = {offsetof(hw_adapt_pars_in_t, aao.aao),
                                           offsetof(hw_adapt_pars_in_t, algo.hls)};
constexpr size_t kParseOutputAddress[] = {offsetof(hw_adapt_hls_out_t, buffer)};
constexpr size_t kBlockAddresses[] = {offsetof(hw_adapt_algo_out_t, le), offsetof(hw_adapt_algo_out_t, se)};
constexpr size_t kDebugInfoAddress[] = {offsetof(awb_ai_remap_input_t, exif)};

/// By control id.
constexpr std::array<ControlRule, 12> kControlRules{{
    {Records::kIn, sizeof(hw_adapt_config_t), 0, kHwAdaptBadConfig},
    {Records::kIn, sizeof(hw_adapt_pars_in_t), 0, kHwAdaptBadInput, kParseInputAddresses},
    {Records::kInAndOut, sizeof(hw_adapt_aao_in_t), sizeof(hw_adapt_hls_out_t), kHwAdaptBadInput, kStatisticsAddress,
     kParseOutputAddress},
    {Records::kInAndOut, sizeof(hw_adapt_algo_in_t), sizeof(hw_adapt_algo_out_t), kHwAdaptBadInput,
     kBlockStatisticsAddress, kBlockAddresses},
    {Records::kInAndOut, sizeof(hw_adapt_pars_in_t), sizeof(hw_adapt_algo_out_t), kHwAdaptBadInput,
     kParseInputAddresses, kBlockAddresses},
    {Records::kOut, 0, sizeof(HlsResult), kHwAdaptBadOutput},
    {},
    {Records::kOut, 0, sizeof(hw_adapt_hls_info_t), kHwAdaptBadOutput},
    {Records::kInByAddress, sizeof(hw_adapt_aao_in_t), 0, kHwAdaptBadInput, kStatisticsAddress},
    {Records::kInAndRegisters, sizeof(hw_adapt_hdr_in_t), UINT32_MAX},
    {},
    {Records::kInAndRegisters, sizeof(awb_ai_remap_input_t), UINT32_MAX, kHwAdaptBadInput, kDebugInfoAddress},
}};

bool accepts(const ControlRule& rule, ControlInput in, ControlOutput out)
{
    return (rule.max_in == 0 || (in.data && in.size <= rule.max_in)) &&
           (rule.max_out == 0 || (out.data && out.size <= rule.max_out));
}

void log_refusal(const hw_adapt_ctx_t& ctx, uint32_t id, ControlInput in, ControlOutput out)
{
    const ControlRule& rule = kControlRules[id];
    const uint32_t max_in = rule.max_in;
    const uint32_t max_out = rule.max_out;
    const uint32_t sensor_index = ctx.sensor_index;
    switch (rule.records) {
    case Records::kIn:
        return AWB_LOG_ALWAYS(ctx.log, "[%d][hw_adapt] Err: ctrl(%d) - nullptr or size mismatch in:(%d, %d)\n",
                              sensor_index, id, in.size, max_in);
    case Records::kOut:
        return AWB_LOG_ALWAYS(ctx.log, "[%d][hw_adapt] Err: ctrl(%d) - nullptr or size mismatch out:(%d, %d)\n",
                              sensor_index, id, out.size, max_out);
    case Records::kInAndOut:
        return AWB_LOG_ALWAYS(
            ctx.log, "[%d][hw_adapt] Err: ctrl(%d) - nullptr or size mismatch in(%x):(%d, %d) out(%x):(%d, %d)\n",
            sensor_index, id, low_bits(in.data), in.size, max_in, low_bits(out.data), out.size, max_out);
    case Records::kInByAddress:
        return AWB_LOG_ALWAYS(ctx.log, "[%d][hw_adapt] Err: ctrl(%d) - nullptr or size mismatch in(%x):(%d, %d)\n",
                              sensor_index, id, low_bits(in.data), in.size, max_in);
    case Records::kInAndRegisters:
        return AWB_LOG_ALWAYS(ctx.log,
                              "[%d][hw_adapt] Err: ctrl(%d) - nullptr or size mismatch in(%x):(%d, %d) out(%x)\n",
                              sensor_index, id, low_bits(in.data), in.size, max_in, low_bits(out.data));
    case Records::kNone:
        return;
    }
}

void serve(hw_adapt_ctx_t& ctx, uint32_t id, ControlInput in, ControlOutput out)
{
    switch (id) {
    case e_hw_adaptor_ctrl_set_config:
        take(ctx.info.config, in);
        return;
    case e_hw_adaptor_ctrl_set_pars_input:
        take(ctx.input, in);
        return;
    case e_hw_adaptor_ctrl_aao_to_hls:
        return parse_into_callers_buffer(ctx, in, out);
    case e_hw_adaptor_ctrl_hls_to_algo:
        return convert(ctx, take(ctx.input.algo, in), descriptor_in<hw_adapt_algo_out_t>(out));
    case e_hw_adaptor_ctrl_aao_to_algo:
        return do_pars_main(ctx, take(ctx.input, in), descriptor_in<hw_adapt_algo_out_t>(out));
    case e_hw_adaptor_ctrl_get_hls_result:
        return out.write(current_info(ctx).parse.hls_result);
    case e_hw_adaptor_ctrl_get_hls_info:
        return out.write(current_info(ctx));
    case e_hw_adaptor_ctrl_set_hls_buf:
        return describe_host_buffer(ctx, in);
    case e_hw_adaptor_ctrl_remap_hdr_wb_output:
    case e_hw_adaptor_ctrl_ai_remap_hdr_wb_output:
        return do_pars_ctrl(ctx, id, in, out);
    case e_hw_adaptor_ctrl_free_local_buf:
        return free_local_buffer(ctx);
    }
}

} // namespace

hw_adapt_config_t hw_adapt_config_of(const awb_stat_config_t& config)
{
    hw_adapt_config_t result{.rotation = config.rotation,
                             .luminance_shift = static_cast<uint32_t>(std::max(config.err_shift_bit, 0)),
                             .width = static_cast<uint32_t>(config.win_num_x),
                             .height = static_cast<uint32_t>(config.win_num_y),
                             .block_width = static_cast<uint32_t>(config.win_size_x),
                             .block_height = static_cast<uint32_t>(config.win_size_y)};
    const awb_light_bounds_t& bounds = config.light_bounds;
    for (size_t light = 0; light < AWB_LIGHT_NUM; ++light)
        result.light_areas[light] = {bounds.x_max[light], bounds.x_min[light], bounds.y_max[light],
                                     bounds.y_min[light]};
    return result;
}

void hw_adapt_set_info(hw_adapt_ctx_t& ctx, const hw_adapt_info_t& info)
{
    ctx.platform = info.platform;
    ctx.log.print = info.printers.print ? info.printers.print : awb_default_print;
    ctx.log.print_err = info.printers.print_err ? info.printers.print_err : awb_default_print_err;
}

void hw_adapt_init(uint32_t sensor_index, hw_adapt_ctx_t& ctx)
{
    ctx.sensor_index = sensor_index;
    ctx.local_buffer.reset();
    ctx.local_buffer_size = 0;
    {
        const std::scoped_lock lock(shared_state_mutex);
        ctx.info = {.cal = {.gain_h = kUnityGain, .gain_m = kUnityGain, .gain_l = kUnityGain},
                    .config = ctx.info.config};
        ctx.input = {};
        ctx.host_buffer_parse = {};
    }
    do_plf_init(ctx);
    do_pars_init(ctx);
}

void hw_adapt_set_data(hw_adapt_ctx_t& ctx, const hw_adapt_cal_t& cal)
{
    take(ctx.info.cal, input_of(cal));
}

void hw_adapt_notify(const hw_adapt_ctx_t& ctx, uint32_t event)
{
    if (event == 0)
        AWB_LOG_ALWAYS(ctx.log, "[%d][hw_adapt] Err: Unknown event(%d) \n", ctx.sensor_index, event);
}

hw_adapt_status_t hw_adapt_ctrl(hw_adapt_ctx_t& ctx, uint32_t id, ControlInput in, ControlOutput out)
{
    if (id >= kControlRules.size())
        return kHwAdaptOk;
    const ControlRule& rule = kControlRules[id];
    if (!accepts(rule, in, out)) {
        log_refusal(ctx, id, in, out);
        return rule.refusal;
    }
    serve(ctx, id, in.whole_addresses(rule.in_addresses), out.whole_addresses(rule.out_addresses));
    return kHwAdaptOk;
}

ParseResult hw_adapt_host_buffer_parse(const hw_adapt_ctx_t& ctx)
{
    const std::scoped_lock lock(shared_state_mutex);
    return ctx.host_buffer_parse;
}

} // namespace awb
