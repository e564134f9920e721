/*
 * Finds a module's tuning records in its databases by key and gives callers pointers to them. A
 * load turns key values into IDs, resolves these through the map into row IDs, has each group read
 * its row and then points the caller at the group's data. That data belongs to the handle, so the
 * pointers must not be used after the handle is gone. Both loads run through load_or_take_back,
 * while updateData called directly takes nothing back. Most functions begin by refusing missing
 * arguments, and the refusal is logged.
 */
#include "dbaccessor/accessor.h"

#include <utility>

#include "dbaccessor/db_Function.h"
#include "dbaccessor/handle/db_handle.h"
#include "dbaccessor/refusal.h"
#include "runtime/groundkit/paths.h"

namespace awb {
namespace {

// Callers read the date as far as its minutes without looking at its length.
constexpr std::size_t kShortestDate = std::string_view("YYYY-MM-DD HH:MM").size();

// The default argument is evaluated where refuse is called, so the log shows the line of the
// failed check and not one in here. The operation is the caller's __func__, so renaming a function
// also changes the name that is logged.
template <class Module>
int refuse(const char* operation, const std::string& condition, int line = __builtin_LINE())
{
    const std::string name = std::string(Module::kPrefix) + "_db_" + operation;
    return log_refusal(name.c_str(), SHARE_INVALID_PARAM, condition.c_str(), Module::kSourceFile, line);
}

std::string path_or_default(const char* path, const char* default_below_root)
{
    // Only a null path selects the default; an empty string is passed on as it is.
    return path ? path : std::string(share_get_install_dir()) + default_below_root;
}

/// Runs a load in one read transaction on each file, again when a file changed under it, and takes it all back when
/// it breaks off before all its rows are in: memory ran out, or the file failed a read. What the handle saved at the
/// start goes back: a second try must read afresh, callers read the records in force through their addresses, a
/// later load reads what the failed one would have changed, and the rows that a failed try cached may come from
/// another state of the file than the rest of the set.
template <class Handle, class Load>
int load_or_take_back(Handle& handle, Load load)
{
    // Must come before the first try, since restore goes back to exactly this state.
    handle.save();
    try {
        return read_consistently(handle, [&] {
            const int error = load();
            // Takes the changes back inside the transaction's callback, so each failing try cleans
            // up after itself before read_consistently sees the error.
            if (error != 0)
                handle.restore();
            return error;
        });
    } catch (const std::bad_alloc&) {
        // Running out of memory leaves the lambda without an error code, so the restore is done
        // here, and the exception still goes on to the caller.
        handle.restore();
        throw;
    }
}

/// Loads each group with the IDs in force. Answers the error of the first that could not be read, which then still
/// holds its previous row.
template <class Handle, class Pointers>
int load_groups(Handle& handle, Pointers& allParamPtr)
{
    int error = 0;
    // A failed group does not stop the loop: the remaining groups are still read and get their
    // pointers, and only the first error is kept.
    handle.for_each_group([&](const auto& slot, auto& group) {
        const bool read = group.load(handle.sqlHandleParam, handle.resolver.working_ids()[slot.id]);
        // Set even when the read failed, so the caller's pointer refers to the group's record in
        // either case.
        allParamPtr.*slot.pointer = &group.data();
        db_getErrCode(handle);
        if (!read && error == 0)
            error = failed_read(handle.sqlHandleParam);
    });
    return error;
}

} // namespace

// Life cycle

template <class Module>
int Accessor<Module>::allocateDBHandleFromConfig(Handle** handlePtr, const dbHandleConfig* config)
{
    // A pointer that is already set is refused too, because overwriting it would lose the handle
    // it holds.
    if (!handlePtr || *handlePtr || !config)
        return refuse<Module>(__func__, "!handlePtr || *handlePtr || !dbHandleConfig");

    const std::string dbPathMap = path_or_default(config->dbPathMap, kDefaultMapPath);
    const std::string dbPathParam = path_or_default(config->dbPathParam, Module::kDefaultParamPath);
    // The flag lifts the requirement that the file exists, for a handle meant to work without it.
    // Both files are checked before a handle is made, so a refusal leaves the caller's pointer
    // null.
    if (!(config->flags & db_kFlagNoMapDB) && !share_exists(dbPathMap.c_str())) {
        const int status = refuse<Module>(__func__, "!share_exists(dbPathMap.c_str())");
        share_log("[ERROR][DB] dbPathMap %s not found\n", dbPathMap.c_str());
        return status;
    }
    if (!(config->flags & db_kFlagNoParamDB) && !share_exists(dbPathParam.c_str())) {
        const int status = refuse<Module>(__func__, "!share_exists(dbPathParam.c_str())");
        share_log("[ERROR][DB] dbPathParam %s not found\n", dbPathParam.c_str());
        return status;
    }

    // Owned here until open returns, so an exception from open frees the handle and leaves the
    // caller's pointer null. An error that open returns is different: the handle is still handed
    // over, and the caller has to deallocate it.
    auto handle = std::make_unique<Handle>(config->flags);
    const int error = handle->open(dbPathMap, dbPathParam);
    *handlePtr = handle.release();
    return error;
}

template <class Module>
int Accessor<Module>::allocateDBHandle(Handle** handlePtr)
{
    const dbHandleConfig defaults{};
    // Refusals from here on are logged under the name of allocateDBHandleFromConfig.
    return allocateDBHandleFromConfig(handlePtr, &defaults);
}

template <class Module>
int Accessor<Module>::deallocateDBHandle(Handle** handlePtr)
{
    if (!handlePtr || !*handlePtr)
        return refuse<Module>(__func__, "!handlePtr || !*handlePtr");
    // The caller's pointer is cleared as part of the delete, so a second call with it is refused
    // instead of deleting twice.
    delete std::exchange(*handlePtr, nullptr);
    return SHARE_SUCCESS;
}

// Loading

template <class Module>
int Accessor<Module>::loadData(Handle* handle, const Map* paramMap, Pointers* allParamPtr)
{
    if (!handle || !paramMap || !allParamPtr || !handle->sqlHandleMap)
        return refuse<Module>(__func__, "!handle || !paramMap || !allParamPtr || !handle->sqlHandleMap");

    // Done before the early return below, so that loading the same keys again makes
    // isParamMapChanged answer false.
    handle->paramMapOrgPrev = handle->paramMapOrg;
    // With unchanged keys the caller's pointers are not written at all. A caller that passes a
    // fresh set must not expect it to be filled here.
    if (paramMap->keys == handle->paramMapOrg.keys)
        return SHARE_SUCCESS;

    return load_or_take_back(*handle, [&] {
        // A key read before this load, and failed, has no part in it: each key is looked up again here.
        handle->resolver.take_failed_read();
        Map module_ids{};
        for (std::size_t key = 0; key < Module::kKeyCount; ++key) {
            // The kind is turned back into the same position by updateDBKeyInfo, which also
            // records the key value in paramMapOrg. The comparison at the top of the next load
            // relies on that record.
            dbKeyInfo info{.keyType = kKeyTables[key].kind, .value = paramMap->keys[key]};
            updateDBKeyInfo(handle, &info);
            module_ids.keys[key] = info.result;
        }
        // From here on the map's key fields hold the IDs found above, not the caller's key values.
        updateParamMap(handle, &module_ids);
        // Checked before any group is read, because IDs from a failed lookup could select the
        // wrong rows. A nonzero answer makes load_or_take_back restore the handle.
        if (const int failure = handle->resolver.take_failed_read(); failure != 0)
            return failure;
        // Without a parameter database the load ends with the resolved IDs, which
        // getParamMapOrgPtr can then show.
        return handle->sqlHandleParam ? updateData(handle, allParamPtr) : SHARE_SUCCESS;
    });
}

template <class Module>
int Accessor<Module>::loadDataFromParamID(Handle* handle, const Map* paramMap, Pointers* allParamPtr)
{
    if (!handle || !paramMap || !allParamPtr)
        return refuse<Module>(__func__, "!handle || !paramMap || !allParamPtr");

    // Unlike loadData there is no early return for equal keys: an explicit set of IDs is loaded
    // each time.
    handle->paramMapOrgPrev = handle->paramMapOrg;
    return load_or_take_back(*handle, [&] {
        handle->paramMapOrg = *paramMap;
        // The IDs are used as given, with no key or map lookup, which is why this load does not
        // ask for a map database. load_groups then reads them through the resolver.
        handle->resolver.impose(*paramMap);
        const int status = updateData(handle, allParamPtr);
        // Without groups to load there is nothing to take back.
        return handle->sqlHandleParam && handle->allParamDataHandle ? status : SHARE_SUCCESS;
    });
}

template <class Module>
int Accessor<Module>::updateData(Handle* handle, Pointers* allParamPtr)
{
    if (!handle || !allParamPtr || !handle->sqlHandleParam)
        return refuse<Module>(__func__, "!handle || !allParamPtr || !handle->sqlHandleParam");
    if (!handle->allParamDataHandle)
        return refuse<Module>(__func__, "!handle->allParamDataHandle");

    // Must stay a named variable: it lasts until the return and so covers all groups, whereas a
    // temporary would end on this line.
    const tunevault::ReadScope one_state(handle->sqlHandleParam);
    return load_groups(*handle, *allParamPtr);
}

template <class Module>
int Accessor<Module>::reset(Handle* handle)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    handle->reset();
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::updateDBKeyInfo(Handle* handle, dbKeyInfo* info)
{
    if (!handle || !info || !handle->sqlHandleMap)
        return refuse<Module>(__func__, "!handle || !dbKeyInfo || !handle->sqlHandleMap");

    // A kind that the module does not have is no error: the result field keeps what the caller put
    // there and the answer is still success.
    if (const auto key = Resolver<Module>::position_of(info->keyType)) {
        info->result = loadKeyID(handle, *key, info->value);
        handle->paramMapOrg.keys[*key] = info->value;
    }
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::updateParamMap(Handle* handle, const Map* paramMap)
{
    if (!handle || !paramMap || !handle->sqlHandleMap)
        return refuse<Module>(__func__, "!handle || !paramMap || !handle->sqlHandleMap");

    const auto resolution = handle->resolver.resolve(paramMap->keys);
    // The IDs are stored even when the resolution reports an error, so a direct caller has to look
    // at the status before using them.
    handle->paramMapOrg.ids = resolution.ids;
    return resolution.error;
}

template <class Module>
int Accessor<Module>::loadKeyID(Handle* handle, std::size_t keyPosition, int value)
{
    return handle->resolver.loadKeyID(keyPosition, value);
}

template <class Module>
void Accessor<Module>::loadParamMapCreatorRules(Handle* handle)
{
    // Gives the resolver the names of the tables that the map database really has. The handle is
    // not checked here, so it must not be null.
    handle->resolver.loadParamMapCreatorRules(tunevault::sqlhandle::getTableNames(handle->sqlHandleMap));
}

// Getters

template <class Module>
auto Accessor<Module>::getParamMapOrgPtr(const Handle* handle) -> const Map*
{
    if (!handle) {
        refuse<Module>(__func__, "!handle");
        return nullptr;
    }
    return &handle->paramMapOrg;
}

template <class Module>
bool Accessor<Module>::isParamMapChanged(const Handle* handle)
{
    // Compares the resolved IDs, not the keys: two sets of keys that lead to the same rows count
    // as unchanged. Without a handle the answer is false.
    return handle && handle->paramMapOrg.ids != handle->paramMapOrgPrev.ids;
}

template <class Module>
const char* Accessor<Module>::getDateModified(Handle* handle)
{
    if (!handle || !handle->sqlHandleParam)
        return nullptr;
    // The date is read once and then kept in the handle; an empty one is asked for again on the
    // next call.
    if (handle->dateModified.empty()) {
        // Only tables that begin with the module's prefix and an underscore are passed on, so the
        // date concerns this module alone.
        const tunevault::Names own_tables = db_filterByPrefix(
            tunevault::sqlhandle::getTableNames(handle->sqlHandleParam), std::string(Module::kPrefix) + "_");
        handle->dateModified = tunevault::getDateModified(handle->sqlHandleParam, own_tables);
    }
    // The pattern has 16 characters, so a date of 15 or fewer, or an empty one, gives null. The
    // pointer refers to the handle's own string and lives no longer than that.
    return handle->dateModified.size() < kShortestDate ? nullptr : handle->dateModified.c_str();
}

template <class Module>
tunevault::SQLHandle* Accessor<Module>::getSqlHandleMap(const Handle* handle)
{
    return handle ? handle->sqlHandleMap : nullptr;
}

template <class Module>
tunevault::SQLHandle* Accessor<Module>::getSqlHandleParam(const Handle* handle)
{
    return handle ? handle->sqlHandleParam : nullptr;
}

template <class Module>
const SubmoduleInfo* Accessor<Module>::getSubmoduleInfo(const Handle* handle, int submoduleIndex)
{
    const std::string count = std::string(Module::kPrefix) + "_kNumOfSubmoduleIndex";
    if (!handle || submoduleIndex < 0 || submoduleIndex >= Module::kSubmoduleCount) {
        refuse<Module>(__func__, "!handle || submoduleIndex < 0 || submoduleIndex >= " + count);
        return nullptr;
    }
    // Ensures that the list is as long as the index check above assumes; a list that was not
    // filled would otherwise be read past its end.
    if (std::ssize(handle->submoduleInfos) != Module::kSubmoduleCount) {
        refuse<Module>(__func__, "infos.size() != " + count);
        return nullptr;
    }
    return &handle->submoduleInfos[submoduleIndex];
}

// Whole-table loads

template <class Module>
int Accessor<Module>::loadAllDataKey(Handle* handle)
{
    if (!handle || !handle->sqlHandleMap)
        return refuse<Module>(__func__, "!handle || !handle->sqlHandleMap");
    // The pending error is cleared inside the callback because that may run more than once, and an
    // error from one try must not count against the next.
    return read_consistently(*handle, [handle] {
        handle->resolver.take_failed_read(); // a keyed read that failed before has no part in this
        handle->resolver.preload_keys();
        return handle->resolver.take_failed_read();
    });
}

template <class Module>
int Accessor<Module>::loadAllDataMap(Handle* handle)
{
    if (!handle || !handle->sqlHandleMap)
        return refuse<Module>(__func__, "!handle || !handle->sqlHandleMap");
    return read_consistently(*handle, [handle] {
        handle->resolver.take_failed_read(); // a keyed read that failed before has no part in this
        handle->resolver.preload_exact_map();
        return handle->resolver.take_failed_read();
    });
}

template <class Module>
int Accessor<Module>::loadAllDataParam(Handle* handle)
{
    if (!handle || !handle->sqlHandleParam)
        return refuse<Module>(__func__, "!handle || !handle->sqlHandleParam");
    return handle->preload_groups();
}

// Cache control

template <class Module>
int Accessor<Module>::clearCache(Handle* handle)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    // The key and map rows are dropped only by handles that load on demand. The groups and the
    // combination cache are cleared through the calls below in either case.
    if (handle->has_flag(db_kFlagLoadOnDemand))
        handle->resolver.clear_row_caches();
    clearCacheParamAll(handle);
    return clearCacheParamMapCreator(handle);
}

template <class Module>
int Accessor<Module>::clearCacheParamAll(Handle* handle)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    // Goes over the rereadable groups only, since a row that cannot be read again must not be
    // dropped.
    handle->for_each_rereadable_group([](const auto&, auto& group) { group.clear_cache(); });
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::clearCacheParam(Handle* handle, int submoduleIndex, int paramId)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    handle->for_each_rereadable_group([&](const auto& slot, auto& group) {
        // An index that matches no group clears nothing and still counts as success.
        if (slot.submodule_index == submoduleIndex)
            group.clear_cached_row(paramId);
    });
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::clearCacheParamMapCreator(Handle* handle)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    handle->resolver.clear_combination_cache();
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::setCacheSizeKey(Handle* handle, int size)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    // Without the flag the size is ignored and the call still succeeds, so the status does not
    // tell whether it took effect. The size for the map behaves the same way.
    if (handle->has_flag(db_kFlagLoadOnDemand))
        handle->resolver.set_key_cache_size(size);
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::setCacheSizeMap(Handle* handle, int size)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    if (handle->has_flag(db_kFlagLoadOnDemand))
        handle->resolver.set_exact_map_cache_size(size);
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::setCacheSizeParam(Handle* handle, int size)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    handle->for_each_rereadable_group([size](const auto&, auto& group) { group.set_cache_size(size); });
    return SHARE_SUCCESS;
}

template <class Module>
int Accessor<Module>::setCacheSizeParamMapCreator(Handle* handle, int size)
{
    if (!handle)
        return refuse<Module>(__func__, "!handle");
    // Unlike the key and map sizes, this one applies whatever the handle's flags are.
    handle->resolver.set_combination_cache_size(size);
    return SHARE_SUCCESS;
}

// The members are defined in this source file, so other sources can link only to the modules
// instantiated here. A new module needs its own line.
template struct Accessor<AwbModule>;
template struct Accessor<AwbSyncModule>;

} // namespace awb
