/*
 * Compares the clipped-pixel counts of two cameras on one common grid and tallies, in each
 * camera's own blocks, the places where either of them clips. The entry point at the end first
 * needs both statistics pointers, then works out how many pixels a common block spans in each
 * camera, and gives up if a pitch, field of view or block count is unusable. After that it builds
 * the grids and runs the marking loop, where one CommonView per camera turns common indices into
 * that camera's own. The hit tables in the core's work area carry the result, and giving up leaves
 * them untouched.
 */
#include "sync/methods/over_exposure.h"

#include <algorithm>

#include "sync/methods/dumps.h"
#include "sync/pair/arithmetic.h"

namespace awb {
namespace {

constexpr const char* kStep = "adaptor_hls_over_exp_compare";

/// The pixels that a block spans.
struct Pitch {
    uint32_t x;
    uint32_t y;
};

Pitch pitch_of(const PairCamera& camera)
{
    return {camera.window.pitch_x, camera.window.pitch_y};
}

/// In the wider camera a block of the other spans fewer pixels, unless in-sensor zoom makes up for that.
Pitch shrunk_pitch(const awbsync_core_state_t& core, Role wider, uint32_t narrow_fov)
{
    const PairCamera& camera = core.pair_input[wider];
    const uint32_t isz = camera.block.isz_ratio;
    const auto shrunk = [&](uint32_t pitch, const char* side) {
        // The camera with the lower fov_ratio is the wider one, and its pitch shrinks by the
        // quotient of the two ratios: with 100 against 200, a pitch of 40 becomes 100 * 40 / 200 =
        // 20.
        const uint32_t plain = div_trunc(camera.fov_ratio * pitch, narrow_fov);
        if (isz < 2)
            return plain;
        // With an isz_ratio of 2 the same pitch gives 2 * 100 * 40 / 200 = 40, which is accepted.
        // A ratio of 3 would give 60, more than the camera's own pitch, so the uncompensated 20 is
        // used.
        const uint32_t zoomed = div_trunc(isz * camera.fov_ratio * pitch, narrow_fov);
        AWB_LOG(core.log(),
                zoomed <= pitch
                    ? "[%s] AWB sync %s ISZ Compensation for %s Size, ISZ Ratio: %d, RZ: %d, Ori: %d \n"
                    : "[%s] AWB sync Error! %s ISZ Compensation for %s Size, ISZ Ratio: %d, RZ: %d, Ori: %d \n",
                kStep, wider == Role::kMaster ? "Master" : "Slave", side, isz, zoomed, pitch);
        return zoomed <= pitch ? zoomed : plain;
    };
    return {shrunk(camera.window.pitch_x, "Width"), shrunk(camera.window.pitch_y, "Height")};
}

/// The window mapping has already replaced missing fields of view.
PerRole<Pitch> zoomed_pitches(const awbsync_core_state_t& core)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    // Each fraction is capped at 1, so a pitch can shrink but not grow. With fov ratios of 100 and
    // 200 and a zoom_ratio of 100 the fractions are 0.5 and 1, and pitches of 40 become 20 and 40.
    const PerRole<float> fractions = zoom_fractions(input);
    const auto zoomed = [&](Role role) {
        const auto length = [&](uint32_t pitch) {
            return saturate_cast<uint32_t>(fractions[role] * static_cast<float>(pitch));
        };
        return Pitch{length(input[role].window.pitch_x), length(input[role].window.pitch_y)};
    };
    const PerRole<Pitch> own{pitch_of(input.master), pitch_of(input.slave)};
    const PerRole<Pitch> resized{zoomed(Role::kMaster), zoomed(Role::kSlave)};
    AWB_LOG(core.log(),
            "[%s] Main's Fov(%d) vs Sub's Fov(%d) zoom ratio(%d) fov(%f/%f) main size(%d/%d)->(%d/%d) "
            "sub size(%d/%d)->(%d/%d)\n",
            kStep, input.master.fov_ratio, input.slave.fov_ratio, input.zoom_ratio, fractions.master, fractions.slave,
            own.master.x, own.master.y, resized.master.x, resized.master.y, own.slave.x, own.slave.y, resized.slave.x,
            resized.slave.y);
    return resized;
}

/// What one block of the common grid spans in each camera.
PerRole<Pitch> resized_pitches(const awbsync_core_state_t& core)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    // From this mode value on, the zoom ratio sets both pitches. Below it only the camera with the
    // lower fov_ratio is resized, and equal ratios leave both at their own pitch.
    if (input.map_mode >= AWBSYNC_MAP_ZOOM)
        return zoomed_pitches(core);
    PerRole<Pitch> pitches{pitch_of(input.master), pitch_of(input.slave)};
    if (input.master.fov_ratio < input.slave.fov_ratio)
        pitches.master = shrunk_pitch(core, Role::kMaster, input.slave.fov_ratio);
    else if (input.slave.fov_ratio < input.master.fov_ratio)
        pitches.slave = shrunk_pitch(core, Role::kSlave, input.master.fov_ratio);
    return pitches;
}

// The marking reads the two cameras side by side, so a single null pointer is enough to call off
// the comparison.
bool has_statistics(const awbsync_core_state_t& core)
{
    const void* master = core.pair_input.master.block.aao;
    const void* slave = core.pair_input.slave.block.aao;
    if (master && slave)
        return true;
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] sensor_idx:%d Error, AAO Null address, Master: %p, Slave: %p \n",
                   kSyncCoreTag, kStep, core.sensor_index(), master, slave);
    AWB_LOG(core.cat_log(), "[CAT][AWB] sensor_index:%d AAO_Addr_Null:1 master_null:%d slave_null:%d \n",
            core.sensor_index(), !master, !slave);
    return false;
}

// Guards what follows: CommonView divides by the own pitches, and the marking loop indexes its
// lookup arrays with the master's block counts, which serve for both cameras.
bool has_usable_geometry(const awbsync_core_state_t& core)
{
    const PairCamera& master = core.pair_input.master;
    const PairCamera& slave = core.pair_input.slave;
    const auto [size_x_m_ori, size_y_m_ori] = pitch_of(master);
    const auto [size_x_s_ori, size_y_s_ori] = pitch_of(slave);
    const uint32_t num_w = master.window.num_x;
    const uint32_t num_h = master.window.num_y;
    // A single zero among the eight values makes the minimum zero, so one test covers them all.
    const bool complete = std::min({size_x_m_ori, size_y_m_ori, size_x_s_ori, size_y_s_ori, master.fov_ratio,
                                    slave.fov_ratio, num_w, num_h}) != 0;
    // A count may equal AWB_MAX_STAT_WINDOWS, the length of CommonView's lookup arrays, but not
    // exceed it. The product has its own test because two counts that each fit can still exceed
    // the grid's capacity on this platform.
    if (complete && std::max(num_w, num_h) <= AWB_MAX_STAT_WINDOWS &&
        num_w * num_h <= BlockGrid::capacity(core.isp_platform))
        return true;

    AWB_LOG_ALWAYS(core.printers,
                   "[%s][%s] sensor_idx:%d Error, size_x_m_ori:%d,size_y_m_ori:%d,size_x_s_ori:%d,size_y_s_ori:%d,"
                   "MainFOV:%d,SubFOV:%d,num_w:%d,num_h:%d  \n",
                   kSyncCoreTag, kStep, core.sensor_index(), size_x_m_ori, size_y_m_ori, size_x_s_ori, size_y_s_ori,
                   master.fov_ratio, slave.fov_ratio, num_w, num_h);
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] sensor_idx:%d Error, AAO invalid address, Master: %p, Slave: %p \n",
                   kSyncCoreTag, kStep, core.sensor_index(), master.block.aao, slave.block.aao);
    AWB_LOG(core.cat_log(),
            "[CAT][AWB] sensor_idx:%d AAO_Config_Zero:1 size_x_m_ori:%d size_y_m_ori:%d size_x_s_ori:%d "
            "size_y_s_ori:%d MainFOV:%d SubFOV:%d num_w:%d num_h:%d  \n",
            core.sensor_index(), size_x_m_ori, size_y_m_ori, size_x_s_ori, size_y_s_ori, master.fov_ratio,
            slave.fov_ratio, num_w, num_h);
    return false;
}

void log_geometry(const awbsync_core_state_t& core, const PerRole<Pitch>& resized)
{
    const PairCamera& master = core.pair_input.master;
    const PairCamera& slave = core.pair_input.slave;
    AWB_LOG(core.log(), "[%s][%s], AAO address, Master: %p, Slave: %p \n", kSyncCoreTag, kStep, master.block.aao,
            slave.block.aao);
    AWB_LOG(core.log(),
            "[%s][%s] sensor_idx:%d size_m_ori:%d/%d,size_s_ori:%d/%d,size_m_rs:%d/%d,size_s_rs:%d/%d,MainFOV:%d,"
            "SubFOV:%d,num_w:%d,num_h:%d  \n",
            kSyncCoreTag, kStep, core.sensor_index(), master.window.pitch_x, master.window.pitch_y,
            slave.window.pitch_x, slave.window.pitch_y, resized.master.x, resized.master.y, resized.slave.x,
            resized.slave.y, master.fov_ratio, slave.fov_ratio, master.window.num_x, master.window.num_y);
}

/// The common grid laid over one camera's blocks. Part of it may lie beyond them.
class CommonView {
public:
    // Works out the lookup from common index to own block once, so that the marking loop does not
    // divide. With a pitch of 40 by 30 and a ratio of 25, pixels_ is 1200 and limit_ is 1200 * 75
    // / 100 = 900.
    CommonView(const BlockGrid& grid, Pitch own, Pitch resized, int32_t over_exp_ratio)
        : grid_(grid), pixels_(own.x * own.y), limit_(pixels_ * (100 - over_exp_ratio) / 100)
    {
        for (uint32_t i = 0; i < AWB_MAX_STAT_WINDOWS; ++i) {
            // Rounds the start of common block i to the nearest own block. With own.x at 40 and
            // resized.x at 20, the indices 0 to 3 give the columns 0, 1, 1 and 2. Results beyond
            // the camera's grid are stored too; sees() filters them out.
            columns_[i] = div_trunc(resized.x * i + own.x / 2, own.x);
            rows_[i] = div_trunc(resized.y * i + own.y / 2, own.y);
        }
    }

    bool is_over_exposed(uint32_t row, uint32_t column) const
    {
        // sees() has to come first, as the looked-up row and column may lie outside the grid. With
        // 1200 pixels and a limit of 900, 300 clipped pixels leave 900 good ones and count as
        // over-exposed, while 299 leave 901 and do not.
        return sees(row, column) && pixels_ - grid_.over_exposed_pixels(rows_[row], columns_[column]) <= limit_;
    }

    void mark(uint32_t row, uint32_t column, HitTable& hits) const
    {
        // A hit count can go above 1, because several common blocks may round to the same own
        // block.
        if (sees(row, column))
            ++hits[rows_[row]][columns_[column]];
    }

private:
    bool sees(uint32_t row, uint32_t column) const
    {
        return rows_[row] < grid_.rows() && columns_[column] < grid_.columns();
    }

    BlockGrid grid_;
    // Must stay declared before limit_, whose initialiser reads it: members are initialised in the
    // order of their declaration.
    uint32_t pixels_;
    uint32_t limit_; ///< a block is over-exposed with no more good pixels than this
    std::array<uint32_t, AWB_MAX_STAT_WINDOWS> columns_;
    std::array<uint32_t, AWB_MAX_STAT_WINDOWS> rows_;
};

void mark_over_exposure(awbsync_core_state_t& core, const PerRole<BlockGrid>& grids, const PerRole<Pitch>& resized)
{
    const awb_sync_pair_input_t& input = core.pair_input;
    const CommonView master(grids.master, pitch_of(input.master), resized.master,
                            core.master_tuning.aaosync.over_exp_ratio);
    const CommonView slave(grids.slave, pitch_of(input.slave), resized.slave, core.slave_tuning.aaosync.over_exp_ratio);
    const uint32_t num_w = input.master.window.num_x;
    const uint32_t num_h = input.master.window.num_y;

    // Only a dump reads more than the rows in use.
    awbsync_advpp_work_t& work = core.advpp;
    const bool dumping = dumps_statistics(core);
    // The loop below only increments, so hits left from an earlier run would add to the new ones
    // if the rows were not cleared.
    for (const Role role : kRoles)
        std::fill_n(work.hits(role).begin(), dumping ? work.hits(role).size() : num_h, HitTable::value_type{});
    if (dumping)
        work.aao_union.fill({});

    for (uint32_t row = 0; row < num_h; ++row) {
        for (uint32_t column = 0; column < num_w; ++column) {
            // One clipping camera is enough. A camera that does not see the block reports it as
            // not over-exposed, so the other one decides alone.
            if (!master.is_over_exposed(row, column) && !slave.is_over_exposed(row, column))
                continue;
            // Both cameras are marked, whichever of them clipped. mark() tests the bounds again,
            // since the block may lie within only one of the grids.
            master.mark(row, column, work.aao_union_master);
            slave.mark(row, column, work.aao_union_slave);
            if (dumping)
                ++work.aao_union[row][column];
        }
    }
}

} // namespace

std::optional<PerRole<BlockGrid>> adaptor_hls_over_exp_compare(awbsync_core_state_t& core,
                                                               const awb_sync_fov_map_t& fov_map)
{
    if (!has_statistics(core))
        return std::nullopt;
    const PerRole<Pitch> resized = resized_pitches(core);
    // Logged ahead of the geometry check, so that the log also has the values of a pair that is
    // then rejected.
    log_geometry(core, resized);
    if (!has_usable_geometry(core))
        return std::nullopt;

    const awb_sync_pair_input_t& input = core.pair_input;
    const auto grid_of = [&](const PairCamera& camera, const awb_sync_area_t& area) {
        // Both grids take the master's block counts, the ones that has_usable_geometry() accepted.
        // Only the statistics and the area differ between the cameras.
        return BlockGrid(camera.block.aao, core.isp_platform, input.master.window.num_x, input.master.window.num_y,
                         area);
    };
    const PerRole<BlockGrid> grids{grid_of(input.master, fov_map.master), grid_of(input.slave, fov_map.slave)};
    mark_over_exposure(core, grids, resized);
    return grids;
}

} // namespace awb
