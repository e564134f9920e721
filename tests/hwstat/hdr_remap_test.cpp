/*
 * Feeds one HDR white-balance frame to the hardware adaptor and checks the register words that
 * come back for several platforms. The fixture's remap sets up the shared context afresh and runs
 * one control call, and rescale passes that result through a second call with an exposure ratio
 * and a bit depth. The adaptor also writes to the input frame, so some tests look at frame_ after
 * the call. Refused input is recognised by the captured log text together with zero or unchanged
 * registers.
 */
#include <gmock/gmock.h>

#include "hwstat/adaptor.h"
#include "support/log_capture.h"

namespace awb {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HdrRemap : public testing::Test {
protected:
    awb_hw_info_t remap(uint32_t platform)
    {
        // The platform is set before the init and the control call, and again on each call, so one
        // test can step through several platforms with the same ctx_.
        hw_adapt_set_info(ctx_, {platform, {test::LogCapture::print, test::LogCapture::print_err}});
        hw_adapt_init(0, ctx_);
        // Zeroed first, so words that the adaptor leaves alone read as 0 and a refused remap can
        // be told from a filled one.
        awb_hw_info_t registers{};
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_remap_hdr_wb_output, input_of(frame_), output_of(registers));
        return registers;
    }

    awb_hw_info_t rescale(uint32_t platform, int32_t hdr_ratio, int32_t bit_depth)
    {
        // remap runs here, before the second control call, and leaves ctx_ set up for this
        // platform; the rescaling has no setup of its own.
        const awb_ai_remap_input_t in{remap(platform), hdr_ratio, bit_depth};
        awb_hw_info_t registers{};
        hw_adapt_ctrl(ctx_, e_hw_adaptor_ctrl_ai_remap_hdr_wb_output, input_of(in), output_of(registers));
        return registers;
    }

    static std::vector<int32_t> words(const awb_hw_info_t& registers, size_t first, size_t count)
    {
        // The words are converted to signed numbers, so a negative slope reads as -400. The range
        // is not checked: first + count must stay within the words.
        return {registers.words + first, registers.words + first + count};
    }

    test::LogCapture log_;
    hw_adapt_ctx_t ctx_;
    // The slopes agree with the gains and nodes, at 4096 to the unit: (1100 - 1000) x 4096 / (3072
    // - 1024) = 200 and (600 - 800) x 4096 / 2048 = -400. Change one of them and the expected
    // words change too.
    hw_adapt_hdr_in_t frame_{.se = {.valid = 1,
                                    .state = 2,
                                    .le_gain = {1000, 512, 800},
                                    .se_gain = {1100, 512, 600},
                                    .start_node = 1024,
                                    .stop_node = 3072,
                                    .slopes = {200, 0, -400}}};
};

TEST_F(HdrRemap, EachIspGetsItsOwnLayout)
{
    EXPECT_THAT(remap(HW_ADAPT_PLF_V6_S).words, testing::Each(0u));

    const awb_hw_info_t v7_0 = remap(HW_ADAPT_PLF_V7_0);
    EXPECT_THAT(words(v7_0, 0, 11), ElementsAre(1, 2, 1000, 512, 800, 1000, 512, 800, 1100, 512, 600));
    EXPECT_THAT(words(v7_0, 17, 13),
                ElementsAre(1100, 512, 600, 1024, 3072, 0x3ffffe, 0x3ffffe, 0, 0, 0, 200, 0, -400));

    const awb_hw_info_t v7_s = remap(HW_ADAPT_PLF_V7_S);
    EXPECT_THAT(words(v7_s, 11, 11), ElementsAre(1100, 512, 600, 1024, 3072, 0, 0, 0, 200, 0, -400));
    EXPECT_THAT(words(v7_s, 25, 8), ElementsAre(3400, 900, 2100, 1800, -3288, 0, -400, 1024));

    // This layout holds 3x3 matrices with the gains on the diagonal. Words 2 to 10 are the long
    // exposure's, word 19 ends the short exposure's, 20 and 21 are the nodes, and 22 to 30 hold
    // the slopes.
    const awb_hw_info_t v8_0 = remap(HW_ADAPT_PLF_V8_0);
    EXPECT_THAT(words(v8_0, 2, 9), ElementsAre(1000, 0, 0, 0, 512, 0, 0, 0, 800));
    EXPECT_THAT(words(v8_0, 19, 12), ElementsAre(600, 1024, 3072, 200, 0, 0, 0, 0, 0, 0, 0, -400));
}

TEST_F(HdrRemap, Isp8FoldsTheColourMatricesIntoTheShortExposuresGain)
{
    frame_.use_ccm = 1;
    frame_.se.start_node = 0;
    frame_.se.stop_node = 4097;
    frame_.le_ccm = {512, 0, 0, 0, 512, 0, 0, 0, 512};
    // se_ccm has not been filled in yet, so the remap is refused and nothing reaches the
    // registers.
    EXPECT_THAT(remap(HW_ADAPT_PLF_V8_0).words, testing::Each(0u));
    EXPECT_THAT(log_.text(), HasSubstr("ccm matrix is 0"));

    frame_.se_ccm = {768, -256, 0, 0, 512, 0, 0, 0, 512};
    const awb_hdr_regs_v8_0_t registers = remap(HW_ADAPT_PLF_V8_0).v8_0;
    // Each column takes its own gain over 512: 768 x 1100 / 512 = 1650, and -256 x 512 / 512 =
    // -256.
    EXPECT_THAT(registers.se_matrix, ElementsAre(1650, -256, 0, 0, 512, 0, 0, 0, 600));
    // The start node is raised from 0 to 1, which makes the span 4097 - 1 = 4096, so each slope is
    // the plain difference: 1650 - 1000 = 650 and 600 - 800 = -200.
    EXPECT_THAT(registers.slopes, ElementsAre(650, -256, 0, 0, 0, 0, 0, 0, -200));
    EXPECT_EQ(frame_.se_norm_ccm, frame_.se_ccm);
    EXPECT_EQ(frame_.se.start_node, 1);
}

TEST_F(HdrRemap, Isp8WrapsTheProductsOfTheHostsColourMatricesAsItsRegistersDo)
{
    // 2^22 on the diagonals: every cofactor, 2^44, wraps to 0, so the determinant is 0 and the ratio of the two
    // matrices is the long exposure's own.
    constexpr int32_t kHuge = 1 << 22;
    frame_.use_ccm = 1;
    frame_.le_ccm = frame_.se_ccm = {kHuge, 0, 0, 0, kHuge, 0, 0, 0, kHuge};
    const awb_hdr_regs_v8_0_t registers = remap(HW_ADAPT_PLF_V8_0).v8_0;
    EXPECT_EQ(frame_.se_norm_ccm, frame_.le_ccm);
    // 2^22 x 1100 = 4,613,734,400 wraps to 318,767,104; 2^22 x 512 to -2^31; 2^22 x 600 to -1,778,384,896.
    EXPECT_THAT(registers.se_matrix, ElementsAre(622'592, 0, 0, 0, -4'194'304, 0, 0, 0, -3'473'408));
    // (622,592 - 1000) x 4096 wraps to -1,748,926,464, over the 2048 levels between the nodes.
    EXPECT_THAT(registers.slopes, ElementsAre(-853'968, 0, 0, 0, -1024, 0, 0, 0, -656'960));
}

TEST_F(HdrRemap, RescalingMovesTheNodesAndRefitsTheSlopes)
{
    // Two more bits at a ratio of 2 double the nodes, which halves the slopes.
    EXPECT_THAT(words(rescale(HW_ADAPT_PLF_V7_0, 200, 14), 20, 10),
                ElementsAre(2048, 6144, 0x3ffffe, 0x3ffffe, 0, 0, 0, 100, 0, -200));
    EXPECT_THAT(words(rescale(HW_ADAPT_PLF_V7_S, 200, 14), 14, 8), ElementsAre(2048, 6144, 0, 0, 0, 100, 0, -200));
    EXPECT_THAT(words(rescale(HW_ADAPT_PLF_V8_0, 200, 14), 20, 11),
                ElementsAre(2048, 6144, 100, 0, 0, 0, 0, 0, 0, 0, -200));
}

TEST_F(HdrRemap, ARatioThatDoesNotFitTheBitDepthGivesAPlainCopy)
{
    // A ratio of 100 stands for 1. The pairs are a ratio of 4 with no bits beyond 12, a ratio
    // below 1, a depth below 12 and a depth of 32.
    for (const auto& [ratio, depth] : {std::pair{400, 12}, {99, 14}, {100, 11}, {100, 32}}) {
        // Without this, the message of an earlier pair would satisfy the check for a later one.
        log_.clear();
        EXPECT_EQ(words(rescale(HW_ADAPT_PLF_V7_S, ratio, depth), 0, 100), words(remap(HW_ADAPT_PLF_V7_S), 0, 100));
        EXPECT_THAT(log_.text(), HasSubstr("incorrect hdr ratio"));
    }
}

} // namespace
} // namespace awb
