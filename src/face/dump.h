// The files into which the segmentation maps and their statistics are dumped for tuning.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace awb {

/// Relative to the working directory, which is the root on a device.
inline constexpr char kFaceDumpFolder[] = "data/vendor/camera_dump/faceawb_dump";

bool face_dump_folder_exists();

/// The result of mkdir.
int make_face_dump_folder();

struct FaceDump {
    std::array<char, 128> name{};
    bool written = false;
};

/// Writes "<stem>_<frame>_<magic>.bin" in the dump folder.
FaceDump write_face_dump(const char* stem, uint32_t frame, uint32_t magic, const void* data, size_t size);

} // namespace awb
