/*
 * Lends out the buffers of a control call, bends the sizes of its two records, and sends it to the
 * library.
 */
#include "fuzz/call.h"

namespace fuzz {

void* Call::lend(Loans& loans, std::size_t size, std::span<const std::byte> content)
{
    if (input.one_in(24))
        return nullptr;
    const Bytes buffer = loans.lend(size, content);
    input.edit(buffer);
    return buffer.data();
}

Bytes Call::passed(Bytes record)
{
    if (!input.one_in(12))
        return record.empty() ? record : loans_.lend(record.size(), record);
    // Half a pointer is no valid pointer, and no record that holds one is shorter than it.
    const std::size_t step = record.size() < sizeof(void*) ? 1 : sizeof(void*);
    // With 8-byte pointers, a 40-byte record gives a step of 8 and a draw from 0 to 7, so 0 to 56
    // bytes are passed.
    return loans_.lend(step * input.below(record.size() / step + 3), record);
}

void Call::send(Bytes in, Bytes out)
{
    in = passed(in);
    out = passed(out);
    // Only the pointer becomes null; the size is still passed as it was.
    void* const in_data = input.one_in(48) ? nullptr : in.data();
    void* const out_data = input.one_in(48) ? nullptr : out.data();
    const auto function = id_ >= AWB_ALGO_DBG_CTRL_GET_IMAGE ? awb_algo_dbg_ctrl : awb_algo_ctrl;
    function(rig.camera.sensor_index(), id_, in_data, in.size(), out_data, out.size());
}

} // namespace fuzz
