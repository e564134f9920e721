// Child processes, shared libraries and sleeping.
#pragma once

#include <cstddef>
#include <cstdint>

namespace awb {

/// Runs `command` through the shell and appends its output to the text in `buffer`, as far as whole pieces of up to 63
/// characters fit in `size` bytes. Returns the length of the text, or 0 unless the command succeeded.
size_t share_popen_read(const char* command, char* buffer, size_t size);

void* share_dlopen(const char* path);
void* share_dlsym(void* library, const char* name);
int share_dlclose(void* library);

void share_sleep_ms(uint32_t milliseconds);

} // namespace awb
