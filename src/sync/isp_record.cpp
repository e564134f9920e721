/*
 * Moves gains between a camera's HDR registers and the sync code, with a case for each register
 * layout. pick_hdr reads the enable flag, the gain and the nodes of the current record, while the
 * two register writers put new gains and the slopes between them into their output. ISP 7.0 and 7S
 * hold gains in arrays; 8.0 holds them on the diagonals of 3x3 matrices. Where the short
 * exposure's matrix is blended with colour, its gain cannot be read back and is kept in the
 * camera's ccm record instead.
 */
#include "sync/isp_record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "hwstat/hdr_slopes.h"

namespace awb {
namespace {

/// Leaves the rest of the matrix as it is.
template <typename Triple>
void write_diagonal(int32_t (&matrix)[9], const Triple& values)
{
    matrix[0] = values.r;
    matrix[4] = values.g;
    matrix[8] = values.b;
}

template <typename Registers>
HdrPick pick_from(const Registers& registers, const awb_gain_t& se_gain)
{
    return {registers.valid, se_gain, registers.start_node, registers.stop_node};
}

template <typename Registers>
void write_nodes(Registers& registers, int32_t start_node, int32_t stop_node)
{
    registers.start_node = start_node;
    registers.stop_node = stop_node;
}

/// For ISP 7.0 and 7s, which hold each gain several times.
template <typename Registers>
void write_gains(Registers& registers, const HdrGains& gains, bool with_se_gain = true)
{
    std::fill(std::begin(registers.le_gain), std::end(registers.le_gain), gains.le_gain);
    // When this is skipped, se_gain keeps what the caller copied from the camera's own registers.
    // The slopes are replaced either way.
    if (with_se_gain)
        std::fill(std::begin(registers.se_gain), std::end(registers.se_gain), gains.se_gain);
    registers.slopes = gains.slopes;
}

void write_diagonals(awb_hdr_regs_v8_0_t& registers, const HdrGains& gains)
{
    write_diagonal(registers.le_matrix, gains.le_gain);
    write_diagonal(registers.se_matrix, gains.se_gain);
    write_diagonal(registers.slopes, gains.slopes);
}

void write_blend(awb_hdr_regs_v8_0_t& registers, const awb_gain_t& le_gain, const Matrix3& se_matrix,
                 const Matrix3& slopes)
{
    write_diagonal(registers.le_matrix, le_gain);
    std::copy(se_matrix.begin(), se_matrix.end(), registers.se_matrix);
    std::copy(slopes.begin(), slopes.end(), registers.slopes);
}

void write_standby_blend(awb_standby_info_t& camera, const HdrGains& gains, int32_t node_span)
{
    const awb_hdr_ccm_t& ccm = camera.ccm.matrices;
    const Matrix3 se_norm_ccm = awb_mat3_inv_mul(decode_ccm(ccm.le), decode_ccm(ccm.se), 9);
    const Matrix3 se_matrix = hdr_se_matrix(se_norm_ccm, gains.se_gain);
    // Starts as zeros because write_diagonal sets three entries and hdr_matrix_slopes takes all
    // nine.
    int32_t le_matrix[9]{};
    write_diagonal(le_matrix, gains.le_gain);
    write_blend(camera.isp_standby.v8_0, gains.le_gain, se_matrix,
                hdr_matrix_slopes(std::to_array(le_matrix), se_matrix, node_span));
    // The blended matrix no longer shows the gain, so it is stored here for pick_hdr, which hands
    // it to read_se_gain as the value beside the registers.
    camera.ccm.se_gain = gains.se_gain;
}

} // namespace

const char* IspFormat::name() const
{
    switch (platform) {
    case HW_ADAPT_PLF_V7_0:
        return "7.0/7.1";
    case HW_ADAPT_PLF_V7_S:
        return "7S";
    case HW_ADAPT_PLF_V8_0:
        return "8.0";
    default:
        return nullptr;
    }
}

awb_sync_isp_record_t head_of(const awb_hw_info_t& registers)
{
    awb_sync_isp_record_t head;
    // Copies the first bytes of the registers, so awb_sync_isp_record_t must match the start of
    // awb_hw_info_t and be no larger.
    std::memcpy(&head, &registers, sizeof head);
    return head;
}

awb_gain_t read_se_gain(IspFormat format, const awb_sync_isp_record_t& record, const awb_gain_t& beside)
{
    // Lets one read through v7_0 serve both 7.x layouts; the build stops if the arrays move apart.
    // The comparison below relies on the platform values rising with the generation.
    static_assert(offsetof(awb_hdr_regs_v7_0_t, se_gain) == offsetof(awb_hdr_regs_v7_s_t, se_gain));
    if (format.platform < HW_ADAPT_PLF_V8_0)
        return record.v7_0.se_gain[0];
    const auto& matrix = record.v8_0.se_matrix;
    return format.blends_ccm ? beside : make_gain(matrix[0], matrix[4], matrix[8]);
}

HdrPick pick_hdr(IspFormat format, const awb_standby_info_t& camera)
{
    const awb_sync_isp_record_t& record = camera.isp_current;
    const awb_gain_t se_gain = read_se_gain(format, record, camera.ccm.se_gain);
    switch (format.platform) {
    case HW_ADAPT_PLF_V7_0:
        return pick_from(record.v7_0, se_gain);
    case HW_ADAPT_PLF_V7_S:
        return pick_from(record.v7_s, se_gain);
    case HW_ADAPT_PLF_V8_0:
        return pick_from(record.v8_0, se_gain);
    default:
        return {};
    }
}

void write_synced_registers(IspFormat format, const awb_sync_isp_record_t& own, const awb_sync_isp_record_t& master,
                            const HdrGains& gains, bool se_synced, awb_hw_info_t& out)
{
    switch (format.platform) {
    case HW_ADAPT_PLF_V7_0:
        out.v7_0 = own.v7_0;
        write_gains(out.v7_0, gains, se_synced);
        break;
    case HW_ADAPT_PLF_V7_S:
        // Copies only up to derived, so what lies from there on in the output is left alone unless
        // write_gains sets it. The copy comes first because it would otherwise undo the new gains.
        std::memcpy(&out.v7_s, &own.v7_s, offsetof(awb_hdr_regs_v7_s_t, derived));
        write_gains(out.v7_s, gains, se_synced);
        break;
    case HW_ADAPT_PLF_V8_0:
        out.v8_0.valid = own.v8_0.valid;
        out.v8_0.state = own.v8_0.state;
        write_nodes(out.v8_0, own.v8_0.start_node, own.v8_0.stop_node);
        // Of the synchronised gains, only le_gain is written in the blended case.
        if (format.blends_ccm)
            write_blend(out.v8_0, gains.le_gain, std::to_array(master.v8_0.se_matrix),
                        std::to_array(master.v8_0.slopes));
        else
            write_diagonals(out.v8_0, gains);
        break;
    }
}

void write_standby_registers(IspFormat format, const HdrPick& pick, awb_standby_info_t& camera)
{
    const HdrGains gains{camera.standby_gain, camera.standby_se_gain,
                         hdr_slopes(camera.standby_gain, camera.standby_se_gain, pick.node_span())};
    awb_sync_isp_record_t& record = camera.isp_standby;
    switch (format.platform) {
    case HW_ADAPT_PLF_V7_0:
        write_gains(record.v7_0, gains);
        break;
    case HW_ADAPT_PLF_V7_S:
        write_gains(record.v7_s, gains);
        write_nodes(record.v7_s, pick.start_node, pick.stop_node);
        break;
    case HW_ADAPT_PLF_V8_0:
        write_nodes(record.v8_0, pick.start_node, pick.stop_node);
        // write_standby_blend works out its own slopes, as those in gains cover the three channels
        // but not the mixed entries of a colour matrix.
        if (format.blends_ccm)
            write_standby_blend(camera, gains, pick.node_span());
        else
            write_diagonals(record.v8_0, gains);
        break;
    }
}

Matrix3 decode_ccm(const int32_t (&words)[9])
{
    // The value is the low 13 bits in two's complement. Shifting left by 19 drops the higher bits
    // and moves the sign bit to the top, and shifting back copies it down: 512 stays 512, while
    // 7680 becomes -512.
    constexpr int kUnusedBits = 32 - 13;
    Matrix3 matrix{};
    std::transform(std::begin(words), std::end(words), matrix.begin(),
                   [](int32_t word) { return word << kUnusedBits >> kUnusedBits; });
    return matrix;
}

} // namespace awb
