#include "runtime/groundkit/process.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace awb {

size_t share_popen_read(const char* command, char* buffer, size_t size)
{
    if (!command || !buffer || size == 0)
        return 0;
    std::FILE* output = popen(command, "r");
    if (!output)
        return 0;

    size_t length = strnlen(buffer, size);
    bool full = false;
    // Reading on when the buffer is full lets the command finish, so that its own status decides.
    for (std::array<char, 64> piece; std::fgets(piece.data(), piece.size(), output);) {
        const size_t piece_length = std::strlen(piece.data());
        full = full || length + piece_length >= size;
        if (!full) {
            std::memcpy(buffer + length, piece.data(), piece_length + 1);
            length += piece_length;
        }
    }
    return pclose(output) == 0 ? length : 0;
}

void* share_dlopen(const char* path)
{
    return dlopen(path, RTLD_LAZY);
}

void* share_dlsym(void* library, const char* name)
{
    return dlsym(library, name);
}

int share_dlclose(void* library)
{
    return dlclose(library);
}

void share_sleep_ms(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace awb
