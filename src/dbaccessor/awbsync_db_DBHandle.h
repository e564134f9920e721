// The database of multi-camera sync tuning: seven keys select a row of its one group.
// accessor.h says what each operation does.
#pragma once

#include "dbaccessor/accessor.h"

namespace awb {

using awbsync_db_DBHandle = DBHandle<AwbSyncModule>;

// `auto&` can bind here because each of these members has a single signature. A second overload of
// one of them would make the binding ambiguous and stop the build. A new operation needs a line
// here and one in awb_db_DBHandle.h.
inline constexpr auto& awbsync_db_allocateDBHandleFromConfig = Accessor<AwbSyncModule>::allocateDBHandleFromConfig;
inline constexpr auto& awbsync_db_allocateDBHandle = Accessor<AwbSyncModule>::allocateDBHandle;
inline constexpr auto& awbsync_db_deallocateDBHandle = Accessor<AwbSyncModule>::deallocateDBHandle;
// The handle parameter is a `DBHandle<AwbSyncModule>`, a type distinct from the white-balance
// handle, so passing the other module's handle does not compile.
inline constexpr auto& awbsync_db_loadData = Accessor<AwbSyncModule>::loadData;
inline constexpr auto& awbsync_db_loadDataFromParamID = Accessor<AwbSyncModule>::loadDataFromParamID;
inline constexpr auto& awbsync_db_updateData = Accessor<AwbSyncModule>::updateData;
inline constexpr auto& awbsync_db_reset = Accessor<AwbSyncModule>::reset;
inline constexpr auto& awbsync_db_updateDBKeyInfo = Accessor<AwbSyncModule>::updateDBKeyInfo;
inline constexpr auto& awbsync_db_updateParamMap = Accessor<AwbSyncModule>::updateParamMap;
inline constexpr auto& awbsync_db_loadKeyID = Accessor<AwbSyncModule>::loadKeyID;
inline constexpr auto& awbsync_db_loadParamMapCreatorRules = Accessor<AwbSyncModule>::loadParamMapCreatorRules;
// The pointer leads to the handle's own selection. It can be kept across loads, but it must be
// dropped before the handle is deallocated.
inline constexpr auto& awbsync_db_getParamMapOrgPtr = Accessor<AwbSyncModule>::getParamMapOrgPtr;
// False has two meanings, an unchanged selection and a null handle, so it does not show that a
// handle exists.
inline constexpr auto& awbsync_db_isParamMapChanged = Accessor<AwbSyncModule>::isParamMapChanged;
inline constexpr auto& awbsync_db_getDateModified = Accessor<AwbSyncModule>::getDateModified;
inline constexpr auto& awbsync_db_getSqlHandleMap = Accessor<AwbSyncModule>::getSqlHandleMap;
inline constexpr auto& awbsync_db_getSqlHandleParam = Accessor<AwbSyncModule>::getSqlHandleParam;
inline constexpr auto& awbsync_db_getSubmoduleInfo = Accessor<AwbSyncModule>::getSubmoduleInfo;
inline constexpr auto& awbsync_db_loadAllDataKey = Accessor<AwbSyncModule>::loadAllDataKey;
inline constexpr auto& awbsync_db_loadAllDataMap = Accessor<AwbSyncModule>::loadAllDataMap;
inline constexpr auto& awbsync_db_loadAllDataParam = Accessor<AwbSyncModule>::loadAllDataParam;
inline constexpr auto& awbsync_db_clearCache = Accessor<AwbSyncModule>::clearCache;
inline constexpr auto& awbsync_db_clearCacheParamAll = Accessor<AwbSyncModule>::clearCacheParamAll;
inline constexpr auto& awbsync_db_clearCacheParam = Accessor<AwbSyncModule>::clearCacheParam;
inline constexpr auto& awbsync_db_clearCacheParamMapCreator = Accessor<AwbSyncModule>::clearCacheParamMapCreator;
// Set a limit before the rows are read. With five rows already cached, a limit of 2 leaves all
// five in place and just stops further ones from being taken.
inline constexpr auto& awbsync_db_setCacheSizeKey = Accessor<AwbSyncModule>::setCacheSizeKey;
inline constexpr auto& awbsync_db_setCacheSizeMap = Accessor<AwbSyncModule>::setCacheSizeMap;
inline constexpr auto& awbsync_db_setCacheSizeParam = Accessor<AwbSyncModule>::setCacheSizeParam;
inline constexpr auto& awbsync_db_setCacheSizeParamMapCreator = Accessor<AwbSyncModule>::setCacheSizeParamMapCreator;

} // namespace awb
