// A host: it takes one instance of the library through its life, using only the exported functions.
//
//     sim::Camera camera({.generation = sim::Generation::kSecond});
//     const sim::Color grey = sim::kSampleSensor.grey(sim::Light::kTungsten);
//     EXPECT_THAT(camera.shoot(sim::Scene(grey)).pv_awb_gain, NeutralWithin(2, grey));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "chroma_eq/chroma_eq.h"
#include "simulator/database.h"
#include "simulator/isp.h"
#include "simulator/scene.h"
#include "simulator/tuning/tuning.h"

namespace sim {

class Camera;

enum class Generation : std::uint32_t { kFirst = AWB_PLATFORM_GEN1, kSecond = AWB_PLATFORM_GEN2 };
enum class TuningSource { kDatabase, kNvram };

struct Setup {
    Generation generation = Generation::kFirst;
    TuningSource source = TuningSource::kDatabase;
    Isp isp = Isp::k6s; ///< the library parses for one ISP generation at a time, so cameras side by side must agree
    std::uint32_t awb_mode = AWB_MODE_AUTO;
    std::uint32_t sensor_index = 0;
    std::int32_t log_level = 0;
    awb_algo_ext_func_t hooks{};
    /// Runs between creation and initialisation, where a host describes its sensor or creates the sync state.
    std::function<void(Camera&)> before_init;
    /// Files that hold the tuning already. By default the camera writes its own.
    std::shared_ptr<Database> database;
};

struct Refusal : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Where a function here returns no result code, a call that the library refuses throws `Refusal`.
class Camera {
public:
    explicit Camera(const Setup& setup = {}) : Camera(sample_tuning(), setup) {}
    explicit Camera(const Tuning& tuning, const Setup& setup = {});
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    /// A photograph: one frame whose statistics go by pointer, with a whole estimate and no smoothing.
    const awb_output_t& shoot(const Scene& scene);
    /// Video: frames whose statistics are posted, with smoothing. Gives the output of the last.
    const awb_output_t& film(const Scene& scene, int frames = 1);

    /// Points the camera at a scene, for the two functions below.
    void show(const Scene& scene);
    /// The same with multi-exposure statistics. `scene` is on the scale of the long exposure, and may exceed it.
    void show_hdr(const Scene& scene, std::uint32_t hdr_ratio, std::uint32_t hdr_mode = 1);
    /// As the functions above, on what was last shown.
    const awb_output_t& shoot();
    const awb_output_t& film(int frames = 1);

    /// The halves of a video frame. `run_frame` passes `input` as it stands, but for its next request number.
    awb_result_t post_statistics();
    awb_result_t run_frame();

    /// A control with any records, with an input record, and with both.
    awb_result_t control(std::uint32_t id, void* in = nullptr, std::uint32_t in_size = 0, void* out = nullptr,
                         std::uint32_t out_size = 0);

    template <class In>
    awb_result_t set(std::uint32_t id, In in)
    {
        return control(id, &in, sizeof in);
    }

    template <class In, class Out>
    awb_result_t exchange(std::uint32_t id, In in, Out& out)
    {
        return control(id, &in, sizeof in, &out, sizeof out);
    }

    /// A control with an input record that the library must accept.
    template <class In>
    void send(std::uint32_t id, const In& in)
    {
        require(set(id, in), "a setting");
    }

    /// What a control with only an output record gives. Some read that record first.
    template <class Out>
    Out get(std::uint32_t id, Out out = {})
    {
        require(control(id, nullptr, 0, &out, sizeof out), "a query");
        return out;
    }

    /// A record of the tuning in force, by `awb_param_index`.
    template <class Record>
    Record get_param(std::uint32_t index)
    {
        Record record{};
        get(AWB_ALGO_CTRL_GET_PARAM, awb_param_req_t{.index = index, .data = &record, .size = sizeof record});
        return record;
    }

    /// The files that the camera was started from, with the tuning as parameter set 1. NVRAM tuning has none.
    Database& database() { return *setup_.database; }

    /// Applies the current parameter set again. The library caches its rows, so an edit of the files does not show.
    void reload_tuning();
    /// Stores `tuning` as a further parameter set, and puts that to use at once.
    void retune(const Tuning& tuning);
    /// Changes the ISP's statistics windows and tells the library. The scene must then be shown again.
    void set_windows(const awb_stat_config_t& config);

    std::uint32_t sensor_index() const { return setup_.sensor_index; }
    const RawStatistics& statistics() const { return statistics_; }

    /// What every frame starts from: 30 frames a second at light value 80, until changed.
    awb_main_input_t input{.exposure_us = 10000,
                           .frame_rate = 30000,
                           .light_value = 80,
                           .hdr_ratio = 100,
                           .full_scale_level = 4096,
                           .midtone_gain = 1024};
    /// After initialisation it holds the gains to start with, and later those of the last frame.
    awb_output_t output{};

private:
    static void require(awb_result_t result, const char* what);

    void create(const Tuning& tuning);
    void init_from_nvram(const Tuning& tuning);
    void init_from_database();

    Setup setup_;
    awb_stat_config_t stat_config_;
    int newest_set_ = 1;
    RawStatistics statistics_;
};

} // namespace sim
