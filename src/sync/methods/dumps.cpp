/*
 * Writes the over-exposure tables and the block averages of a pair to CSV files, for debugging.
 * Both dumps do nothing unless `dumps_statistics` agrees, and each holds the master's lock while
 * it writes. The directory is created by `dump_over_exposure` alone, so on a fresh device that one
 * has to run first. Failures are at most logged and never reach the caller.
 */
#include "sync/methods/dumps.h"

#include <atomic>
#include <cstdio>

#include "platform/debug_files.h"
#include "runtime/groundkit/paths.h"
#include "runtime/locks.h"

namespace awb {
namespace {

constexpr const char* kStep = "SyncAwbAdvancePP";

using Path = std::array<char, 96>;

/// Numbers the files of the whole process. Pairs with different masters share no lock.
std::atomic<int32_t> dump_counter;

// `cell` is called row by row with indexes from 0. A comma follows the last cell too, so a reader
// sees one empty field at the end of each row.
template <typename Cell>
void write_table(std::FILE* file, const char* title, uint32_t rows, uint32_t columns, Cell cell)
{
    std::fputs(title, file);
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column)
            std::fprintf(file, "%d, ", cell(row, column));
        std::fputc('\n', file);
    }
}

// Prints the whole table at its fixed size, not just the part that the sync area covers.
void write_hits(std::FILE* file, const char* title, const HitTable& hits)
{
    write_table(file, title, hits.size(), hits[0].size(),
                [&](uint32_t row, uint32_t column) { return hits[row][column]; });
}

} // namespace

bool dumps_statistics(const awbsync_core_state_t& core)
{
    return core.switches.aao_debug != 0 && core.pair_input.isSwitch;
}

void dump_over_exposure(const awbsync_core_state_t& core)
{
    if (!dumps_statistics(core))
        return;
    const uint32_t master = core.pair_input.master.sensor_index;
    const auto lock = lock_instance(master, AWB_MUTEX_MAIN);
    // A failure is only logged, and the open below decides whether there is a dump.
    if (share_mkdir(debug_path("/data/vendor/camera_dump/awb/").c_str()) != 0)
        AWB_LOG_ALWAYS(core.printers, "[%s][%s] Can not create directory\n", kSyncCoreTag, kStep);

    Path path{};
    // The number is read but not advanced. At 4 this file gets 4, the next block dump gets 4 as
    // well, and the one after it 5. Even three numbers of 11 characters make only 82 bytes with
    // the terminator, so the name fits.
    std::snprintf(path.data(), path.size(), "/data/vendor/camera_dump/awb/aao_over_exp_%d_%d_%d.csv",
                  dump_counter.load(), master, core.sensor_index());
    const File file = open_debug_file(path.data(), "w");
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] fileName = %s\n", kSyncCoreTag, kStep, path.data());
    if (!file) {
        AWB_LOG_ALWAYS(core.printers, "[%s][%s] fp is NULL\n", kSyncCoreTag, kStep);
        return;
    }
    write_hits(file.get(), "AAO Union \n", core.advpp.aao_union);
    write_hits(file.get(), "AAO Union Master \n", core.advpp.aao_union_master);
    write_hits(file.get(), "AAO Union Slave \n", core.advpp.aao_union_slave);
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] AWB AAO over-exp table : %s\n", kSyncCoreTag, kStep, path.data());
}

// `hits` must be the table of the same `role`: both it and `grid` count from the corner of that
// camera's sync area.
void dump_block_averages(const awbsync_core_state_t& core, Role role, const BlockGrid& grid, const HitTable& hits)
{
    if (!dumps_statistics(core))
        return;
    const auto lock = lock_instance(core.pair_input.master.sensor_index, AWB_MUTEX_MAIN);
    Path path{};
    std::snprintf(path.data(), path.size(),
                  role == Role::kMaster ? "/data/vendor/camera_dump/awb/ut_%d_main_%d.csv"
                                        : "/data/vendor/camera_dump/awb/ut_%d_sub_%d.csv",
                  dump_counter++, core.pair_input[role].sensor_index);
    const File file = open_debug_file(path.data(), "w");
    if (!file)
        return;

    const auto write_plane = [&](const char* title, uint32_t BlockColor::*channel) {
        write_table(file.get(), title, grid.area_rows(), grid.area_columns(), [&](uint32_t row, uint32_t column) {
            // A block with over-exposure is written as 0, so a 0 in the file need not mean a dark
            // block.
            return hits[row][column] != 0 ? 0 : grid.average(row, column).*channel;
        });
    };
    write_plane("R channel \n", &BlockColor::r);
    write_plane("G channel \n", &BlockColor::g);
    write_plane("B channel \n", &BlockColor::b);
    AWB_LOG_ALWAYS(core.printers, "[%s][%s] AWB UT dump file : %s\n", kSyncCoreTag, kStep, path.data());
}

} // namespace awb
