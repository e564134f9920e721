// A camera with everything on, what it looks at, and the memory that its host lends the library.
#pragma once

#include <memory>
#include <vector>

#include "fuzz/input.h"
#include "simulator/full_view.h"

namespace fuzz {

/// A module that differs from the golden one under each of the three calibration lights.
inline constexpr awb_otp_gain_info_t kThreeLightModule{
    3, {900, 512, 800}, {880, 512, 830}, {750, 512, 990}, {770, 512, 980}, {600, 512, 1300}, {570, 512, 1350}};

/// The sample tuning with everything on, and on a small grid for speed.
const sim::Tuning& base_tuning();
/// The same as database files, which all runs share.
const std::shared_ptr<sim::Database>& base_database();

/// Either generation on any ISP, starting from `base_database()` or from NVRAM.
sim::Setup choose_setup(Input& input);

/// Buffers of exactly the promised size, so that the sanitizer sees every access beyond them or after their time.
class Loans {
public:
    /// `content`, cut or filled up with zeros.
    Bytes lend(std::size_t size, std::span<const std::byte> content = {});

private:
    std::vector<std::unique_ptr<std::byte[]>> buffers_;
};

/// What the frames show, and how they are taken.
struct Conditions {
    sim::Light light = sim::Light::kD50;
    sim::Color subject{}; ///< covers the upper part of the picture, unless it is black
    int subject_class = SA_CLASS_SKY;
    int face_count = 1;
    std::uint32_t face_map_version = 0;
    int orientation = 0;
    int light_value = 80;
    std::uint32_t hdr_ratio = 100;
    std::uint32_t hdr_mode = 0;
    std::uint32_t speed_mode = AWB_SPEED_MODE_SMOOTH;
    std::uint32_t stat_kind = AWB_STAT_KIND_PREVIEW;
    std::uint32_t strobe_fired = 0;
    bool zoomed = false;
};

Conditions choose_conditions(Input& input);

struct Rig {
    Rig(const sim::Tuning& tuning, const sim::Setup& camera_setup);

    /// The grids in force. Without an instance they are empty.
    awb_stat_blk_conf_t grids();
    /// The picture on the grid in force, or on one block if that is empty.
    sim::Scene scene();
    sim::Faces faces(const sim::Scene& scene) const;
    sim::Rect subject_area(const sim::Scene& scene) const;

    const sim::Setup setup;
    Conditions conditions;
    std::uint32_t frame_number = 0;
    Loans kept; ///< what the library may go on using after a call
    sim::Camera camera;
};

} // namespace fuzz
