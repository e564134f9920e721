// A host with two synchronised cameras, at sensor indices 0 and 1.
//
//     sim::CameraPair pair(sim::sample_sync_tuning(AWBSYNC_METHOD_CCT_MAPPING),
//                          sim::sample_sync_tuning(AWBSYNC_METHOD_CCT_MAPPING, sim::kSecondSensor));
//     pair.shoot(first_scene, second_scene);
//     program(pair.gain(0), pair.gain(1));
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/camera.h"

namespace sim {

class CameraPair {
public:
    /// `setup` holds for both, but for its sensor index. Camera 0 starts as the master.
    CameraPair(const Tuning& first, const Tuning& second, const Setup& setup = {.isp = Isp::k7s});
    ~CameraPair();

    Camera& operator[](std::uint32_t camera) { return *cameras_.at(camera); }

    /// Puts a camera in preview, which makes it the master.
    void switch_to(std::uint32_t camera) { master_ = camera; }

    /// Points one camera at a scene, for its own white balance and for the sync.
    void show(std::uint32_t camera, const Scene& scene);

    /// A photograph with each camera, and then the sync.
    void shoot(const Scene& first, const Scene& second);
    /// The same on what was last shown, and as video.
    void shoot();
    void film(int frames = 1);

    /// Synchronises the cameras' last frames, the master first.
    void sync();
    /// One camera's share of that. The slave's is the merge.
    void sync(std::uint32_t camera);

    /// The input of AWB_ALGO_CTRL_SYNC_MAIN, with what the host must set anew for every call.
    awb_sync_main_in_t prepare_sync(std::uint32_t camera);

    /// The gain to program.
    const awb_gain_t& gain(std::uint32_t camera) const { return standby.at(camera).standby_gain; }

    /// The host's records. What the pair does not set for every call stays as a caller leaves it.
    awb_sync_shared_in_t shared_in{.cam_list = {0, 1}, .cam_count = 2};
    awb_sync_shared_out_t shared_out{};
    std::array<awb_standby_info_t, 2> standby{};
    std::optional<awb_sync_hdr_info_t> hdr_info;

private:
    void start(std::uint32_t camera, const Tuning& tuning, const Setup& common);

    Isp isp_;
    std::uint32_t master_ = 0;
    std::array<std::optional<Camera>, 2> cameras_;
    std::array<awb_stat_config_t, 2> stat_configs_;
    std::array<std::vector<std::uint8_t>, 2> statistics_;
};

} // namespace sim
