#include "runtime/logarithm.h"

#include "runtime/fixed_point.h"

namespace awb {
namespace {

/// ln(i) up to 4096, by the series of ln(i / (i - 1)): the standard logarithm is not constexpr.
constexpr auto kNaturalLog = [] {
    std::array<double, 4097> logs{};
    for (int i = 2; i <= 4096; ++i) {
        const double z = 1.0 / (2 * i - 1);
        double half_step = 0;
        double power = z;
        for (int k = 1; power > 1e-18; k += 2, power *= z * z)
            half_step += power / k;
        logs[i] = logs[i - 1] + 2 * half_step;
    }
    return logs;
}();

/// scale x the logarithm of value / unit to `base`, rounded.
constexpr int32_t scaled_log(int scale, int base, int value, int unit)
{
    const double exact = scale * (kNaturalLog[value] - kNaturalLog[unit]) / kNaturalLog[base];
    return saturate_cast<int32_t>(exact < 0 ? exact - 0.5 : exact + 0.5);
}

template <size_t Size, typename Function>
constexpr std::array<int32_t, Size> tabulate(Function entry)
{
    std::array<int32_t, Size> table{};
    for (size_t i = 0; i < Size; ++i)
        table[i] = entry(static_cast<int32_t>(i));
    return table;
}

constexpr int32_t kLastBreakpoint = 255;

/// The breakpoints lie further apart where the curve is flatter. This is the distance from the one before.
constexpr int32_t breakpoint_step(int32_t i)
{
    return i < 128 ? 4 : i < 192 ? 8 : i < 224 ? 32 : 64;
}

constexpr auto kBreakpointPositions =
    tabulate<kLastBreakpoint + 1>([position = 0](int32_t i) mutable { return position += breakpoint_step(i); });

constexpr auto kBreakpointValues = tabulate<kLastBreakpoint + 1>(
    [](int32_t i) { return std::max(scaled_log(256, 2, kBreakpointPositions[i], 16), 0); });

constexpr int32_t kMaxRatio = 2047;

constexpr auto kLog10Table =
    tabulate<kMaxRatio + 1>([](int32_t ratio) { return scaled_log(16384, 10, std::max(ratio, 1), 512); });

} // namespace

constinit const Table12Bit kLog2Table = tabulate<kMax12Bit + 1>([](int32_t i) { return scaled_log(256, 2, i, 1); });

constinit const Table12Bit kLog2Over16Table = tabulate<kMax12Bit + 1>([hi = 1](int32_t x) mutable {
    if (x > kBreakpointPositions[hi])
        ++hi;
    const int32_t rise = kBreakpointValues[hi] - kBreakpointValues[hi - 1];
    return kBreakpointValues[hi - 1] + awb_div_round((x - kBreakpointPositions[hi - 1]) * rise, breakpoint_step(hi));
});

constinit const Table12Bit kReciprocalTable =
    tabulate<kMax12Bit + 1>([](int32_t i) { return awb_div_round(kMax12Bit << kReciprocalBits, i); });

std::span<const int32_t, 256> awb_get_log2_lut()
{
    return std::span(kLog2Table).first<256>();
}

int32_t awb_log2_inverse(int32_t log)
{
    if (log <= 0)
        return kBreakpointPositions.front();
    if (log == kBreakpointValues.back())
        return kMax12Bit;

    const auto above = std::upper_bound(kBreakpointValues.begin(), kBreakpointValues.end() - 1, log);
    const auto i = static_cast<int32_t>(above - kBreakpointValues.begin()) - 1;
    // Where the spacing widens this is the step before the breakpoint, up to 2% short. Tunings are made against it.
    const int32_t step = breakpoint_step(i);
    return kBreakpointPositions[i] +
           awb_div_round((log - kBreakpointValues[i]) * step, kBreakpointValues[i + 1] - kBreakpointValues[i]);
}

int32_t awb_log10_q14(int32_t ratio)
{
    constexpr int32_t kMinRatio = 52;
    return kLog10Table[std::clamp(ratio, kMinRatio, kMaxRatio)];
}

int32_t awb_exp10_q14(int32_t log)
{
    log = std::clamp(log, kLog10Table[1], kLog10Table.back());
    const auto above = std::lower_bound(kLog10Table.begin() + 2, kLog10Table.end(), log);
    const auto hi = static_cast<int32_t>(above - kLog10Table.begin());
    return kLog10Table[hi] - log < log - kLog10Table[hi - 1] ? hi : hi - 1;
}

int32_t awb_exp10_q14_scaled(int32_t log2)
{
    // Far enough out to give the end values, and near enough for the product to fit.
    constexpr int32_t kLimit = 1 << 16;
    return awb_exp10_q14(std::clamp(log2, -kLimit, kLimit) * 4932 / 512);
}

} // namespace awb
