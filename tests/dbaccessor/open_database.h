// A database handle as a test uses it.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "dbaccessor/accessor.h"
#include "simulator/database.h"

namespace awb::test {

template <class Module>
struct OpenDatabase {
    using Db = Accessor<Module>;
    using Map = typename Module::Map;

    OpenDatabase(const awb_db_paths_t& paths, std::uint32_t flags)
    {
        const dbHandleConfig config{paths.key_map, paths.parameters, flags};
        status = Db::allocateDBHandleFromConfig(&handle, &config);
    }

    ~OpenDatabase()
    {
        if (handle)
            Db::deallocateDBHandle(&handle);
    }

    /// Loads by a sensor key, with every other key 0, and gives the parameter IDs then in force.
    typename Map::Ids load_sensor(int sensor)
    {
        Map map{};
        map.keys[kKeySensor] = sensor;
        return load(map.keys);
    }

    typename Map::Ids load(const typename Map::Keys& keys)
    {
        const Map map{.keys = keys};
        EXPECT_EQ(Db::loadData(handle, &map, &groups), 0);
        return Db::getParamMapOrgPtr(handle)->ids;
    }

    void load_ids(const typename Map::Ids& ids)
    {
        Map map{.ids = ids};
        map.keys[kKeySensor] = -1;
        EXPECT_EQ(Db::loadDataFromParamID(handle, &map, &groups), 0);
    }

    bool changed() const { return Db::isParamMapChanged(handle); }

    int status = 0;
    DBHandle<Module>* handle = nullptr;
    typename Module::Pointers groups{};
};

using OpenAwb = OpenDatabase<AwbModule>;
using OpenSync = OpenDatabase<AwbSyncModule>;

/// Writes row `id` of the algorithm selector, the smallest group, so that it holds its own ID.
inline void put_marked_row(sim::Database& files, int id)
{
    files.put(id, config::awb_groupalgoselector_Param{{static_cast<std::uint32_t>(id)}});
}

inline int marked_row(const OpenAwb& db)
{
    return static_cast<int>(db.groups.algoselector->algoversion.version);
}

} // namespace awb::test
