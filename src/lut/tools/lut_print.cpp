#include "lut/tools/lut_print.h"

#include <cstdio>
#include <string>

#include "runtime/log.h"

namespace awb {
namespace {

constexpr size_t kMaxLineLength = 1024;

void print_row(const Logger& log, std::string line, std::span<const float> words)
{
    for (const float word : words) {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%8.2f,", word);
        if (line.size() + length > kMaxLineLength)
            break;
        line += text;
    }
    AWB_LOG(log, "[LUT] %s\n", line.c_str());
}

void print_curve(const Logger& log, const LutCurve& curve)
{
    print_row(log, "  key: ", curve.keys);
    print_row(log, "value: ", curve.values);
}

void print_table_2d(const Logger& log, const awb2_lut_set_t& set, const LutTable& table)
{
    for (size_t i = 0; i < table.keys.size(); ++i) {
        AWB_LOG(log, "[LUT] 2D-%d: %8.2f,\n", static_cast<int>(i), table.keys[i]);
        print_curve(log, set.curve(table.first_record + i));
    }
}

void print_table_3d(const Logger& log, const awb2_lut_set_t& set, const LutTable& table)
{
    for (size_t i = 0; i < table.keys.size(); ++i) {
        AWB_LOG(log, "[LUT] 3D-%d: %8.2f,\n", static_cast<int>(i), table.keys[i]);
        print_table_2d(log, set, set.table_2d(table.first_record + i));
    }
}

} // namespace

void awb2_lut_print(const awb2_lut_pool_t& pool, uint32_t id)
{
    const Logger log = global_logger();
    const awb2_lut_desc_t* lut = pool.main.luts.find(id);
    if (!lut)
        return;
    if (lut->type == AWB2_LUT_0D)
        AWB_LOG(log, "[LUT] 0D:  %8.2f,\n", awb2_lut_get_default(pool, id));
    if (lut->type == AWB2_LUT_1D)
        print_curve(log, pool.main.lut_1d(id));
    print_table_2d(log, pool.main, pool.main.lut_2d(id));
    print_table_3d(log, pool.main, pool.main.lut_3d(id));
}

} // namespace awb
