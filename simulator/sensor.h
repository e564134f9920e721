// Two measured image sensors: what they see of a grey card, and of a few common surfaces, under eight lights.
#pragma once

#include <array>
#include <cstddef>

#include "chroma_eq/types.h"

namespace sim {

/// A linear raw colour, on the scale of 12-bit statistics.
struct Color {
    double r;
    double g;
    double b;
};

constexpr Color operator*(const Color& color, double factor)
{
    return {color.r * factor, color.g * factor, color.b * factor};
}

/// `from` at a share of 0, `to` at 1.
constexpr Color mix(const Color& from, const Color& to, double share)
{
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share};
}

/// The gain that makes `color` neutral, with G = 512.
awb_gain_t white_gain(const Color& color);

/// How far from neutral `color` is after `gain`: by how many percent its largest channel exceeds its smallest.
double cast_percent(const Color& color, const awb_gain_t& gain);

/// From warm to cool.
enum class Light { kHorizon, kTungsten, kTriBand, kCoolWhite, kD50, kDaylightFluorescent, kD65, kShade };

struct LightInfo {
    Light light;
    const char* name;
    int cct;  ///< kelvin
    int code; ///< the awb_light_code of its class
};

inline constexpr auto kLights = std::to_array<LightInfo>({
    {Light::kHorizon, "horizon", 2300, AWB_LIGHT_T},
    {Light::kTungsten, "tungsten", 2856, AWB_LIGHT_T},
    {Light::kTriBand, "tri-band fluorescent", 4000, AWB_LIGHT_F},
    {Light::kCoolWhite, "cool white fluorescent", 4150, AWB_LIGHT_CWF},
    {Light::kD50, "daylight 5000 K", 5000, AWB_LIGHT_D},
    {Light::kDaylightFluorescent, "daylight fluorescent", 6430, AWB_LIGHT_DF},
    {Light::kD65, "daylight 6500 K", 6500, AWB_LIGHT_D},
    {Light::kShade, "shade", 7500, AWB_LIGHT_S},
});

constexpr const LightInfo& info(Light light)
{
    return kLights[static_cast<std::size_t>(light)];
}

/// The level of G at which a scene shows white unless told otherwise.
inline constexpr double kWhiteLevel = 1000;

/// A surface, as the sample sensor sees it under 6500 K with white at `kWhiteLevel`.
struct Surface {
    Color under_d65;
};

inline constexpr Surface kLightSkin{{198, 314, 201}};
inline constexpr Surface kDarkSkin{{59, 79, 44}};
inline constexpr Surface kBlueSky{{66, 219, 236}};
inline constexpr Surface kFoliage{{50, 126, 55}};

struct Sensor {
    struct Ratios {
        double r_to_g;
        double b_to_g;
    };
    std::array<Ratios, kLights.size()> greys; ///< by `Light`

    /// A grey card whose green channel is at `level`.
    constexpr Color grey(Light light, double level = kWhiteLevel) const
    {
        const Ratios& ratios = greys[static_cast<std::size_t>(light)];
        return {ratios.r_to_g * level, level, ratios.b_to_g * level};
    }

    /// The gain that a perfect white balance would find.
    awb_gain_t gain(Light light) const { return white_gain(grey(light)); }

    /// A surface beside a white whose green channel is at `level`.
    Color see(const Surface& surface, Light light, double level = kWhiteLevel) const;
};

inline constexpr Sensor kSampleSensor{{{
    {0.998, 0.291},
    {0.786, 0.393},
    {0.558, 0.536},
    {0.531, 0.548},
    {0.496, 0.659},
    {0.422, 0.771},
    {0.429, 0.781},
    {0.403, 0.841},
}}};

inline constexpr Sensor kSecondSensor{{{
    {1.343, 0.344},
    {1.061, 0.453},
    {0.784, 0.596},
    {0.721, 0.607},
    {0.669, 0.729},
    {0.573, 0.835},
    {0.581, 0.853},
    {0.548, 0.912},
}}};

} // namespace sim
