// The three parameter files of a device, written in the schema of docs/tuning.md.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "chroma_eq/life_cycle.h"
#include "dbaccessor/modules.h"
#include "simulator/sqlite_file.h"
#include "simulator/temp_dir.h"
#include "simulator/tuning/tuning.h"

namespace sim {

/// The module IDs that a rule accepts. A key that is not named accepts any.
using Condition = std::map<awb::KeyPosition, std::vector<int>>;

/// The files lie in a temporary folder, at their default paths below it, and go with this object.
/// Each change is written at once.
class Database {
public:
    /// Every table, and no row.
    Database();

    /// `tuning` as parameter set 1, and a last rule that gives it to whatever no other rule accepts.
    explicit Database(const Tuning& tuning);

    /// Writes row `id` of all nine groups.
    void put(int id, const Tuning& tuning);

    /// Writes row `id` of one group.
    template <config::Group Group>
    void put(int id, const Group& group)
    {
        using Layout = config::Layout<Group>;
        put_group(std::is_same_v<Group, config::awbsync_groupnormal_Param> ? sync_path_ : awb_path_, Layout::kTableName,
                  id, Layout::kMembers, std::as_bytes(std::span(&group, 1)));
    }

    /// Gives a key value its module ID. The sync has its own for the keys that it uses.
    void put_key(awb::KeyPosition key, int value, int awb_module_id, int sync_module_id = 0);

    /// Adds a row to an exact map. The keys of `row` are module IDs.
    void add_mapping(const awb::awb_db_paramMap& row);
    void add_sync_mapping(const awb::awbsync_db_paramMap& row);

    /// Writes a rule. The accepting rule with the lowest `rule_id` wins.
    void put_rule(int rule_id, const Condition& condition, const awb::awb_db_paramMap::Ids& ids);
    void put_sync_rule(int rule_id, const Condition& condition, int id);

    /// What QVR_INSTALL_SLASH must be for the library to find the files unaided.
    const std::filesystem::path& install_root() const { return root_.path(); }

    const std::string& map_path() const { return map_path_; }
    const std::string& awb_path() const { return awb_path_; }
    const std::string& sync_path() const { return sync_path_; }
    awb_db_paths_t awb_paths() const { return {map_path_.c_str(), awb_path_.c_str()}; }
    awb_db_paths_t sync_paths() const { return {map_path_.c_str(), sync_path_.c_str()}; }

private:
    static void put_group(const std::string& path, std::string_view table, int id,
                          std::span<const config::Member> members, SqliteFile::Blob image);

    TempDir root_;
    std::string map_path_;
    std::string awb_path_;
    std::string sync_path_;
};

} // namespace sim
