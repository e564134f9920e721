// Filling the skin map from the segmentation input that the handle has just taken.
#pragma once

#include <cstdint>

namespace awb {

struct face_v1_handle_t;

/// The input's own faces, and for the map versions that go with the detector, its further faces.
void list_aifa_faces(face_v1_handle_t& handle);

/// Copies class, confidence and colour of the blocks in the listed faces, or of all blocks when they are to stay out of
/// the light estimation. Then shrinks the input's own boxes to their skin. Gives the number of faces that were mapped.
int32_t build_skin_map(face_v1_handle_t& handle);

} // namespace awb
