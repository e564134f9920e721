// For tests that switch a scene assist on and look at the gains and the debug records.
#pragma once

#include <cstring>
#include <memory>
#include <optional>

#include <gmock/gmock.h>

#include "chroma_eq/debug_info.h"
#include "lut/debug_block.h"
#include "simulator/assist_inputs.h"
#include "simulator/camera.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/gen2.h"
#include "support/gain_matchers.h"
#include "support/sample_camera.h"

namespace awb::test {

class AssistedCamera : public testing::Test {
protected:
    using enum sim::Light;

    /// A new camera with the tuning as it stands, pointed at `scene`.
    void start(const sim::Scene& scene, const sim::Setup& setup = {})
    {
        camera.reset();
        camera.emplace(tuning, setup);
        camera->show(scene);
    }

    template <typename Record>
    void post(uint32_t id, const Record& record)
    {
        ASSERT_EQ(camera->set(id, record), AWB_OK);
    }

    awb_gain_t shoot() { return camera->shoot().pv_awb_gain; }

    /// Gives the second generation a predictor that outranks the statistics and takes its gain from two properties.
    void predict_from(int confidence, float full_confidence, int gain_r, int gain_b)
    {
        awb2_ig_param_t& predictor = tuning.normal2.integrator.predictors[1];
        predictor.conf =
            sim::confidence_from(sim::add_lut(tuning.normal2, sim::Curve{{0, 0}, {full_confidence, 1}}), confidence);
        predictor.gain = sim::gain_from_properties(gain_r, gain_b);
        sim::set_predictor_levels(tuning.normal2, {{1}, {0}});
    }

    const awb_dbg_info_t& debug()
    {
        camera->get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&info_, &data_});
        return info_;
    }

    /// A field of the second generation's debug records; nothing when it was not written.
    template <typename Record>
    std::optional<Record> debug_field(uint32_t tag)
    {
        Record record{};
        std::array<dbg_info_entry_t, 138> entries{};
        entries[tag] = {&record, sizeof record};
        dbg_info_unpack(entries, std::as_bytes(std::span(debug().gen2.records)), 0);
        return entries[tag].length > 0 ? std::optional(record) : std::nullopt;
    }

    static inline const sim::Setup kFromNvram{.source = sim::TuningSource::kNvram};
    static inline const sim::Setup kSecondGeneration{.generation = sim::Generation::kSecond};

    sim::Tuning tuning = sim::sample_tuning();
    std::optional<sim::Camera> camera;

private:
    awb_dbg_info_t info_{};
    awb_dbg_data_t data_{};
};

} // namespace awb::test
