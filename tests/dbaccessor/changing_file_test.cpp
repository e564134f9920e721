#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/awb_db_DBHandle.h"
#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"
#include "support/environment.h"
#include "support/in_place_write.h"
#include "support/read_step_hook.h"

namespace awb::test {
namespace {

using Normal = config::awb_groupnormal_Param;
using Hwstat = config::awb_grouphwstat_Param;

/// Runs `statements` on `path` as a tool would, with a connection of its own that it closes.
void run_tool(const std::string& path, const std::string& statements)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    sqlite3_busy_timeout(tool, 1000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(tool, statements.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << message << " " << sqlite3_extended_errcode(tool);
    sqlite3_free(message);
    EXPECT_EQ(sqlite3_close(tool), SQLITE_OK);
}

/// A tuning whose every byte is `fill`.
sim::Tuning filled_tuning(unsigned char fill)
{
    sim::Tuning tuning;
    std::memset(static_cast<void*>(&tuning), fill, sizeof tuning);
    return tuning;
}

constexpr unsigned char kNewByte = 0x33;

/// Sets `member` of row `id` of the group's table to bytes that are all `byte`.
std::string set_to_new_bytes(std::string_view table, const config::Member& member, int id,
                             unsigned char byte = kNewByte)
{
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    std::string image;
    for (std::size_t i = 0; i < member.size; ++i)
        image += hex;
    const std::string name(table);
    return "UPDATE " + name + " SET " + std::string(member.name) + " = x'" + image + "' WHERE " + name +
           "ID = " + std::to_string(id) + ";";
}

/// Whether each byte of `member` in `group` is `byte`.
template <class Group>
bool member_is(const Group& group, const config::Member& member, unsigned char byte)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&group) + member.offset;
    return std::all_of(bytes, bytes + member.size, [byte](unsigned char b) { return b == byte; });
}

enum class Journal { kWriteAheadLog, kDefault };

/// Sensors 1 and 2 lead through the exact map to parameter sets 1 and 2, whose bytes are all 1 and all 2. The files
/// are kept with a write-ahead log unless told otherwise, and no writer holds them.
struct TwoSets {
    explicit TwoSets(Journal journal = Journal::kWriteAheadLog)
    {
        for (const int id : {1, 2}) {
            awb_db_paramMap row{.ids = {id, id, id, id}};
            row.keys[kKeySensor] = id;
            files.add_mapping(row);
            files.put_key(kKeySensor, id, id);
            files.put(id, filled_tuning(static_cast<unsigned char>(id)));
        }
        if (journal == Journal::kWriteAheadLog) {
            for (const std::string& path : {files.map_path(), files.awb_path()})
                run_tool(path, "PRAGMA journal_mode = WAL");
        }
    }

    sim::Database files;
};

TEST(ChangingFile, ALoadReadsWhatAToolCommittedSinceTheLastLoad)
{
    const TwoSets sets;
    const sim::Database& files = sets.files;
    OpenAwb db(files.awb_paths(), 0);
    db.load_sensor(1);
    ASSERT_TRUE(member_is(*db.groups.normal, config::Layout<Normal>::kMembers[0], 1));

    std::string change = "BEGIN;";
    const auto& members = config::Layout<Normal>::kMembers;
    for (std::size_t i = 0; i < members.size(); i += 3)
        change += set_to_new_bytes(config::Layout<Normal>::kTableName, members[i], 2);
    run_tool(files.awb_path(), change + "COMMIT");

    db.load_sensor(2);
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(member_is(*db.groups.normal, members[i], i % 3 == 0 ? kNewByte : 2)) << members[i].name;
}

TEST(ChangingFile, AChangeBetweenTwoReadsOfALoadIsNeverLoadedMixed)
{
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const config::Member& hwstat_member = config::Layout<Hwstat>::kMembers[0];
    // One commit changes two tables that a load reads one after the other, and goes into the file at once.
    const std::string change = "BEGIN;" + set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2) +
                               set_to_new_bytes(config::Layout<Hwstat>::kTableName, hwstat_member, 2) +
                               "COMMIT; PRAGMA wal_checkpoint;";
    for (const bool writer_holds_the_file : {false, true}) {
        SCOPED_TRACE(writer_holds_the_file ? "through a live writer's log" : "with no writer");
        const TwoSets sets;
        std::optional<sim::SqliteFile> writer;
        if (writer_holds_the_file) {
            writer.emplace(sets.files.awb_path());
            writer->execute("PRAGMA journal_mode = WAL");
        }
        OpenAwb db(sets.files.awb_paths(), 0);
        // A load reads each group's columns, then its row: the second read is that of the first group's row.
        int reads = 0;
        bool changed = false;
        const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
            if (step == tunevault::ReadStep::kBetweenReads && path == sets.files.awb_path() && ++reads == 2) {
                changed = true;
                run_tool(path, change);
            }
        });
        db.load_sensor(2);
        ASSERT_TRUE(changed);
        const bool normal_is_new = member_is(*db.groups.normal, normal_member, kNewByte);
        const bool hwstat_is_new = member_is(*db.groups.hwstat, hwstat_member, kNewByte);
        EXPECT_EQ(normal_is_new, hwstat_is_new) << "one table as the tool left it, the other as it was";
        EXPECT_TRUE(normal_is_new || member_is(*db.groups.normal, normal_member, 2));
    }
}

// A copy onto the file takes no lock: it empties the file, then writes it from the start. A read made while it is
// under way fails, as the file is cut short; the load reads again, and once the copy is done it loads the set as the
// copy has it. Here the copy begins between two reads of a load, or as the file is opened. A file emptied as it is
// opened reads as a database without tables, so that every read of the load finds its table missing: that too is
// read again, and not taken for tables that the file lacks.
TEST(ChangingFile, ALoadThatACopyOntoTheFileFailsReadsAgain)
{
    constexpr std::size_t kLessThanAPage = 1024; // the pages of every table are missing
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const config::Member& hwstat_member = config::Layout<Hwstat>::kMembers[0];
    struct Moment {
        tunevault::ReadStep step;
        int begin;                ///< at which of these steps of the load the copy begins
        std::size_t copied_first; ///< the bytes that it has written by then
        tunevault::ReadStep end;  ///< it ends at the next of these steps
        const char* name;
    };
    using enum tunevault::ReadStep;
    // A load reads each group's columns, then its row: the third read is of the second group's columns, which the
    // file's first page gives, and the fourth of its row. A file that holds no bytes is not opened, so the copy that
    // leaves it empty ends once a read has found it so.
    const Moment moments[] = {
        {kBetweenReads, 3, kLessThanAPage, kBetweenReads, "between two reads"},
        {kOpening, 1, kLessThanAPage, kOpening, "as the file is opened"},
        {kOpening, 1, 0, kBetweenReads, "as the file is opened, which it leaves empty"},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const TwoSets sets;
        const std::string path = sets.files.awb_path();
        const std::string copied = path + ".copy";
        std::filesystem::copy_file(path, copied);
        run_tool(copied, set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2) +
                             set_to_new_bytes(config::Layout<Hwstat>::kTableName, hwstat_member, 2));
        const std::string copy = read_file(copied);
        ASSERT_GT(copy.size(), moment.copied_first);
        OpenAwb db(sets.files.awb_paths(), 0);
        db.load_sensor(1);

        int steps = 0;
        bool ended = false;
        const StepHook hook([&](tunevault::ReadStep step, const std::string& read_path) {
            if (read_path != path || ended)
                return;
            if (steps >= moment.begin && step == moment.end) {
                ended = true;
                write_in_place(path, std::string_view(copy).substr(moment.copied_first),
                               static_cast<off_t>(moment.copied_first), false);
            } else if (step == moment.step && ++steps == moment.begin) {
                write_in_place(path, std::string_view(copy).substr(0, moment.copied_first), 0, true);
            }
        });
        db.load_sensor(2);
        EXPECT_TRUE(ended) << "the copy did not end during the load";
        EXPECT_TRUE(member_is(*db.groups.normal, normal_member, kNewByte));
        EXPECT_TRUE(member_is(*db.groups.hwstat, hwstat_member, kNewByte));
        EXPECT_TRUE(member_is(*db.groups.hwstat, config::Layout<Hwstat>::kMembers[1], 2));
    }
}

// In the default journal mode a commit needs the file to itself, so that one that ends before a load locks the file
// changes nothing under it: the load reads what it committed. Here a tool commits each time that the store has looked
// at the file and SQLite has yet to lock it, as many times as a load tries.
TEST(ChangingFile, ACommitThatEndsBeforeALoadLocksTheFileIsWhatTheLoadReads)
{
    constexpr int kCommits = 3;
    constexpr unsigned char kFirstByte = 0x50;
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const config::Member& hwstat_member = config::Layout<Hwstat>::kMembers[0];
    const TwoSets sets(Journal::kDefault);
    OpenAwb db(sets.files.awb_paths(), 0);
    int commits = 0;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (step != tunevault::ReadStep::kOpening || path != sets.files.awb_path() || commits == kCommits)
            return;
        const auto byte = static_cast<unsigned char>(kFirstByte + ++commits);
        run_tool(path, "BEGIN;" + set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2, byte) +
                           set_to_new_bytes(config::Layout<Hwstat>::kTableName, hwstat_member, 2, byte) + "COMMIT");
    });
    db.load_sensor(2);
    EXPECT_EQ(commits, kCommits);
    EXPECT_TRUE(member_is(*db.groups.normal, normal_member, kFirstByte + kCommits)) << "the last commit";
    EXPECT_TRUE(member_is(*db.groups.hwstat, hwstat_member, kFirstByte + kCommits)) << "the last commit";
    EXPECT_TRUE(member_is(*db.groups.hwstat, config::Layout<Hwstat>::kMembers[1], 2));
}

// A tool that commits without a pause holds the file as the load goes to lock it, each time it looks: the load waits
// for the commit, and reads what it committed, rather than looking again and waiting for the next.
TEST(ChangingFile, ACommitThatALoadWaitsForAsItLocksTheFileIsWhatTheLoadReads)
{
    constexpr int kMostCommits = 12; // more than a load's tries open the file, were each to look again
    constexpr unsigned char kFirstByte = 0x70;
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const TwoSets sets(Journal::kDefault);
    OpenAwb db(sets.files.awb_paths(), 0);
    std::vector<std::thread> committers;
    int commits = 0;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& path) {
        if (step != tunevault::ReadStep::kOpening || path != sets.files.awb_path() || commits == kMostCommits)
            return;
        const auto byte = static_cast<unsigned char>(kFirstByte + ++commits);
        sqlite3* tool = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
        const std::string update =
            "BEGIN EXCLUSIVE;" + set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2, byte);
        ASSERT_EQ(sqlite3_exec(tool, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The commit ends while the load waits for its lock, well within the tenth of a second that it waits.
        committers.emplace_back([tool] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sqlite3_exec(tool, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(tool);
        });
    });
    db.load_sensor(2);
    for (std::thread& committer : committers)
        committer.join();
    EXPECT_EQ(commits, 1) << "the load looked at the file again after the commit that it waited for";
    EXPECT_TRUE(member_is(*db.groups.normal, normal_member, kFirstByte + 1)) << "the commit waited for";
}

// The docs' way of putting a file in place, a rename over it, and a copy onto a file in place, which takes no lock,
// both while a load reads. The load judges a change by the file that it opened, whatever the path leads to, and reads
// again when that file changed.
TEST(ChangingFile, ACopyOntoTheFileThatALoadOpenedIsSeenWhateverThePathLeadsTo)
{
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const config::Member& hwstat_member = config::Layout<Hwstat>::kMembers[0];
    constexpr unsigned char kRenamedByte = 0x61;
    constexpr unsigned char kCopiedByte = 0x62;
    struct Case {
        const char* name;
        tunevault::ReadStep rename_at; ///< the renamed file is put in place of the file at this step
        bool copy_onto_renamed;        ///< or onto the file moved aside
        unsigned char loaded;
    };
    const Case cases[] = {
        // As the store has looked at the file and SQLite has yet to open it; then onto the file now in place.
        {"a rename over the file as it is opened", tunevault::ReadStep::kOpening, true, kCopiedByte},
        // The file opened is moved aside once it is locked, and another put in its place; then onto the one aside.
        {"a rename of the file read aside", tunevault::ReadStep::kBegun, false, kRenamedByte},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const TwoSets sets;
        const std::string path = sets.files.awb_path();
        const std::string renamed = path + ".new";
        const std::string copied = path + ".copy";
        const std::string aside = path + ".old";
        for (const auto& [name, byte] : {std::pair{renamed, kRenamedByte}, std::pair{copied, kCopiedByte}}) {
            std::filesystem::copy_file(path, name);
            run_tool(name, set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2, byte) +
                               set_to_new_bytes(config::Layout<Hwstat>::kTableName, hwstat_member, 2, byte));
        }
        const std::string copy = read_file(copied);
        ASSERT_EQ(copy.size(), std::filesystem::file_size(renamed));
        OpenAwb db(sets.files.awb_paths(), 0);

        // A load reads each group's columns, then its row: the fourth read is the second group's row.
        bool renamed_over = false;
        int reads = 0;
        const StepHook hook([&](tunevault::ReadStep step, const std::string& read_path) {
            if (read_path != path)
                return;
            if (step == tried.rename_at && !renamed_over) {
                renamed_over = true;
                if (!tried.copy_onto_renamed)
                    std::filesystem::rename(path, aside);
                std::filesystem::rename(renamed, path);
            } else if (step == tunevault::ReadStep::kBetweenReads && ++reads == 3) {
                write_in_place(tried.copy_onto_renamed ? path : aside, copy, 0, true);
            }
        });
        db.load_sensor(2);
        ASSERT_GE(reads, 3);
        EXPECT_TRUE(member_is(*db.groups.normal, normal_member, tried.loaded));
        EXPECT_TRUE(member_is(*db.groups.hwstat, hwstat_member, tried.loaded));
    }
}

// A copy that empties the file after the store has looked at it, and writes nothing more while the load reads: the
// file then reads as a database without tables, which the load must not take for tables that the file lacks. It
// fails as for a file that holds no database, and leaves the set in force.
TEST(ChangingFile, ALoadOfAFileEmptiedAsItIsOpenedFailsAndAppliesNothing)
{
    constexpr int kNotADatabase = 26;
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const TwoSets sets;
    const std::string path = sets.files.awb_path();
    OpenAwb db(sets.files.awb_paths(), 0);
    db.load_sensor(1);
    bool emptied = false;
    const StepHook hook([&](tunevault::ReadStep step, const std::string& read_path) {
        if (step == tunevault::ReadStep::kOpening && read_path == path && !emptied) {
            emptied = true;
            write_in_place(path, {}, 0, true);
        }
    });
    AwbModule::Map map{};
    map.keys[kKeySensor] = 2;
    EXPECT_EQ(Accessor<AwbModule>::loadData(db.handle, &map, &db.groups), kNotADatabase);
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(member_is(*db.groups.normal, normal_member, 1)) << "not the set in force";
}

TEST(ChangingFile, ThreadsThatLoadWhileAToolWritesNeverLoadAMixedSet)
{
    constexpr int kCommits = 40;
    constexpr unsigned char kFirstByte = 0x40;
    const config::Member& normal_member = config::Layout<Normal>::kMembers[0];
    const config::Member& hwstat_member = config::Layout<Hwstat>::kMembers[0];
    const TwoSets sets;
    const dbHandleConfig config{sets.files.map_path().c_str(), sets.files.awb_path().c_str(), 0};
    std::array<awb_db_DBHandle*, 2> handles{};
    for (awb_db_DBHandle*& handle : handles)
        ASSERT_EQ(awb_db_allocateDBHandleFromConfig(&handle, &config), 0);

    std::atomic<bool> writing = true;
    std::thread tool([&] {
        // Each commit gives both tables' row 2 a byte of its own; every fourth goes into the file at once.
        for (int commit = 1; commit <= kCommits; ++commit) {
            const auto byte = static_cast<unsigned char>(kFirstByte + commit);
            run_tool(sets.files.awb_path(),
                     "BEGIN;" + set_to_new_bytes(config::Layout<Normal>::kTableName, normal_member, 2, byte) +
                         set_to_new_bytes(config::Layout<Hwstat>::kTableName, hwstat_member, 2, byte) + "COMMIT;" +
                         (commit % 4 == 0 ? "PRAGMA wal_checkpoint;" : ""));
        }
        writing = false;
    });

    std::atomic<int> mixed = 0;
    const auto load_set_2 = [&](awb_db_DBHandle* handle, awb_db_allParamPtr& groups) {
        awb_db_paramMap map{};
        map.keys[kKeySensor] = 2;
        awb_db_clearCache(handle);
        const int status = awb_db_loadData(handle, &map, &groups);
        if (status == 0 && !member_is(*groups.hwstat, hwstat_member,
                                      *(reinterpret_cast<const unsigned char*>(groups.normal) + normal_member.offset)))
            ++mixed;
        awb_db_reset(handle); // the next load of the same keys reads again
        return status;
    };
    std::vector<std::thread> readers;
    for (awb_db_DBHandle* handle : handles) {
        readers.emplace_back([&, handle] {
            awb_db_allParamPtr groups{};
            while (writing) {
                const int status = load_set_2(handle, groups);
                EXPECT_TRUE(status == 0 || status == 5) << status; // 5: the file changed under each of three tries
            }
            EXPECT_EQ(load_set_2(handle, groups), 0);
            EXPECT_TRUE(member_is(*groups.normal, normal_member, kFirstByte + kCommits)) << "the last commit";
        });
    }
    tool.join();
    for (std::thread& reader : readers)
        reader.join();
    for (awb_db_DBHandle*& handle : handles)
        awb_db_deallocateDBHandle(&handle);
    EXPECT_EQ(mixed, 0) << "loads of set 2 whose two tables came from different commits";
}

} // namespace
} // namespace awb::test
