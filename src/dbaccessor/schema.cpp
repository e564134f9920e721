#include "dbaccessor/schema.h"

#include <span>

namespace awb {
namespace {

Schema all_param_schema(const char* id_column_name, std::span<const char* const> submodules)
{
    Schema schema{{id_column_name, "INTEGER"}, {"Version", "INTEGER"}};
    for (const std::string name : submodules) {
        schema.emplace(name, "BLOB");
        schema.emplace(name + "Size", "INTEGER");
    }
    return schema;
}

std::vector<std::string> key_table_names(std::size_t count)
{
    std::vector<std::string> names;
    for (const KeyTable& table : std::span(kKeyTables).first(count))
        names.emplace_back(table.name);
    return names;
}

} // namespace

const Schema awb_db_allParamSchema = all_param_schema("awb_all_ParamID", awb_submodule_index_names);
const std::vector<std::string> awb_db_keyTableNames = key_table_names(AwbModule::kKeyCount);
const Schema awbsync_db_allParamSchema = all_param_schema("awbsync_all_ParamID", awbsync_submodule_index_names);
const std::vector<std::string> awbsync_db_keyTableNames = key_table_names(AwbSyncModule::kKeyCount);

} // namespace awb
