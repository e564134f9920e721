/*
 * Creates three SQLite files below a temporary root and writes parameter sets, key values,
 * mappings and rules into them. The table definitions and the row writers take their names from
 * the same module and layout descriptions, so a column added there reaches both. The map file
 * serves both modules, while the parameter groups are split between the other two files. The
 * constructor must have created the tables before a row can go in. Each write opens its file anew
 * and puts a single row.
 */
#include "simulator/database.h"

#include <tuple>

namespace sim {
namespace {

using awb::AwbModule;
using awb::AwbSyncModule;
using awb::id_column;
using awb::module_id_column;
using Cells = std::vector<SqliteFile::Cell>;

// The lowest accepting rule ID wins, so a rule meant to override the catch-all needs an ID below
// 1000.
constexpr int kLastRule = 1000;

/// Each of `columns` starts with a comma.
std::string create_table(std::string_view table, const std::string& columns)
{
    return "CREATE TABLE " + std::string(table) + " (" + id_column(table) + " INTEGER PRIMARY KEY" + columns + ");";
}

std::string column(std::string_view name, const char* type)
{
    return ", " + std::string(name) + " " + type;
}

std::string create_key_tables()
{
    std::string statements;
    for (std::size_t key = 0; key < AwbModule::kKeyCount; ++key) {
        std::string columns = column(module_id_column<AwbModule>(key), "INTEGER");
        // The sync module uses a leading part of the same key list, so the tables of later keys
        // get no sync column.
        if (key < AwbSyncModule::kKeyCount)
            columns += column(module_id_column<AwbSyncModule>(key), "INTEGER");
        statements += create_table(awb::kKeyTables[key].name, columns);
    }
    return statements;
}

template <class Module>
std::string create_map_tables()
{
    std::string columns;
    for (std::size_t key = 0; key < Module::kKeyCount; ++key)
        columns += column(module_id_column<Module>(key), "INTEGER");
    for (const std::string_view name : Module::kIdColumns)
        columns += column(name, "INTEGER");
    // Both tables share their columns, though a mapping holds one module ID per key and a rule
    // holds a list.
    return create_table(Module::kMapTable, columns) + create_table(Module::kRuleTable, columns);
}

// The argument only carries the slot's type, from which the layout follows. Its value is not used.
template <class Slot>
std::string create_group_table(const Slot&)
{
    using Layout = config::Layout<typename Slot::Group>;
    std::string columns = column("Version", "INTEGER");
    for (const config::Member& member : Layout::kMembers)
        columns += column(member.name, "BLOB");
    return create_table(Layout::kTableName, columns);
}

template <class Module>
std::string create_group_tables()
{
    // The fold joins the statements in the order of the tuple. It needs at least one slot, as an
    // empty fold over + does not compile.
    return std::apply([](const auto&... slot) { return (create_group_table(slot) + ...); }, Module::kGroups);
}

void create_file(const std::filesystem::path& path, const std::string& statements)
{
    // SQLite creates a missing file but not a missing folder, so the folders come first.
    std::filesystem::create_directories(path.parent_path());
    // One transaction for all tables spares SQLite a commit for each statement.
    SqliteFile(path).execute("BEGIN;" + statements + "COMMIT;");
}

// Pairs IDs and column names by position, so the order of kIdColumns must match that of Ids.
template <class Module>
Cells id_cells(const typename Module::Map::Ids& ids)
{
    Cells cells;
    for (std::size_t i = 0; i < ids.size(); ++i)
        cells.push_back({std::string(Module::kIdColumns[i]), ids[i]});
    return cells;
}

// Leaves out the primary key, so SQLite numbers the row itself and repeated calls add rows.
template <class Module>
void write_mapping(const std::string& path, const typename Module::Map& row)
{
    Cells cells = id_cells<Module>(row.ids);
    for (std::size_t key = 0; key < row.keys.size(); ++key)
        cells.push_back({module_id_column<Module>(key), row.keys[key]});
    SqliteFile(path).put_row(Module::kMapTable, cells);
}

template <class Module>
void write_rule(const std::string& path, int rule_id, const Condition& condition, const typename Module::Map::Ids& ids)
{
    Cells cells = id_cells<Module>(ids);
    cells.push_back({id_column(Module::kRuleTable), rule_id});
    // A key missing from the condition gets no cell at all, which is how it comes to accept any
    // module ID.
    for (const auto& [key, module_ids] : condition) {
        std::string set;
        // Module IDs 2 and 5 become the text "2 5", with no space before the first. SQLite keeps
        // such text as it is even in an INTEGER column.
        for (const int module_id : module_ids)
            set += (set.empty() ? "" : " ") + std::to_string(module_id);
        cells.push_back({module_id_column<Module>(key), set});
    }
    SqliteFile(path).put_row(Module::kRuleTable, cells);
}

} // namespace

// root_ is declared before the paths and so exists when they are built. The strings are joined
// with +, because the path operator / would drop the root if a default path were absolute.
Database::Database()
    : map_path_(root_.path().string() + awb::kDefaultMapPath),
      awb_path_(root_.path().string() + AwbModule::kDefaultParamPath),
      sync_path_(root_.path().string() + AwbSyncModule::kDefaultParamPath)
{
    create_file(map_path_, create_key_tables() + create_map_tables<AwbModule>() + create_map_tables<AwbSyncModule>());
    create_file(awb_path_, create_group_tables<AwbModule>());
    create_file(sync_path_, create_group_tables<AwbSyncModule>());
}

// Delegating first creates the tables that the rows below need. Both catch-all rules have an empty
// condition and name parameter set 1, the row just written.
Database::Database(const Tuning& tuning) : Database()
{
    put(1, tuning);
    put_rule(kLastRule, {}, {1, 1, 1, 1});
    put_sync_rule(kLastRule, {}, 1);
}

void Database::put(int id, const Tuning& tuning)
{
    put(id, tuning.normal);
    put(id, tuning.hwstat);
    put(id, tuning.aisa);
    put(id, tuning.aima);
    put(id, tuning.hdrwb);
    put(id, tuning.lite);
    put(id, tuning.normal2);
    put(id, tuning.algoselector);
    put(id, tuning.sync);
}

void Database::put_key(awb::KeyPosition key, int value, int awb_module_id, int sync_module_id)
{
    const std::string_view table = awb::kKeyTables[key].name;
    Cells cells{{id_column(table), value}, {module_id_column<AwbModule>(key), awb_module_id}};
    // Later keys have no sync column to write to, so sync_module_id is ignored for them.
    if (key < AwbSyncModule::kKeyCount)
        cells.push_back({module_id_column<AwbSyncModule>(key), sync_module_id});
    SqliteFile(map_path_).put_row(table, cells);
}

void Database::add_mapping(const awb::awb_db_paramMap& row)
{
    write_mapping<AwbModule>(map_path_, row);
}

void Database::add_sync_mapping(const awb::awbsync_db_paramMap& row)
{
    write_mapping<AwbSyncModule>(map_path_, row);
}

void Database::put_rule(int rule_id, const Condition& condition, const awb::awb_db_paramMap::Ids& ids)
{
    write_rule<AwbModule>(map_path_, rule_id, condition, ids);
}

void Database::put_sync_rule(int rule_id, const Condition& condition, int id)
{
    write_rule<AwbSyncModule>(map_path_, rule_id, condition, {id});
}

void Database::put_group(const std::string& path, std::string_view table, int id,
                         std::span<const config::Member> members, SqliteFile::Blob image)
{
    Cells cells{{id_column(table), id}};
    // Each member is stored as its raw bytes in memory: one at offset 16 with size 8 becomes a
    // blob of bytes 16 to 23.
    for (const config::Member& member : members)
        cells.push_back({std::string(member.name), image.subspan(member.offset, member.size)});
    SqliteFile(path).put_row(table, cells);
}

} // namespace sim
