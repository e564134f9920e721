// All that tells the AWB database from the sync database. One handle template serves both.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "dbaccessor/groups.h"
#include "dbaccessor/keys.h"

namespace awb {

/// A selection of tuning: the keys, and the parameter IDs that they lead to.
template <std::size_t kKeyCount, std::size_t kIdCount>
struct ParamMap {
    using Keys = std::array<int, kKeyCount>;
    using Ids = std::array<int, kIdCount>;

    Keys keys; ///< by `KeyPosition`
    Ids ids;   ///< by `IdPosition`; 0 when no rule gave one, -1 before the first load

    bool operator==(const ParamMap&) const = default;
};

/// Where a parameter ID stands in a `ParamMap`. The sync database has only the first.
enum IdPosition : std::size_t {
    kParamId, ///< of every group that has no ID of its own
    kLiteParamId,
    kNormal2ParamId,
    kAlgoSelectorParamId,
};

/// A group's place in its database.
template <class Pointers, config::Group T>
struct GroupSlot {
    using Group = T;

    const Group* Pointers::*pointer; ///< where a load hands it out
    IdPosition id;                   ///< the parameter ID that selects its row
    int submodule_index;             ///< how a cache control addresses it
};

template <class Pointers, class Group>
GroupSlot(const Group* Pointers::*, IdPosition, int) -> GroupSlot<Pointers, Group>;

inline constexpr int awb_kNumOfSubmoduleIndex = 82;
inline constexpr int awbsync_kNumOfSubmoduleIndex = 14;

using awb_db_paramMap = ParamMap<13, 4>;
using awbsync_db_paramMap = ParamMap<7, 1>;

/// The loaded groups. The handle owns them: each load overwrites them in place, and they go when it is deallocated.
struct awb_db_allParamPtr {
    const config::awb_groupnormal_Param* normal;
    const config::awb_grouphwstat_Param* hwstat;
    const config::awb_groupaisa_Param* aisa;
    const config::awb_groupaima_Param* aima;
    const config::awb_grouphdrwb_Param* hdrwb;
    const config::awb_grouplite_Param* lite;
    const config::awb_groupnormal2_Param* normal2;
    const config::awb_groupalgoselector_Param* algoselector;
};

struct awbsync_db_allParamPtr {
    const config::awbsync_groupnormal_Param* normal;
};

struct AwbModule {
    using Map = awb_db_paramMap;
    using Pointers = awb_db_allParamPtr;

    static constexpr std::string_view kPrefix = "awb";
    static constexpr std::string_view kSuffix = "AWB";
    static constexpr const char* kHandleName = "awb_db_DBHandle";
    static constexpr std::string_view kMapTable = "awb_ParamMap";
    static constexpr std::string_view kRuleTable = "awb_ParamMapCreator";
    static constexpr const char* kSourceFile = "modules/DBAccessor/src/auto/awb/awb_db_DBHandle";
    static constexpr const char* kDefaultParamPath = "/DataSet/TuneVault/db/awb/ParameterDB_awb.db";
    static constexpr int kSubmoduleCount = awb_kNumOfSubmoduleIndex;
    static constexpr std::size_t kKeyCount = std::tuple_size_v<Map::Keys>;
    static constexpr auto kIdColumns = std::to_array<std::string_view>(
        {"awb_ParamID", "awb_grouplite_ParamID", "awb_groupnormal2_ParamID", "awb_groupalgoselector_ParamID"});
    static constexpr std::tuple kGroups{
        GroupSlot{&Pointers::normal, kParamId, 0},
        GroupSlot{&Pointers::hwstat, kParamId, 41},
        GroupSlot{&Pointers::aisa, kParamId, 43},
        GroupSlot{&Pointers::aima, kParamId, 45},
        GroupSlot{&Pointers::hdrwb, kParamId, 47},
        GroupSlot{&Pointers::lite, kLiteParamId, 60},
        GroupSlot{&Pointers::normal2, kNormal2ParamId, 65},
        GroupSlot{&Pointers::algoselector, kAlgoSelectorParamId, 76},
    };
};

struct AwbSyncModule {
    using Map = awbsync_db_paramMap;
    using Pointers = awbsync_db_allParamPtr;

    static constexpr std::string_view kPrefix = "awbsync";
    static constexpr std::string_view kSuffix = "AWBSync";
    static constexpr const char* kHandleName = "awbsync_db_DBHandle";
    static constexpr std::string_view kMapTable = "awbsync_ParamMap";
    static constexpr std::string_view kRuleTable = "awbsync_ParamMapCreator";
    static constexpr const char* kSourceFile = "modules/DBAccessor/src/auto/awbsync/awbsync_db_DBHandle";
    static constexpr const char* kDefaultParamPath = "/DataSet/TuneVault/db/awbsync/ParameterDB_awbsync.db";
    static constexpr int kSubmoduleCount = awbsync_kNumOfSubmoduleIndex;
    static constexpr std::size_t kKeyCount = std::tuple_size_v<Map::Keys>;
    static constexpr auto kIdColumns = std::to_array<std::string_view>({"awbsync_ParamID"});
    static constexpr std::tuple kGroups{GroupSlot{&Pointers::normal, kParamId, 0}};
};

/// Under the install root, as the modules' own default paths are. Both modules share this file.
inline constexpr const char* kDefaultMapPath = "/DataSet/TuneVault/db/ParameterDB.db";

/// The column that holds the row IDs of `table`.
inline std::string id_column(std::string_view table)
{
    return std::string(table) + "ID";
}

/// The column that holds a module's ID for a key: in that key's table, in the exact map and in the rules.
template <class Module>
std::string module_id_column(std::size_t key_position)
{
    return id_column(kKeyTables[key_position].name).append(Module::kSuffix);
}

} // namespace awb
