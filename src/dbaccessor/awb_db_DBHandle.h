// The database of white-balance tuning: thirteen keys select a row of each of eight groups.
// accessor.h says what each operation does.
#pragma once

#include "dbaccessor/accessor.h"

namespace awb {

using awb_db_DBHandle = DBHandle<AwbModule>;

// Each of these names is a reference bound at compile time to a static member function, so a call
// through it goes straight to that function without a wrapper. `inline` makes it one entity for
// every source file that includes this header.
inline constexpr auto& awb_db_allocateDBHandleFromConfig = Accessor<AwbModule>::allocateDBHandleFromConfig;
inline constexpr auto& awb_db_allocateDBHandle = Accessor<AwbModule>::allocateDBHandle;
// Takes the address of the caller's pointer in order to null it, which leaves that variable fit
// for another allocation, since allocating demands a null one.
inline constexpr auto& awb_db_deallocateDBHandle = Accessor<AwbModule>::deallocateDBHandle;
inline constexpr auto& awb_db_loadData = Accessor<AwbModule>::loadData;
inline constexpr auto& awb_db_loadDataFromParamID = Accessor<AwbModule>::loadDataFromParamID;
inline constexpr auto& awb_db_updateData = Accessor<AwbModule>::updateData;
inline constexpr auto& awb_db_reset = Accessor<AwbModule>::reset;
inline constexpr auto& awb_db_updateDBKeyInfo = Accessor<AwbModule>::updateDBKeyInfo;
inline constexpr auto& awb_db_updateParamMap = Accessor<AwbModule>::updateParamMap;
// Unlike its neighbours it does not answer a status, so a result of 2 is module ID 2 and not a
// refusal. Testing the result against 0 tells nothing about success.
inline constexpr auto& awb_db_loadKeyID = Accessor<AwbModule>::loadKeyID;
inline constexpr auto& awb_db_loadParamMapCreatorRules = Accessor<AwbModule>::loadParamMapCreatorRules;
inline constexpr auto& awb_db_getParamMapOrgPtr = Accessor<AwbModule>::getParamMapOrgPtr;
inline constexpr auto& awb_db_isParamMapChanged = Accessor<AwbModule>::isParamMapChanged;
// `compact_date` reads just the fixed positions up to the minutes and turns null into 0, so this
// result can go to it as it is, even when seconds follow.
inline constexpr auto& awb_db_getDateModified = Accessor<AwbModule>::getDateModified;
inline constexpr auto& awb_db_getSqlHandleMap = Accessor<AwbModule>::getSqlHandleMap;
inline constexpr auto& awb_db_getSqlHandleParam = Accessor<AwbModule>::getSqlHandleParam;
inline constexpr auto& awb_db_getSubmoduleInfo = Accessor<AwbModule>::getSubmoduleInfo;
inline constexpr auto& awb_db_loadAllDataKey = Accessor<AwbModule>::loadAllDataKey;
inline constexpr auto& awb_db_loadAllDataMap = Accessor<AwbModule>::loadAllDataMap;
inline constexpr auto& awb_db_loadAllDataParam = Accessor<AwbModule>::loadAllDataParam;
inline constexpr auto& awb_db_clearCache = Accessor<AwbModule>::clearCache;
inline constexpr auto& awb_db_clearCacheParamAll = Accessor<AwbModule>::clearCacheParamAll;
inline constexpr auto& awb_db_clearCacheParam = Accessor<AwbModule>::clearCacheParam;
inline constexpr auto& awb_db_clearCacheParamMapCreator = Accessor<AwbModule>::clearCacheParamMapCreator;
inline constexpr auto& awb_db_setCacheSizeKey = Accessor<AwbModule>::setCacheSizeKey;
inline constexpr auto& awb_db_setCacheSizeMap = Accessor<AwbModule>::setCacheSizeMap;
inline constexpr auto& awb_db_setCacheSizeParam = Accessor<AwbModule>::setCacheSizeParam;
inline constexpr auto& awb_db_setCacheSizeParamMapCreator = Accessor<AwbModule>::setCacheSizeParamMapCreator;

} // namespace awb
