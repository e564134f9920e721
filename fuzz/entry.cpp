// What libFuzzer calls.

#include <algorithm>
#include <random>

#include "fuzz/input.h"
#include "fuzz/process.h"
#include "simulator/camera.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reset_process();
    fuzz::Input input(data, size);
    try {
        fuzz::run(input);
    } catch (const sim::Refusal&) {
        // The library may refuse to start from what it was given.
    }
    return 0;
}

/// A run takes milliseconds, too long for inputs to grow byte by byte. So half of all mutations write a stretch of
/// random bytes, which makes several new calls or edits at once.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    std::minstd_rand random(seed);
    if (random() % 2)
        return LLVMFuzzerMutate(data, size, max_size);
    const std::size_t begin = random() % 2 ? size : random() % (size + 1);
    const std::size_t end = std::min(max_size, begin + (std::size_t{8} << random() % 6));
    for (std::size_t i = begin; i < end; ++i)
        data[i] = static_cast<std::uint8_t>(random() >> 8);
    return std::max(size, end);
}
