/*
 * Keeps property values in one flat array and their validity in separate flags. Each call splits
 * the id into group and index and checks them before touching an array. Values and flags are
 * independent: making a property invalid keeps its value.
 */
#include "lut/prop_store.h"

namespace awb {
namespace {

struct Address {
    size_t group;
    size_t index;

    // Id 0x0203 is index 3 of group 2. That group starts at 2, so the position is 5.
    explicit Address(awb2_prop_id_t id) : group(id >> kPropIndexBits), index(id & ((1u << kPropIndexBits) - 1)) {}

    bool exists() const { return group < kPropGroupSizes.size() && index < kPropGroupSizes[group]; }
    // Only for an address that exists; others would read past the tables.
    size_t position() const { return kPropGroupStarts[group] + index; }
};

void set_validity(awb2_prop_store_t& store, Address address, bool valid)
{
    if (!address.exists())
        return;
    // For most groups this one flag stands for all members, so a call for one id changes them all.
    store.group_valid[address.group] = valid;
    if (address.group == AWB2_PROP_GRP_CUSTOM)
        store.custom_valid[address.index] = valid;
    if (address.group == AWB2_PROP_GRP_OD)
        store.od_valid[address.index] = valid;
}

} // namespace

void awb2_prop_set_value(awb2_prop_store_t& store, awb2_prop_id_t id, float value)
{
    const Address address(id);
    if (!address.exists())
        return;
    store.values[address.position()] = value;
    if (address.group == AWB2_PROP_GRP_OD)
        set_validity(store, address, true);
}

float awb2_prop_get_value(const awb2_prop_store_t& store, awb2_prop_id_t id)
{
    const Address address(id);
    return address.exists() ? store.values[address.position()] : 0.0f;
}

void awb2_prop_set_valid(awb2_prop_store_t& store, awb2_prop_id_t id)
{
    set_validity(store, Address(id), true);
}

void awb2_prop_set_invalid(awb2_prop_store_t& store, awb2_prop_id_t id)
{
    set_validity(store, Address(id), false);
}

bool awb2_prop_is_valid(const awb2_prop_store_t& store, awb2_prop_id_t id)
{
    // A stage that names no property is thus never held back by validity.
    if (id == AWB2_PROP_NONE)
        return true;
    const Address address(id);
    if (address.group == AWB2_PROP_GRP_CUSTOM)
        return address.exists() && store.custom_valid[address.index];
    if (address.group == AWB2_PROP_GRP_OD)
        return address.exists() && store.od_valid[address.index];
    return address.group < store.group_valid.size() && store.group_valid[address.group];
}

float prop_value_if_valid(const awb2_prop_store_t& store, awb2_prop_id_t id)
{
    return awb2_prop_is_valid(store, id) ? awb2_prop_get_value(store, id) : 0.0f;
}

void invalidate_estimate_props(awb2_prop_store_t& store)
{
    // This clears the custom group's flag too, but `awb2_prop_is_valid` reads `custom_valid` for
    // that group, so its properties stay valid.
    store.group_valid = {};
    store.od_valid = {};
}

} // namespace awb
