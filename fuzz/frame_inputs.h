// The calls that make up a frame. Each starts from the truth about the rig's scene.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

/// Raw statistics for the windows in force: as many lines as they have, each as long as `line_size` says.
struct RawBuffer {
    std::byte* bytes = nullptr;
    std::uint32_t line_size = 0;
};

RawBuffer raw_statistics(Call& call);

void post_statistics(Call& call);
void convert_statistics(Call& call);
void hand_over_blocks(Call& call);
void post_faces(Call& call);
void post_face_segmentation(Call& call);
void post_sun_map(Call& call);
void post_color_map(Call& call);
void post_color_reading(Call& call);
void run_frame(Call& call);
void run_multi_wb_frame(Call& call);

} // namespace fuzz
