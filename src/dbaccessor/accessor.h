// The operations on a parameter database, once for both modules. Callers use them under the names that
// awb_db_DBHandle.h and awbsync_db_DBHandle.h give them.
#pragma once

#include <cstdint>

#include "dbaccessor/modules.h"

namespace tunevault {
class SQLHandle;
}

namespace awb {

/// Keep the key/map file open and read its rows when first needed, instead of reading it whole and closing it.
inline constexpr std::uint32_t db_kFlagLoadOnDemand = 1;
/// Do without the key/map file. No group can then be loaded either.
inline constexpr std::uint32_t db_kFlagNoMapDB = 4;
/// Do without the parameter file.
inline constexpr std::uint32_t db_kFlagNoParamDB = 8;
/// Read the parameter file whole and close it.
inline constexpr std::uint32_t db_kFlagPreloadParam = 16;

/// How to open a database. The texts are copied; null stands for the default file under the install root.
struct dbHandleConfig {
    const char* dbPathMap;
    const char* dbPathParam;
    std::uint32_t flags;
};

/// Describes a group or a tuning record. No database provides these descriptions.
struct SubmoduleInfo {};

template <class Module>
struct DBHandle;

/// Unless it says otherwise, an operation answers a `share_status_t`: 0, or 2 with a log line for a null argument or
/// a connection that the flags left out. What goes wrong further down is logged, and passed on only where it says so.
/// Calls on one handle must not overlap.
template <class Module>
struct Accessor {
    using Handle = DBHandle<Module>;
    using Map = typename Module::Map;
    using Pointers = typename Module::Pointers;

    /// Makes a handle in `*handlePtr`, which must be null. A missing file gives 2 and no handle. A file that cannot
    /// be read, or fails a read while the handle takes in its rules or preloads, gives the store's error code and a
    /// handle, which must still be deallocated.
    static int allocateDBHandleFromConfig(Handle** handlePtr, const dbHandleConfig* config);
    /// The same with the default files and no flags.
    static int allocateDBHandle(Handle** handlePtr);
    /// Frees the handle and nulls the pointer.
    static int deallocateDBHandle(Handle** handlePtr);

    /// Loads the groups that the keys of `paramMap` lead to. With the same keys as before it does nothing.
    /// When the file fails a read, the store's error code is the answer and the load leaves all that a later load
    /// reads as it was: every group, key table and the exact map keeps the row that it held, so that a key or a
    /// combination without a row of its own still leads where it led before, and the selection goes back to what it
    /// was, so that the same keys load again.
    static int loadData(Handle* handle, const Map* paramMap, Pointers* allParamPtr);
    /// Loads the groups with the IDs of `paramMap`. A group that has no such row stays as it is. A failed read is
    /// answered and taken back as by `loadData`.
    static int loadDataFromParamID(Handle* handle, const Map* paramMap, Pointers* allParamPtr);
    /// Loads the groups with the IDs in force. Answers the store's error code for a group that the file failed to give.
    static int updateData(Handle* handle, Pointers* allParamPtr);
    /// Forgets the selection, so that the next load resolves its keys.
    static int reset(Handle* handle);

    /// Turns one key value into its module ID.
    static int updateDBKeyInfo(Handle* handle, dbKeyInfo* info);
    /// Turns the module IDs in the keys of `paramMap` into parameter IDs. Without rules it passes on a store error.
    static int updateParamMap(Handle* handle, const Map* paramMap);
    /// The module ID of `value` in the table of the key at `keyPosition`. A value without a row gets that of the
    /// previous lookup in that table. Answers the ID, not a status, and checks nothing.
    static int loadKeyID(Handle* handle, std::size_t keyPosition, int value);
    /// Takes in the rules of the key/map file. The handle does this once, when it is made; it checks nothing.
    static void loadParamMapCreatorRules(Handle* handle);

    /// The selection in force, at one address for the life of the handle. Null, and a log line, for a null handle.
    static const Map* getParamMapOrgPtr(const Handle* handle);
    /// Whether the last load changed a parameter ID. False for a null handle.
    static bool isParamMapChanged(const Handle* handle);
    /// The date of the parameter file: at least "YYYY-MM-DD HH:MM", or null.
    static const char* getDateModified(Handle* handle);
    static tunevault::SQLHandle* getSqlHandleMap(const Handle* handle);
    static tunevault::SQLHandle* getSqlHandleParam(const Handle* handle);
    /// Null, with a log line, as long as the handle holds no descriptions.
    static const SubmoduleInfo* getSubmoduleInfo(const Handle* handle, int submoduleIndex);

    /// These read whole tables into the row caches. A table that the file fails to give whole gives the store's error
    /// code, and its cache is left short.
    static int loadAllDataKey(Handle* handle);
    static int loadAllDataMap(Handle* handle);
    static int loadAllDataParam(Handle* handle);

    /// These make the next load read the file again. They spare the rows of a file that was read whole and closed.
    static int clearCache(Handle* handle);
    static int clearCacheParamAll(Handle* handle);
    /// Only the index of a group counts, not that of a record in it.
    static int clearCacheParam(Handle* handle, int submoduleIndex, int paramId);
    static int clearCacheParamMapCreator(Handle* handle);

    /// These limit the rows that a cache takes from now on; -1 is no limit. Nothing is evicted.
    static int setCacheSizeKey(Handle* handle, int size);
    static int setCacheSizeMap(Handle* handle, int size);
    static int setCacheSizeParam(Handle* handle, int size);
    /// Limits the cache of what the rules gave. It starts at 0, and here -1 also means none.
    static int setCacheSizeParamMapCreator(Handle* handle, int size);
};

extern template struct Accessor<AwbModule>;
extern template struct Accessor<AwbSyncModule>;

} // namespace awb
