#include "lut/key_search.h"

namespace awb {
namespace {

constexpr size_t kMinKeysToBisect = 6;

KeyBracket scan(std::span<const float> keys, float x)
{
    size_t i = 1;
    while (i + 1 < keys.size() && !(keys[i] >= x))
        ++i;
    return {keys[i] == x ? i : i - 1, i};
}

KeyBracket bisect(std::span<const float> keys, float x)
{
    // The first key is less than x and the last is greater, so `above` ends on a key that has a predecessor.
    size_t above = 0;
    size_t end = keys.size();
    while (above < end) {
        const size_t middle = (above + end - 1) / 2;
        if (keys[middle] == x)
            return {middle, middle};
        if (keys[middle] < x)
            above = middle + 1;
        else
            end = middle;
    }
    return {above - 1, above};
}

} // namespace

KeyBracket bracket_keys(std::span<const float> keys, float x)
{
    const size_t last = keys.size() - 1;
    if (!(x > keys[0]))
        return {0, 0};
    if (!(x < keys[last]))
        return {last, last};
    return keys.size() < kMinKeysToBisect ? scan(keys, x) : bisect(keys, x);
}

} // namespace awb
