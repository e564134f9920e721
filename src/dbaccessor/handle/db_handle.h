// What a database handle holds, and how it opens its files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbaccessor/accessor.h"
#include "dbaccessor/handle/connections.h"
#include "dbaccessor/handle/group_handles.h"
#include "dbaccessor/handle/resolver.h"
#include "platform/store/load_deadline.h"

namespace awb {

template <class Module>
struct DBHandle : Connections {
    using Map = typename Module::Map;

    explicit DBHandle(std::uint32_t config_flags) : Connections(Module::kHandleName), flags(config_flags) { reset(); }

    /// Opens, preloads and closes what the flags say, with one deadline for all its waits, as for a load. Answers the
    /// error that the files showed on opening.
    int open(const std::string& dbPathMap, const std::string& dbPathParam)
    {
        const tunevault::LoadDeadline one_deadline;
        if (!has_flag(db_kFlagNoMapDB)) {
            tunevault::sqlhandle::allocate(&sqlHandleMap, dbPathMap);
            allParamDataHandle = std::make_unique<GroupHandles<Module>>();
        }
        if (!has_flag(db_kFlagNoParamDB))
            tunevault::sqlhandle::allocate(&sqlHandleParam, dbPathParam);

        const int error = db_getErrCode(*this);
        // The rules and what is preloaded are read only here: a handle that missed some would load wrongly for good.
        const int failed_map_read = sqlHandleMap ? read_map_file(error == 0) : 0;
        const int failed_preload = sqlHandleParam ? read_param_file(error == 0) : 0;
        return error != 0 ? error : failed_map_read != 0 ? failed_map_read : failed_preload;
    }

    bool has_flag(std::uint32_t flag) const { return (flags & flag) != 0; }

    void reset()
    {
        paramMapOrg.keys.fill(-1);
        paramMapOrg.ids.fill(-1);
        paramMapOrgPrev = paramMapOrg;
    }

    /// Calls `visit(slot, row_handle)` for each group, if the handle has groups.
    template <class Visitor>
    void for_each_group(Visitor visit)
    {
        if (allParamDataHandle)
            allParamDataHandle->for_each(visit);
    }

    /// The same for the cache controls, which must spare a cache that is all that is left of a closed file.
    template <class Visitor>
    void for_each_rereadable_group(Visitor visit)
    {
        if (!has_flag(db_kFlagPreloadParam))
            for_each_group(visit);
    }

    /// Answers the error of the first group that the file failed to give whole, or 0.
    int preload_groups()
    {
        return read_consistently(*this, [this] {
            int failure = 0;
            for_each_group([&](const auto&, auto& group) {
                const bool read = group.loadAll(sqlHandleParam);
                db_getErrCode(*this);
                if (!read && failure == 0)
                    failure = failed_read(sqlHandleParam);
            });
            return failure;
        });
    }

    /// Calls `visit(row_handle)` for every row handle: the resolver's, then the groups'.
    template <class Visitor>
    void for_each_row_handle(Visitor visit)
    {
        resolver.for_each_row_handle(visit);
        for_each_group([&](const auto&, auto& group) { visit(group); });
    }

    /// Marks the start of a load, which `restore` takes back whole: the selection, and for every row handle its
    /// record, the row that it holds and the rows that it caches from now on. A failed load must leave all that a
    /// later load reads as it was.
    void save() noexcept
    {
        savedSelection_ = paramMapOrg;
        for_each_row_handle([](auto& rows) { rows.save(); });
    }

    /// Allocates nothing, so that it cannot fail however the load did, memory running out included.
    void restore() noexcept
    {
        paramMapOrg = savedSelection_;
        for_each_row_handle([](auto& rows) { rows.restore(); });
    }

    const std::uint32_t flags;
    Resolver<Module> resolver{*this};
    std::unique_ptr<GroupHandles<Module>> allParamDataHandle; ///< null without a key/map file
    Map paramMapOrg{};                                        ///< the caller's key values and the IDs they led to
    Map paramMapOrgPrev{};                                    ///< the same before the last load
    std::vector<SubmoduleInfo> submoduleInfos;
    std::string dateModified; ///< empty until first asked for

private:
    Map savedSelection_{}; ///< `paramMapOrg` as the load under way found it

    /// Takes in the rules and preloads what the flags say, then closes the file unless it is read on demand. Answers
    /// the error of the first table that the file failed to give whole, or 0.
    int read_map_file(bool may_preload)
    {
        const tunevault::Names tables = tunevault::sqlhandle::getTableNames(sqlHandleMap);
        const int failure = read_consistently(*this, [&] {
            resolver.take_failed_read(); // what a try before this one failed to read has no part in it
            Accessor<Module>::loadParamMapCreatorRules(this);
            if (!has_flag(db_kFlagLoadOnDemand)) {
                resolver.check_key_tables(tables);
                if (may_preload) {
                    resolver.preload_keys();
                    resolver.preload_exact_map();
                }
            }
            return resolver.take_failed_read();
        });
        if (!has_flag(db_kFlagLoadOnDemand))
            tunevault::sqlhandle::closeDB(sqlHandleMap);
        return failure;
    }

    /// Answers what `preload_groups` does, or 0.
    int read_param_file(bool may_preload)
    {
        const tunevault::Names tables = tunevault::sqlhandle::getTableNames(sqlHandleParam);
        if (const int size = tunevault::getUncompressedSizeMax(sqlHandleParam, tables); size != 0) {
            const tunevault::Coder decoder = tunevault::getDecoder(size);
            for_each_group([&](const auto&, auto& group) { group.decoder = decoder; });
        }
        if (!has_flag(db_kFlagPreloadParam))
            return 0;

        const int failure = may_preload ? preload_groups() : 0;
        tunevault::sqlhandle::closeDB(sqlHandleParam);
        return failure;
    }
};

} // namespace awb
