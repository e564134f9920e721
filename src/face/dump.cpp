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

FaceDump write_face_dump(const char* stem, uint32_t frame, uint32_t magic, const void* data, size_t size)
{
    FaceDump dump;
    std::snprintf(dump.name.data(), dump.name.size(), "%s/%s_%04d_%04d.bin", kFaceDumpFolder, stem, frame, magic);
    if (const File file = open_debug_file(dump.name.data(), "wb"))
        dump.written = size == 0 || std::fwrite(data, 1, size, file.get()) == size;
    return dump;
}

} // namespace awb
