#include <algorithm>
#include <cstring>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"

namespace awb::test {
namespace {

using Normal = config::awb_groupnormal_Param;

/// Runs `statements` on `path` as a tool would, with a connection of its own that it closes.
void run_tool(const std::string& path, const std::string& statements)
{
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &tool), SQLITE_OK);
    sqlite3_busy_timeout(tool, 1000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(tool, statements.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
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

/// Sets `member` of row `id` of the group's table to bytes that are all `kNewByte`.
std::string set_to_new_bytes(std::string_view table, const config::Member& member, int id)
{
    std::string image;
    for (std::size_t i = 0; i < member.size; ++i)
        image += "33";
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

/// Sensors 1 and 2 lead through the exact map to parameter sets 1 and 2, whose bytes are all 1 and all 2. The files
/// are kept with a write-ahead log, and no writer holds them.
struct TwoSets {
    TwoSets()
    {
        for (const int id : {1, 2}) {
            awb_db_paramMap row{.ids = {id, id, id, id}};
            row.keys[kKeySensor] = id;
            files.add_mapping(row);
            files.put_key(kKeySensor, id, id);
            files.put(id, filled_tuning(static_cast<unsigned char>(id)));
        }
        for (const std::string& path : {files.map_path(), files.awb_path()})
            run_tool(path, "PRAGMA journal_mode = WAL");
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

} // namespace
} // namespace awb::test
