/*
 * Serves two commands that program the HDR registers of an ISP generation. The first writes gains,
 * nodes and slopes from the host's record and hands the record back as it was used. The second
 * starts from registers that the host supplies, moves their nodes to another scale and fits the
 * slopes again. Both run through remap, where the type of the registers selects the overloads of
 * write_registers and fit_slopes.
 */
#include "hwstat/hdr_remap.h"

#include <algorithm>
#include <iterator>

#include "hwstat/adaptor.h"
#include "hwstat/hdr_slopes.h"
#include "runtime/fixed_point.h"
#include "runtime/gain.h"

namespace awb {
namespace {

/// What ISP 7.0 and 7s have in common.
template <typename Registers>
void write_segment(const hdrwb_se_output_t& se, Registers& registers)
{
    registers.valid = se.valid;
    registers.state = se.state;
    // The record has one gain for each exposure, so all entries of the array get the same one.
    std::fill(std::begin(registers.le_gain), std::end(registers.le_gain), se.le_gain);
    std::fill(std::begin(registers.se_gain), std::end(registers.se_gain), se.se_gain);
    registers.start_node = se.start_node;
    registers.stop_node = se.stop_node;
    registers.lower_slopes = se.lower_slopes;
    registers.slopes = se.slopes;
}

void write_registers(const Logger&, hw_adapt_hdr_in_t& in, awb_hdr_regs_v7_0_t& registers)
{
    constexpr int32_t kBeyondAnyLevel = 0x3ffffe;
    write_segment(in.se, registers);
    std::fill(std::begin(registers.upper_nodes), std::end(registers.upper_nodes), kBeyondAnyLevel);
    std::fill(std::begin(registers.upper_slopes), std::end(registers.upper_slopes), in.se.upper_slopes);
}

void write_registers(const Logger&, hw_adapt_hdr_in_t& in, awb_hdr_regs_v7_s_t& registers)
{
    write_segment(in.se, registers);
    registers.upper_slopes = in.se.upper_slopes;
    const awb_gain_t& le = in.se.le_gain;
    const awb_gain_t& se = in.se.se_gain;
    const awb_slopes_t& slopes = in.se.slopes;
    // These combine values already in the record, so they have to follow any change to it. With
    // nodes 1000 and 3000, for example, the last one is 3000 - 2 x 1000 = 1000.
    registers.derived[0] = 4 * se.r - le.r;
    registers.derived[1] = se.b + se.r - le.b;
    registers.derived[2] = 4 * le.b - se.r;
    registers.derived[3] = se.b + 2 * le.r - le.b;
    registers.derived[4] = se.b + le.g - 4 * se.r;
    registers.derived[5] = 2 * slopes.b + 4 * slopes.r;
    registers.derived[6] = 2 * (slopes.r + slopes.b);
    registers.derived[7] = in.se.stop_node - 2 * in.se.start_node;
}

void set_diagonal(int32_t (&matrix)[9], int32_t r, int32_t g, int32_t b)
{
    const Matrix3 diagonal{r, 0, 0, 0, g, 0, 0, 0, b};
    std::copy(diagonal.begin(), diagonal.end(), matrix);
}

// For these registers overload resolution prefers this plain function to the template below, so
// they get nine matrix slopes instead of three.
void fit_slopes(awb_hdr_regs_v8_0_t& registers)
{
    const Matrix3 slopes = hdr_matrix_slopes(std::to_array(registers.le_matrix), std::to_array(registers.se_matrix),
                                             wrap_sub(registers.stop_node, registers.start_node));
    std::copy(slopes.begin(), slopes.end(), registers.slopes);
}

template <typename Registers>
void fit_slopes(Registers& registers)
{
    // Only the first gain of each array counts. The nodes are subtracted with wrapping because the
    // host may send values of any size.
    registers.slopes =
        hdr_slopes(registers.le_gain[0], registers.se_gain[0], wrap_sub(registers.stop_node, registers.start_node));
}

bool has_zero_diagonal(const Matrix3& matrix)
{
    return matrix[0] == 0 || matrix[4] == 0 || matrix[8] == 0;
}

void write_registers(const Logger& log, hw_adapt_hdr_in_t& in, awb_hdr_regs_v8_0_t& registers)
{
    const bool use_ccm = in.use_ccm == 1;
    // Checked before the first write, so a refused record leaves the registers as they were. The
    // caller still writes the record back.
    if (use_ccm && (has_zero_diagonal(in.le_ccm) || has_zero_diagonal(in.se_ccm))) {
        AWB_LOG_ALWAYS(log,
                       "[%s] e_hw_adaptor_ctrl_remap_hdr_wb_output: ccm matrix is 0. le_ccm m11:%d, m22:%d, m33:%d, "
                       "se_ccm m11:%d, m22:%d, m33:%d\n",
                       "awb_stat_ctrl_v8_0", in.le_ccm[0], in.le_ccm[4], in.le_ccm[8], in.se_ccm[0], in.se_ccm[4],
                       in.se_ccm[8]);
        return;
    }

    const hdrwb_se_output_t& se = in.se;
    registers.valid = se.valid;
    registers.state = se.state;
    registers.start_node = se.start_node;
    registers.stop_node = se.stop_node;
    // The long exposure's matrix stays diagonal with or without colour matrices. Only the short
    // one's takes up the difference between the two.
    set_diagonal(registers.le_matrix, se.le_gain.r, se.le_gain.g, se.le_gain.b);
    if (!use_ccm) {
        set_diagonal(registers.se_matrix, se.se_gain.r, se.se_gain.g, se.se_gain.b);
        set_diagonal(registers.slopes, se.slopes.r, se.slopes.g, se.slopes.b);
        return;
    }

    // The ISP applies the long exposure's colour matrix to every pixel, so the short one's gain undoes the difference.
    in.se_norm_ccm = awb_mat3_inv_mul(in.le_ccm, in.se_ccm, 9);
    // se_norm_ccm is stored in the record, not in a local, because remap returns the record to the
    // host.
    const Matrix3 se_matrix = hdr_se_matrix(in.se_norm_ccm, se.se_gain);
    std::copy(se_matrix.begin(), se_matrix.end(), registers.se_matrix);
    // The record's own slopes don't apply to the combined matrix. Fitting reads both matrices and
    // both nodes from the registers, so it has to come last.
    fit_slopes(registers);
}

// The depth is tested first, which keeps the shift between 0 and 19. At 14 bits the ratio may run
// from 100 to 400, and the lower bound also keeps zero from becoming a divisor in rescale_nodes.
bool ratio_fits_depth(const awb_ai_remap_input_t& in)
{
    return in.bit_depth >= 12 && in.bit_depth <= 31 && in.hdr_ratio >= 100 &&
           in.hdr_ratio <= 100 << (in.bit_depth - 12);
}

/// Moves the nodes into the scale of the short exposure at the input's bit depth. The host's nodes may be of any size,
/// and the ISP takes them as they wrap.
template <typename Registers>
void rescale_nodes(const awb_ai_remap_input_t& in, Registers& registers)
{
    constexpr int32_t kPercent = 100;
    // At 14 bits and a ratio of 200, a node of 1000 becomes 1000 x 4 x 100 / 200 = 2000. The
    // slopes depend on the distance between the nodes, so they are fitted after both have moved.
    for (int32_t* node : {&registers.start_node, &registers.stop_node})
        *node = div_trunc(wrap_mul(wrap_shl(*node, in.bit_depth - 12), kPercent), in.hdr_ratio);
    fit_slopes(registers);
}

template <typename Registers>
void remap(const char* name, const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out, Registers& registers)
{
    if (id == e_hw_adaptor_ctrl_remap_hdr_wb_output) {
        auto record = in.zero_extended<hw_adapt_hdr_in_t>();
        // A node of 0 is raised to 1 before anything is written, so the registers and the returned
        // record agree on it.
        for (int32_t* node : {&record.se.start_node, &record.se.stop_node})
            *node = *node == 0 ? 1 : *node;
        write_registers(log, record, registers);
        // The frame goes on to report the nodes and the matrix as they were programmed.
        ControlOutput{const_cast<void*>(in.data), in.size}.write(record);
        return;
    }

    const auto record = in.zero_extended<awb_ai_remap_input_t>();
    // `registers` refers to a part of `out`, so this assignment loads the nodes and gains that
    // rescale_nodes works on. If the ratio is refused, the host's values stay in place unchanged.
    out = record.hw_info;
    if (ratio_fits_depth(record))
        rescale_nodes(record, registers);
    else
        AWB_LOG_ALWAYS(log, "[%s] e_hw_adaptor_ctrl_ai_remap_hdr_wb_output: incorrect hdr ratio %d!\n", name,
                       record.hdr_ratio);
}

} // namespace

// The function's own name goes into the log messages of remap, so renaming it changes the log.
void awb_stat_ctrl_v7_0(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out)
{
    remap(__func__, log, id, in, out, out.v7_0);
}

void awb_stat_ctrl_v7_s(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out)
{
    remap(__func__, log, id, in, out, out.v7_s);
}

void awb_stat_ctrl_v8_0(const Logger& log, uint32_t id, ControlInput in, awb_hw_info_t& out)
{
    remap(__func__, log, id, in, out, out.v8_0);
}

} // namespace awb
