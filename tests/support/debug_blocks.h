// The two debug blocks of the latest estimate, fetched as a host fetches them for a capture.
#pragma once

#include "chroma_eq/debug_info.h"
#include "simulator/camera.h"

namespace awb::test {

/// What `camera` hands out for AWB_ALGO_CTRL_GET_DBG_INFO at the time of construction.
struct DebugBlocks {
    explicit DebugBlocks(sim::Camera& camera)
    {
        camera.get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&info, &data});
    }

    awb_dbg_info_t info{};
    awb_dbg_data_t data{};
};

} // namespace awb::test
