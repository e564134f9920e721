// The tools' entry that feeds the second generation from an image's debug data.
#include <cstddef>
#include <span>

#include "api/util/util_if.h"
#include "gen2/state.h"
#include "instance/slot.h"
#include "runtime/groundkit/console_log.h"

namespace awb {
namespace {

// The helpers log under the entry's name; `__func__` would give their own.
constexpr const char* kEntryName = "awb_algo_util_sim_ctrl";

// Where each record holds an address, for `copy_item` to pass on with the data.
constexpr size_t kParentBlocksAddress[] = {offsetof(ExifStatistics, blocks)};
constexpr size_t kClassesAddress[] = {offsetof(ExifSunAssist, classes)};

/// False when the item has no data. An address that the item cuts is none.
template <typename Record>
bool copy_item(const ExifItem& item, Record& record, AddressOffsets addresses = {})
{
    // An item shorter than the record leaves the remaining fields zero, so old values do not show
    // through. Without data the record is not touched at all.
    if (item.data)
        record = ControlInput{item.data, item.size}.whole_addresses(addresses).zero_extended<Record>();
    return item.data != nullptr;
}

// Copies one item into the simulation record for its type. An unknown type is skipped and counts
// as success, so it does not keep the simulation from being armed.
bool take_item(const ExifItem& item, ExifSimulation& simulation)
{
    switch (item.type) {
    case AWBSIM_SET_EXIF_IN_STAT:
        return copy_item(item, simulation.statistics, kParentBlocksAddress);
    case AWBSIM_SET_EXIF_IN_AISA:
        return copy_item(item, simulation.sun, kClassesAddress);
    case AWBSIM_SET_EXIF_IN_AIFA:
        return copy_item(item, simulation.face);
    case AWBSIM_SET_EXIF_IN_AIMA:
        return copy_item(item, simulation.map_assist);
    case AWBSIM_SET_EXIF_IN_MULTIWB:
        return copy_item(item, simulation.hdr);
    case AWBSIM_SET_EXIF_IN_MULTIWB_PREFERENCE:
        return copy_item(item, simulation.hdr_preference);
    default:
        return true;
    }
}

void log_missing_data(uint32_t sensor_index, uint32_t type)
{
    // Indexed by the item type, so the order has to follow the type values. Only types with a case
    // in `take_item` get here, because the others never fail.
    constexpr const char* kNames[] = {"AWBSIM_SET_EXIF_IN_STAT",    "AWBSIM_SET_EXIF_IN_AISA",
                                      "AWBSIM_SET_EXIF_IN_AIFA",    "AWBSIM_SET_EXIF_IN_AIMA",
                                      "AWBSIM_SET_EXIF_IN_MULTIWB", "AWBSIM_SET_EXIF_IN_MULTIWB"};
    share_log("** E %s: [%s][%d][%s] data ptr is nullptr\n", kUtilTag, kEntryName, sensor_index, kNames[type]);
}

// Takes over all items and arms the simulation only if none lacked its data. Records from an
// earlier call stay in place for types that this list does not mention.
awb_result_t arm_simulation(awb_inst_t& inst, std::span<const ExifItem> items)
{
    ExifSimulation& simulation = inst.modules.gen2->exif_simulation;
    // One bit for each type that failed: types 1 and 3 together give 2 + 8 = 10.
    uint32_t failures = 0;
    for (const ExifItem& item : items) {
        // The loop goes on after a failure, so one call logs every item without data.
        if (!take_item(item, simulation)) {
            log_missing_data(inst.sensor_index, item.type);
            failures |= 1u << item.type;
        }
    }

    // An empty list has no failures and therefore arms the simulation with the records already
    // there. A failure disarms one that an earlier call had armed.
    simulation.armed = failures == 0;
    if (simulation.armed)
        AWB_LOG_AT(inst.log, 1, "[%d] SET EXIF-only simulation succeed\n", inst.sensor_index);
    else
        share_log("** E %s: [%s][%d] SET EXIF-only simulation fail (%d)\n", kUtilTag, kEntryName, inst.sensor_index,
                  failures);
    // The mask itself is the result, which tells the caller which types to look at; it is zero on
    // success.
    return failures;
}

awb_result_t set_exif_info(awb_inst_t& inst, ControlInput in)
{
    const auto list = in.zero_extended<ExifItems>();
    // A null item pointer is accepted only with a count of zero, where it is never followed.
    if (!kExactly<ExifItems>.accepts(in) || (list.count != 0 && !list.items)) {
        share_log(
            "** E %s: [%s][%d][AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO] p_in is nullptr or size incorrect (%d, %lu)\n",
            kUtilTag, kEntryName, inst.sensor_index, in.size, sizeof list);
        return kUtilFailed;
    }
    // The simulation records belong to the second generation's module, so an instance without that
    // module has nowhere to keep them.
    if (!inst.modules.gen2) {
        share_log("** E %s: [%s][%d][AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO] Gen2 handler is nullptr, please check algo "
                  "version and simulation flow\n",
                  kUtilTag, kEntryName, inst.sensor_index);
        return kUtilFailed;
    }
    return arm_simulation(inst, {list.items, list.count});
}

} // namespace

awb_result_t awb_algo_util_sim_ctrl(uint32_t sensor_index, uint32_t id, ControlInput in)
{
    // Needs an instance and not just a slot, unlike `awb_algo_util_ctrl`, which works without
    // either.
    awb_inst_t* inst = awb_get_inst(sensor_index);
    if (!inst)
        return E_LIBAWB_INVALID_INSTANCE;
    if (id == AWB_ALGO_UTIL_SIM_CTRL_SET_EXIF_INFO)
        return set_exif_info(*inst, in);
    share_log("** E %s: [%s][%d] Not supported sim-ctrl id (%d)\n", kUtilTag, kEntryName, sensor_index, id);
    return E_LIBAWB_INVALID_PARAM;
}

} // namespace awb
