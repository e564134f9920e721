// A camera of the second generation, with a tuning that a test may change before it starts.
#pragma once

#include <optional>
#include <vector>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "simulator/camera.h"
#include "simulator/tuning/gen2.h"
#include "support/gain_matchers.h"
#include "support/lut_bench.h"

namespace awb::test {

class SecondGeneration : public testing::Test {
protected:
    using enum sim::Light;

    static sim::Color grey(sim::Light light, double level = sim::kWhiteLevel)
    {
        return sim::kSampleSensor.grey(light, level);
    }
    static awb_gain_t gain_of(sim::Light light) { return sim::kSampleSensor.gain(light); }
    static awb_xy_t point_of(sim::Light light) { return sim::Calibration(sim::kSampleSensor).point(light); }

    /// Tungsten on the left, daylight on the right.
    static sim::Scene mixed_scene() { return sim::Scene(grey(kTungsten)).paint({.x = 64}, grey(kD65)); }

    /// A grey with its red and blue cut to a quarter: far from every light.
    static sim::Color green(const sim::Color& grey = sim::kSampleSensor.grey(kD50))
    {
        return {grey.r / 4, grey.g, grey.b / 4};
    }

    /// A new camera with the tuning as it stands.
    sim::Camera& start(sim::Setup setup = {})
    {
        setup.generation = sim::Generation::kSecond;
        camera.reset();
        return camera.emplace(tuning, setup);
    }

    awb_gain_t shoot(const sim::Scene& scene) { return camera->shoot(scene).pv_awb_gain; }
    awb_gain_t shoot(const sim::Color& color) { return shoot(sim::Scene(color)); }

    /// Writes the tuning into the camera's database and has it loaded, as a new parameter set.
    void reload()
    {
        camera->database().put(++last_id_, tuning);
        awb_param_load_result_t loaded{};
        ASSERT_EQ(camera->exchange(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, last_id_, last_id_}, loaded),
                  AWB_OK);
        ASSERT_EQ(loaded.changed, 1);
    }

    awb_dbg_info_t debug_info()
    {
        awb_dbg_info_t info{};
        awb_dbg_data_t data{};
        camera->get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&info, &data});
        return info;
    }

    /// A record of the last estimate, as items of one type.
    template <class Item>
    std::vector<Item> debug_record(DbgField tag)
    {
        const awb_dbg_info_t info = debug_info();
        DebugBench unpacked;
        dbg_info_unpack(unpacked.fields.entries, std::as_bytes(std::span(info.gen2.records)), 0);
        return unpacked.items<Item>(tag);
    }

    float property(int id)
    {
        const auto ids = debug_record<uint16_t>(kDbgPropId);
        return debug_record<float>(kDbgPropValue).at(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }

    awb2_ig_conf_param_t certainty() { return sim::confidence_from(sim::add_lut(group, 1)); }

    sim::Tuning tuning = sim::sample_tuning();
    config::awb_groupnormal2_Param& group = tuning.normal2;
    std::optional<sim::Camera> camera;

private:
    int32_t last_id_ = 1;
};

} // namespace awb::test
