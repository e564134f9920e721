// The keys that describe the state of the device, and the tables that turn their values into module IDs.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace awb {

/// Where a key stands in every list of keys. The sync database uses the first seven.
enum KeyPosition : std::size_t {
    kKeyCustom,
    kKeyProject,
    kKeySensor,
    kKeyAction,
    kKeySensorMode,
    kKeyApp,
    kKeyCameraModule,
    kKeySensorFeature,
    kKeyCustomFeature,
    kKeyFeature,
    kKeyCustomFeature2,
    kKeyFlash,
    kKeyStandard,
};

/// Every kind of key by its code, including those for which white balance has no table.
inline constexpr auto db_keyKindNames = std::to_array<std::string_view>(
    {"Custom",       "Flash",   "Action",        "Project",       "Sensor",         "SensorMode", "App",
     "FlashDevice",  "Feature", "SensorFeature", "CustomFeature", "AppSize",        "FPS",        "Latency",
     "CameraModule", "YUVSize", "Zoom",          "SensorIndex",   "CustomFeature2", "Identifier", "Standard"});

struct KeyTable {
    std::string_view name;
    int kind; ///< index into `db_keyKindNames`
};

/// The key tables by `KeyPosition`.
inline constexpr auto kKeyTables = std::to_array<KeyTable>({
    {"db_Custom", 0},
    {"db_Project", 3},
    {"db_Sensor", 4},
    {"db_Action", 2},
    {"db_SensorMode", 5},
    {"db_App", 6},
    {"db_CameraModule", 14},
    {"db_SensorFeature", 9},
    {"db_CustomFeature", 10},
    {"db_Feature", 8},
    {"db_CustomFeature2", 18},
    {"db_Flash", 1},
    {"db_Standard", 20},
});

/// One key on its way from the caller's value to a module ID.
struct dbKeyInfo {
    int keyType; ///< index into `db_keyKindNames`
    int value;
    int result; ///< the module ID; untouched for a kind of key that has no table
};

} // namespace awb
