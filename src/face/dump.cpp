#include "face/dump.h"

#include <cstdio>

#include "platform/debug_files.h"
#include "runtime/groundkit/paths.h"

namespace awb {

bool face_dump_folder_exists()
{
    return share_exists(debug_path(kFaceDumpFolder).c_str());
}

int make_face_dump_folder()
{
    return share_mkdir(debug_path(kFaceDumpFolder).c_str());
}

FaceDumpName write_face_dump(const char* stem, uint32_t frame, uint32_t magic, const void* data, size_t size)
{
    FaceDumpName name{};
    std::snprintf(name.data(), name.size(), "%s/%s_%04d_%04d.bin", kFaceDumpFolder, stem, frame, magic);
    if (const File file = open_debug_file(name.data(), "wb"))
        std::fwrite(data, 1, size, file.get());
    return name;
}

} // namespace awb
