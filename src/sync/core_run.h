// One run of the sync core, from the host's shared input to its shared output.
#pragma once

#include "chroma_eq/sync.h"
#include "sync/state.h"

namespace awb {

enum class SyncKind { kMerge, kBackground };

/// Synchronises `slave` to `master` by their entries in the shared input. The caller holds no lock.
void run_sync_core(const SyncCamera& master, const SyncCamera& slave, const awb_sync_main_in_t& in, SyncKind kind);

} // namespace awb
