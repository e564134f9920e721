// What one row of each kind of table is in memory. A row type gives its row handle three things: the table's name
// (`db_getTypeName`), its columns (`buildPointerMap`) and, if not by ID, how a row is found (`getIdColumnMap`).
#pragma once

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "dbaccessor/modules.h"
#include "dbaccessor/rows/bindings.h"
#include "runtime/int_text.h"

namespace config {

/// A row of the key table at `kPosition`: the module ID that one key value has. Each key has a type of its own, so
/// that the type names the table.
template <awb::KeyPosition kPosition>
struct KeyRow {
    std::string_view suffix; ///< picks the module's column; empty picks the key value's own column
    int id;
};

using db_Custom = KeyRow<awb::kKeyCustom>;
using db_Project = KeyRow<awb::kKeyProject>;
using db_Sensor = KeyRow<awb::kKeySensor>;
using db_Action = KeyRow<awb::kKeyAction>;
using db_SensorMode = KeyRow<awb::kKeySensorMode>;
using db_App = KeyRow<awb::kKeyApp>;
using db_CameraModule = KeyRow<awb::kKeyCameraModule>;
using db_SensorFeature = KeyRow<awb::kKeySensorFeature>;
using db_CustomFeature = KeyRow<awb::kKeyCustomFeature>;
using db_Feature = KeyRow<awb::kKeyFeature>;
using db_CustomFeature2 = KeyRow<awb::kKeyCustomFeature2>;
using db_Flash = KeyRow<awb::kKeyFlash>;
using db_Standard = KeyRow<awb::kKeyStandard>;

/// A row of an exact map. Its keys are module IDs: they find the row, and only the parameter IDs are read from it.
template <class Module>
struct ExactMapRow : Module::Map {
};

/// A rule: the parameter IDs of every combination of module IDs that it accepts.
template <class Module>
struct RuleRow {
    std::array<std::set<int>, Module::kKeyCount> accepted; ///< an empty set accepts any module ID
    typename Module::Map::Ids ids;

    bool accepts(const typename Module::Map::Keys& module_ids) const
    {
        for (std::size_t key = 0; key < accepted.size(); ++key) {
            if (!accepted[key].empty() && !accepted[key].contains(module_ids[key]))
                return false;
        }
        return true;
    }
};

using awb_ParamMap = ExactMapRow<awb::AwbModule>;
using awbsync_ParamMap = ExactMapRow<awb::AwbSyncModule>;
using awb_ParamMapCreator = RuleRow<awb::AwbModule>;
using awbsync_ParamMapCreator = RuleRow<awb::AwbSyncModule>;

template <awb::KeyPosition kPosition>
std::string_view db_getTypeName(const KeyRow<kPosition>&)
{
    return awb::kKeyTables[kPosition].name;
}

template <class Module>
std::string_view db_getTypeName(const ExactMapRow<Module>&)
{
    return Module::kMapTable;
}

template <class Module>
std::string_view db_getTypeName(const RuleRow<Module>&)
{
    return Module::kRuleTable;
}

template <Group T>
std::string_view db_getTypeName(const T&)
{
    return Layout<T>::kTableName;
}

template <class Module>
tunevault::PointerMap bind_parameter_ids(typename Module::Map::Ids& ids)
{
    tunevault::PointerMap bindings;
    for (std::size_t i = 0; i < ids.size(); ++i)
        bindings.emplace(Module::kIdColumns[i], tunevault::bind_int(ids[i]));
    return bindings;
}

template <awb::KeyPosition kPosition>
tunevault::PointerMap buildPointerMap(KeyRow<kPosition>& row)
{
    return {{awb::id_column(db_getTypeName(row)).append(row.suffix), tunevault::bind_int(row.id)}};
}

template <class Module>
tunevault::PointerMap buildPointerMap(ExactMapRow<Module>& row)
{
    return bind_parameter_ids<Module>(row.ids);
}

template <class Module>
tunevault::PointerMap buildPointerMap(RuleRow<Module>& row)
{
    tunevault::PointerMap bindings = bind_parameter_ids<Module>(row.ids);
    for (std::size_t key = 0; key < row.accepted.size(); ++key)
        bindings.emplace(awb::module_id_column<Module>(key), tunevault::bind_set(row.accepted[key]));
    return bindings;
}

template <Group T>
tunevault::PointerMap buildPointerMap(T& group)
{
    const auto bytes = std::as_writable_bytes(std::span(&group, 1));
    tunevault::PointerMap bindings;
    for (const Member& member : Layout<T>::kMembers)
        bindings.emplace(member.name, tunevault::bind_record(bytes.subspan(member.offset, member.size)));
    return bindings;
}

/// Most rows are found by their ID alone.
template <class T>
tunevault::WhereMap getIdColumnMap(const T&)
{
    return {};
}

template <class Module>
tunevault::WhereMap getIdColumnMap(const ExactMapRow<Module>& row)
{
    tunevault::WhereMap where;
    for (std::size_t key = 0; key < row.keys.size(); ++key)
        where.emplace(awb::module_id_column<Module>(key), awb::share_intToString(row.keys[key]));
    return where;
}

} // namespace config
