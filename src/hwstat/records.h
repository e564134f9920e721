// The records that the statistics adaptor takes and gives.
#pragma once

#include <array>
#include <cstdint>

#include "chroma_eq/block_statistics.h"
#include "chroma_eq/hdr_registers.h"
#include "chroma_eq/statistics.h"
#include "hwstat/parse_result.h"

namespace awb {

struct hw_adapt_info_t {
    uint32_t platform = 0; ///< hw_adapt_platform
    awb_print_func_t printers{};
};

/// The tuning and the module's calibration.
struct hw_adapt_cal_t {
    uint32_t vgamma_en = 0;
    uint32_t linear_en = 0;         ///< rebuild an over-exposed block from the sums of its unsaturated pixels
    int32_t linear_threshold = 0;   ///< over-exposed pixels above which it is, in 1/256 of a block; negative: always
    uint32_t fullbit_threshold = 0; ///< over-exposed pixels above which a full-bit block is not, in 1/256 of a block
    uint32_t hw_3ill = 0;           ///< the ISP compensates the three illuminants itself
    uint32_t num_3ill = 0;          ///< calibrated gain sets, 1 to 3
    uint32_t sum_pregain = 0;       ///< the ISP's sums lack the pregain that its averages have
    awb_gain_t gain_h{};            ///< the raw pregains of high, middle and low colour temperature
    awb_gain_t gain_m{};
    awb_gain_t gain_l{};
    uint16_t mask_hm = 0; ///< by light code: the lights that were calibrated with gain_m in place of gain_h
    uint16_t mask_hl = 0; ///< the same for gain_l
};

/// What the adaptor needs of the statistics configuration.
struct hw_adapt_config_t {
    awb_rotation_t rotation{};
    std::array<awb_box_t, AWB_LIGHT_NUM> light_areas{};
    uint32_t luminance_shift = 0; ///< a step of a block's over-exposure nibble is 2^(shift + 1) pixels
    uint32_t width = 0;           ///< blocks
    uint32_t height = 0;
    uint32_t block_width = 0; ///< pixels
    uint32_t block_height = 0;

    uint32_t blocks() const { return width * height; }
    uint64_t block_pixels() const { return uint64_t{block_width} * block_height; }
};

hw_adapt_config_t hw_adapt_config_of(const awb_stat_config_t& config);

/// The request flags of the two output descriptors.
enum HwAdaptRequest : uint32_t {
    kRequestSingleExposure = 1,
    kRequestMultiExposure = 2,
    kRequestConversion = 8,
    kRequestFromAao = 16, ///< only carried along
};

/// Whether a frame was merged from exposures of different lengths.
constexpr bool is_hdr_frame(uint32_t hdr_ratio, uint32_t hdr_mode)
{
    constexpr uint32_t kSameExposures = 100; // percent
    return hdr_mode != kHdrModeOff && hdr_mode != kHdrModeUnmerged && hdr_ratio != kSameExposures;
}

/// The ISP's statistics, in the layout of its generation.
using aao_stat_t = void;

struct hw_adapt_aao_in_t {
    uint32_t log_switch = 0;
    uint32_t multi_exposure = 0;
    const aao_stat_t* aao = nullptr; ///< null for statistics that are block statistics already
    uint32_t stride = 0;             ///< bytes from one row of blocks to the next
    uint32_t size = 0;
    uint32_t hdr_ratio = 0; ///< percent
    uint32_t hdr_mode = 0;
};

struct hw_adapt_hls_out_t {
    uint32_t request = 0;
    void* buffer = nullptr; ///< the block statistics to fill
    uint32_t capacity = 0;  ///< bytes; a parse sets it and `size` to those of its layout
    uint32_t size = 0;
    ParseResult result; ///< to be kept with the buffer
};

/// Compresses the levels from the turning point up to the ceiling into what is left of 12 bits.
struct VirtualGamma {
    uint32_t tp = 0;
    uint32_t ct = 0;
};

struct hw_adapt_algo_in_t {
    uint32_t log_switch = 0;
    uint32_t dbg_vgamma_en = 0;
    uint32_t sw_3ill = 0; ///< compensate the three illuminants here
    uint32_t fullbit_en = 0;
    uint32_t info_word = 0;
    uint32_t divid_hdr = 0;          ///< divide full-bit statistics by the HDR ratio
    uint32_t apply_midtone_gain = 0; ///< multiply them by the mid-tone gain
    uint32_t midtone_gain = 0;       ///< 1024 = 1.0
    uint32_t awb_mode = 0;
    VirtualGamma vgamma;
    void* hls = nullptr; ///< the block statistics; the sum pregain changes them in place
    ParseResult parse;   ///< of that buffer
};

struct hw_adapt_pars_in_t {
    hw_adapt_aao_in_t aao;
    hw_adapt_algo_in_t algo;
};

/// Each array has room for the configured blocks.
struct hw_adapt_algo_out_t {
    uint32_t request = 0;
    awb_blk_stat_t* le = nullptr;
    awb_blk_stat_t* se = nullptr; ///< may be null
};

/// The last parse and the last conversion.
struct hw_adapt_hls_info_t {
    ParseResult parse;
    uint32_t info_word = 0;
    hw_adapt_cal_t cal;
    hw_adapt_config_t config;
    VirtualGamma vgamma;
    uint32_t fullbit_scale = 0; ///< of the converted blocks, 1000 = unscaled; 0 unless they are full-bit
};

/// What HDR white balance found for the short exposure of a frame.
struct hdrwb_se_output_t {
    uint32_t valid = 0;
    uint32_t state = 0;
    awb_gain_t le_gain{};
    awb_gain_t se_gain{};
    int32_t start_node = 0;
    int32_t stop_node = 0;
    awb_slopes_t lower_slopes{}; ///< below the start node
    awb_slopes_t slopes{};       ///< gain change for every 4096 levels between the nodes
    awb_slopes_t upper_slopes{};
};

/// That result with the frame's colour matrices (row by row, 512 = 1.0), which only ISP 8.0 uses.
struct hw_adapt_hdr_in_t {
    hdrwb_se_output_t se; ///< the remap raises a node of 0 to 1
    std::array<int32_t, 9> le_ccm{};
    std::array<int32_t, 9> se_ccm{};
    uint32_t use_ccm = 0;                 ///< 1 uses the matrices
    std::array<int32_t, 9> se_norm_ccm{}; ///< written by the remap: from the long exposure's colours to the short one's
};

} // namespace awb
