// What the second generation's processors work on, filled by a test.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lut/debug_block.h"
#include "lut/lut_pool.h"
#include "lut/prop_store.h"
#include "simulator/tuning/gen2.h"

namespace awb::test {

/// A pool that follows the LUTs of its tuning. LUT 0 is the constant 0.
class LutBench {
public:
    LutBench() { add(0); }

    /// Takes what `sim::add_lut` does.
    template <class... Content>
    uint16_t add(const Content&... content)
    {
        const uint16_t id = sim::add_lut(*group, content...);
        reload();
        return id;
    }

    bool reload() { return awb2_lut_init(*pool, group->lutdescription, group->lutdata); }

    const std::unique_ptr<config::awb_groupnormal2_Param> group = std::make_unique<config::awb_groupnormal2_Param>();
    const std::unique_ptr<awb2_lut_pool_t> pool = std::make_unique<awb2_lut_pool_t>();
};

/// Gives a property a value and marks it valid, as a processor does.
inline void publish(awb2_prop_store_t& props, int id, float value)
{
    awb2_prop_set_value(props, id, value);
    awb2_prop_set_valid(props, id);
}

/// A debug block with its field descriptions, as the second generation packs its records into.
struct DebugBench {
    DebugBench() { awb2_dbg_info_desc_init(block, fields); }

    /// What a field holds, as items of one type.
    template <class Item>
    std::vector<Item> items(DbgField field) const
    {
        const auto bytes = fields.content(field);
        std::vector<Item> found(bytes.size() / sizeof(Item));
        std::copy_n(bytes.begin(), found.size() * sizeof(Item), std::as_writable_bytes(std::span(found)).begin());
        return found;
    }

    awb2_dbg_info_t block;
    awb2_dbg_info_desc_t fields;
};

} // namespace awb::test
