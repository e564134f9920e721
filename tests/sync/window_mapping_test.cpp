/*
 * Checks which blocks of each camera's statistics grid show the part of the scene that both see.
 * The crop comes either from fields of view and zoom or from areas that the host supplies, and
 * results are compared as inclusive block edges. Where no usable crop can be found, both cameras
 * fall back to their whole grid.
 */
#include "core_bench.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

/// Left, top, right and bottom.
using Edges = std::array<uint32_t, 4>;
constexpr Edges kWhole{0, 0, 99, 99};
// The middle 50 of 100 blocks, both edges included.
constexpr Edges kHalf{25, 25, 74, 74};

class WindowMapping : public CoreBench {
protected:
    // Each edge is taken from a different corner of the area, so a wrong corner shows up in the
    // comparison.
    std::pair<Edges, Edges> map()
    {
        const auto edges = [](const awb_sync_area_t& area) {
            return Edges{area.left_lower.x, area.left_upper.y, area.right_upper.x, area.right_lower.y};
        };
        const awb_sync_fov_map_t result = calAAO_AWB_Mapping_Info(core);
        return {edges(result.master), edges(result.slave)};
    }
};

// The camera with the smaller ratio sees more and is cropped: 16 against 32 leaves its middle
// half. A ratio of 8 with an in-sensor zoom of 2 comes out like 16. Without one of the fields of
// view, mode 1 keeps both whole, while mode 2 can still crop both by the zoom.
TEST_F(WindowMapping, CropsByFieldOfViewAndZoom)
{
    const struct {
        const char* what;
        uint32_t mode, master_fov, slave_fov, isz, zoom;
        Edges master, slave;
    } cases[] = {
        {"wider master", 1, 16, 32, 1, 0, kHalf, kWhole},
        {"wider slave", 1, 32, 16, 0, 0, kWhole, kHalf},
        {"in-sensor zoom", 1, 8, 32, 2, 0, kHalf, kWhole},
        {"in-sensor zoom beyond the other", 1, 32, 16, 3, 0, kWhole, kWhole},
        {"no field of view", 1, 0, 16, 0, 0, kWhole, kWhole},
        {"zoom", 2, 16, 32, 0, 100, kHalf, kWhole},
        {"zoom beyond both", 7, 16, 32, 0, 400, kWhole, kWhole},
        {"zoom without a field of view", 2, 16, 0, 0, 50, kHalf, kHalf},
    };
    for (const auto& c : cases) {
        input.map_mode = c.mode;
        input.master.fov_ratio = c.master_fov;
        input.slave.fov_ratio = c.slave_fov;
        input.master.block.isz_ratio = input.slave.block.isz_ratio = c.isz;
        input.zoom_ratio = c.zoom;
        EXPECT_EQ(map(), std::pair(c.master, c.slave)) << c.what;
    }
}

TEST_F(WindowMapping, TakesTheHostsAreasWhereTheyFit)
{
    constexpr awb_sync_rect_t kWindow{0, 0, 4019, 3019};
    // Less the offset of 10 and divided by blocks of 40 x 30, this runs from 1000 / 40 = 25 to
    // 2999 / 40 = 74 across, and from 750 / 30 = 25 to 2249 / 30 = 74 down.
    constexpr awb_sync_rect_t kMiddle{1010, 760, 3009, 2259};
    input.master.window = input.slave.window = {4020, 3020, 10, 10, 40, 30, 100, 100};
    const auto map_areas = [&](awb_sync_rect_t master_area, awb_sync_rect_t slave_area) {
        input.master.block.master_area = master_area;
        input.master.block.slave_area = slave_area;
        return map();
    };
    EXPECT_EQ(map_areas(kWindow, kMiddle), std::pair(kWhole, kHalf));
    EXPECT_EQ(map_areas(kMiddle, kWindow), std::pair(kHalf, kWhole));
    // Neither area fills its window, so both grids stay whole, and this is not reported.
    EXPECT_EQ(map_areas(kMiddle, {1010, 10, 3009, 3000}), std::pair(kWhole, kWhole));
    // Has to come before the next call, because the log keeps collecting.
    EXPECT_THAT(log.text(), testing::Not(HasSubstr("out of boundary")));

    // The right edge of 4030 lies beyond the window's last column, 4019.
    EXPECT_EQ(map_areas(kMiddle, {0, 0, 4030, 3019}), std::pair(kWhole, kWhole));
    EXPECT_THAT(log.text(), HasSubstr("CalAWBStatWinMapping 4 - sub config out of boundary"));
}

} // namespace
} // namespace awb::test
