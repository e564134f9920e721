// What the sync's log lines start with.
#pragma once

namespace awb {

inline constexpr const char* kSyncFrontTag = "AppSyncAwb";
inline constexpr const char* kStandbyTag = "Standby_Sync_awb_algo";
inline constexpr const char* kSyncCoreTag = "DX2SyncAwbCore:";

} // namespace awb
