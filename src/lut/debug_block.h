// The second generation's debug block: 138 fields, which the processors and modules fill after an estimate and which
// are then packed into records. A field's index is the tag of its record. Its layout is its writer's.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "runtime/debug_packer.h"

namespace awb {

/// A name that stands for several fields is the first of them. Fields that hold one item for each row of a list are
/// the columns of that list.
enum DbgField : uint32_t {
    kDbgUnused = 0, ///< 3 fields
    kDbgStatSummary = 3,
    kDbgNonReliable,
    kDbgPrefSummary,
    kDbgColorSensor, ///< 2, by direction
    kDbgSunSummary = 8,
    kDbgSunProbability,
    kDbgFaceSummary,

    kDbgPropId,
    kDbgPropValue,
    kDbgBoxDetector,
    kDbgBoxBounds, ///< 4

    kDbgConfIg = 18,
    kDbgConfFinalOp,
    kDbgConfGroupOps, ///< 4
    kDbgConfGraphResult = 24,
    kDbgConfValue,
    kDbgNodeIg,
    kDbgNodeValue,
    kDbgNodeGroup,
    kDbgNodePropX,
    kDbgNodePropY,
    kDbgGainIg,
    kDbgGainSource,
    kDbgGainPropX,
    kDbgGainPropY,
    kDbgGainR,
    kDbgGainB,
    kDbgObjectIg,
    kDbgObjectWeight,
    kDbgSourceIg,
    kDbgSourceId,
    kDbgExclusionIg,
    kDbgExclusionStrength,
    kDbgExclusionPropYr,
    kDbgExclusionPropXr,
    kDbgExclusionFinalOp,
    kDbgExclusionGroupOps, ///< 4
    kDbgExclusionScaleX = 50,
    kDbgScaleNodeIg,
    kDbgScaleNodeValue,
    kDbgScaleNodeGroup,
    kDbgScaleNodePropX,
    kDbgScaleNodePropY,

    kDbgFusedIg,
    kDbgFusedLevel,
    kDbgFusedConf = 59,
    kDbgFusedGainR,
    kDbgFusedGainB,

    kDbgFaceBoxes,          ///< 15
    kDbgFaceLandmarks = 77, ///< 5
    kDbgFaceGroups = 82,    ///< 5
    kDbgHdrSummary = 87,
    kDbgHdrLights, ///< 8
    kDbgFrame = 96,
    kDbgFaceResults, ///< 5

    kDbgLightArea = 102, ///< 6: Xr keys, upper and lower edges, of the lower and then the upper light value
    kDbgFusedResult = 108,
    kDbgIgGroupWeights,
    kDbgPrefDefaultPoint,
    kDbgPrefAssistedPoint,
    kDbgPrefSubPoints, ///< 16
    kDbgHdrPrefSummary = 128,
    kDbgHdrPrefDefaultPoint,
    kDbgPrefSubResult,
    kDbgSunClassMap,
    kDbgExclusionScaleY,
    kDbgScaleNodeIsY, ///< one bit for each scale node
    kDbgFacePerson,
    kDbgPbHighBits, ///< 3: R, G and B
    kDbgFieldCount = 138,
};

/// One of the fields that `first` stands for.
constexpr DbgField nth_field(DbgField first, size_t index)
{
    return static_cast<DbgField>(first + index);
}

template <typename T>
std::span<const std::byte> bytes_of(const T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::as_bytes(std::span(&record, 1));
}

/// A field made of the low 16 bits of each value.
template <std::integral... Values>
constexpr std::array<uint16_t, sizeof...(Values)> words16(Values... values)
{
    return {static_cast<uint16_t>(values)...};
}

/// The fields' bytes.
struct awb2_dbg_info_t {
    alignas(4) std::array<std::byte, 15548> data{};

    /// Writes a field for a caller who sets its length apart.
    template <typename T>
    void write(DbgField field, const T& record)
    {
        write_bytes(field, bytes_of(record));
    }

    void write_bytes(DbgField field, std::span<const std::byte> bytes);
};

/// Where each field lies and how much it holds. Nothing is ever written past the end of a field.
struct awb2_dbg_info_desc_t {
    std::array<dbg_info_entry_t, kDbgFieldCount> entries{};

    /// Makes `record` the field's content. The field is packed whole, also where the record is shorter.
    template <typename T>
    void put(DbgField field, const T& record)
    {
        clear(field);
        append(field, record);
        mark_full(field);
    }

    /// Adds an item to what the field holds, if there is room.
    template <typename T>
    void append(DbgField field, const T& item)
    {
        append_bytes(field, bytes_of(item));
    }

    void append_bytes(DbgField field, std::span<const std::byte> bytes);

    /// Leaves `count` fields out of the records.
    void clear(DbgField first, size_t count = 1);

    /// Has `count` fields packed whole, as they are.
    void mark_full(DbgField first, size_t count = 1);

    /// What the field holds.
    std::span<const std::byte> content(DbgField field) const;
};

/// Points every descriptor at its field of `block`, which must then stay where it is. All fields start empty.
void awb2_dbg_info_desc_init(awb2_dbg_info_t& block, awb2_dbg_info_desc_t& table);

} // namespace awb
