/*
 * Sends a block grid to hdrwb_ctrl, asks twice for the working buffers as two frames would, and
 * checks by the log and by the size of se_cb_stat what was allocated.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "hdrwb/hdrwb.h"
#include "support/log_capture.h"

namespace awb {
namespace {

/// The lines about the buffer of the short exposure's classified blocks.
std::vector<std::string> child_block_lines(const test::LogCapture& log)
{
    std::vector<std::string> lines = log.lines();
    std::erase_if(lines, [](const std::string& line) { return line.find("se_cb_stat") == std::string::npos; });
    return lines;
}

TEST(HdrControl, AllocatesTheChildBlocksOfEveryGridOnceAndRefusesANegativeOne)
{
    using testing::HasSubstr;
    // The logged sizes are bytes, 28 to a child block: 32 x 24 blocks of 4 x 4 children make
    // 12288, or 344064 bytes, and -1 x 24 x 16 x 28 is -10752. A buffer that already fits is not
    // allocated again, so its line comes once, while a refused size is logged at both requests.
    const struct {
        awb_pb_config_t grid;
        testing::Matcher<std::string> first_line;
        size_t lines_after_two_frames;
    } rows[] = {
        {{32, 24, 4, 4}, HasSubstr("[0][hdrwb_allocate_working_buf][Malloc] se_cb_stat(0x"), 1},
        {{32, 24, 4, 4}, HasSubstr(") size(344064)"), 1},
        {{0, 24, 4, 4}, HasSubstr(") size(0)"), 1},
        {{-1, 24, 4, 4}, HasSubstr("[0][hdrwb_allocate_working_buf] se_cb_stat(0) size(-10752) incorrect"), 2},
    };
    for (const auto& [grid, first_line, lines_after_two_frames] : rows) {
        const test::LogCapture log;
        hdrwb_handle_t handle;
        handle.sensor_index = 0;
        handle.log = log.logger();
        handle.tuning.hdrconfig.method2_enable = 1;
        hdrwb_ctrl(&handle, HDRWB_CTRL_SET_PB_CONFIG, input_of(grid));
        hdrwb_ctrl(&handle, HDRWB_CTRL_ALLOCATE_WORKING_BUF);
        hdrwb_ctrl(&handle, HDRWB_CTRL_ALLOCATE_WORKING_BUF);
        const std::vector<std::string> lines = child_block_lines(log);
        ASSERT_EQ(lines.size(), lines_after_two_frames) << grid.num_x;
        EXPECT_THAT(lines[0], first_line);
        // The clamp to 0 is for the negative grid, which must leave the buffer empty.
        EXPECT_EQ(handle.se_cb_stat.size(),
                  size_t(std::max(0, grid.num_x * grid.num_y * grid.filter_x * grid.filter_y)));
    }
}

} // namespace
} // namespace awb
