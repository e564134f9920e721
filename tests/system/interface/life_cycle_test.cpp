// The life of an instance: selection, creation, refusals out of order, and what it takes from the host.
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "support/console.h"
#include "support/environment.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

using sim::Light;
using testing::HasSubstr;

// Must not be 0: a slot holds sensor 0 before it is selected, so the refusals of an unselected
// slot would not show there.
constexpr uint32_t kSensor = 7;

uint32_t state_of(sim::Camera& camera)
{
    return camera.get<uint32_t>(AWB_ALGO_CTRL_GET_AWB_STATE);
}

TEST(LifeCycle, RefusesASensorIndexOutOfRange)
{
    const auto init = std::make_unique<awb_init_input_t>();
    const awb_main_input_t in{};
    awb_output_t out{};
    // The other arguments are valid or may be left out, so the index alone decides. Creation
    // answers with another code than the rest.
    EXPECT_EQ(awb_algo_select(AWB_MAX_SENSORS, nullptr, 0, nullptr, 0), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_create(20), E_LIBAWB_FUNC_UNAVAILABLE);
    EXPECT_EQ(awb_algo_init(AWB_MAX_SENSORS, init.get(), nullptr), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_ctrl(AWB_MAX_SENSORS, AWB_ALGO_CTRL_FREE_WORKING_BUF, nullptr, 0, nullptr, 0),
              E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_main(AWB_MAX_SENSORS, &in, &out), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_dbg_ctrl(AWB_MAX_SENSORS, AWB_ALGO_DBG_CTRL_GET_MA_DBG, nullptr, 0, nullptr, 0),
              E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_destroy(20), E_LIBAWB_INVALID_INSTANCE);
}

TEST(LifeCycle, RefusesCallsOutOfOrder)
{
    const auto init = std::make_unique<awb_init_input_t>();
    awb_main_input_t in{};
    awb_output_t out{};
    uint32_t cct = 0;
    // What a selected slot without an instance answers, for each way in.
    const auto expect_no_instance = [&](awb_result_t destroy) {
        // Initialising and running a frame, by call or by command, are refused as steps out of
        // order. Other commands are refused for want of a function to serve them, and the debug
        // entry for want of an instance.
        EXPECT_EQ(awb_algo_init(kSensor, init.get(), nullptr), E_LIBAWB_STATEMACHINE_ERROR);
        EXPECT_EQ(awb_algo_main(kSensor, &in, &out), E_LIBAWB_STATEMACHINE_ERROR);
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_ALGO_MAIN, &in, sizeof in, &out, sizeof out),
                  E_LIBAWB_STATEMACHINE_ERROR);
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_FREE_WORKING_BUF, nullptr, 0, nullptr, 0),
                  E_LIBAWB_FUNC_UNAVAILABLE);
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_GET_CCT, nullptr, 0, &cct, sizeof cct),
                  E_LIBAWB_FUNC_UNAVAILABLE);
        EXPECT_EQ(awb_algo_dbg_ctrl(kSensor, AWB_ALGO_DBG_CTRL_GET_MA_DBG, nullptr, 0, nullptr, 0),
                  E_LIBAWB_INVALID_INSTANCE);
        // The answer to a destroy is the one that differs between the two stages below, hence the
        // parameter. Both ways of destroying must agree, and a refused one must leave the slot as
        // it was for the next.
        EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_DESTROY_INST, nullptr, 0, nullptr, 0), destroy);
        EXPECT_EQ(awb_algo_destroy(kSensor), destroy);
    };

    // Before selection the slot holds sensor 0, not this one.
    EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_FREE_WORKING_BUF, nullptr, 0, nullptr, 0),
              E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_destroy(kSensor), E_LIBAWB_INVALID_INSTANCE);

    // Selected, but no generation bound yet: nothing can serve a destroy either.
    awb_algo_select(kSensor, nullptr, 0, nullptr, 0);
    expect_no_instance(E_LIBAWB_FUNC_UNAVAILABLE);

    // From here on the checks need an instance, so a failure to create one ends the test.
    ASSERT_EQ(awb_algo_create(kSensor), AWB_OK);
    // A refused initialisation leaves the instance created but not initialised, which is why the
    // frame after it is still a step out of order.
    EXPECT_EQ(awb_algo_init(kSensor, nullptr, nullptr), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(awb_algo_main(kSensor, &in, &out), E_LIBAWB_STATEMACHINE_ERROR);

    EXPECT_EQ(awb_algo_destroy(kSensor), AWB_OK);
    // The first destroy also undoes the selection: the slot answers as it did before it was ever
    // selected.
    EXPECT_EQ(awb_algo_destroy(kSensor), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_ctrl(kSensor, AWB_ALGO_CTRL_FREE_WORKING_BUF, nullptr, 0, nullptr, 0),
              E_LIBAWB_INVALID_INSTANCE);

    // Selected again after a destroy: the generation that the slot keeps finds no instance to destroy.
    awb_algo_select(kSensor, nullptr, 0, nullptr, 0);
    // The first time round, a destroy found no generation to serve it. Now it reaches the one that
    // stayed bound, which reports the missing instance instead.
    expect_no_instance(E_LIBAWB_INVALID_INSTANCE);
}

TEST(LifeCycle, SelectsTheGenerationThatTheDatabaseNames)
{
    sim::Database database(sim::sample_tuning());
    // Version 1 in this record names the second generation.
    database.put(1, config::awb_groupalgoselector_Param{{.version = 1}});
    const struct {
        awb_select_input_t in;
        awb_result_t result;
        uint32_t platform;
    } cases[] = {
        {{.db_paths = database.awb_paths()}, AWB_OK, AWB_PLATFORM_GEN2},
        {{.db_paths = database.awb_paths(), .sensor_key = -1}, E_LIBAWB_INVALID_PARAM, AWB_PLATFORM_GEN1},
        {{.db_paths = {"/nowhere/map.db", "/nowhere/awb.db"}}, 2, AWB_PLATFORM_GEN1},
    };
    // A select that fails still reports a platform, the first generation, both for a bad sensor
    // key and for databases that cannot be opened.
    for (const auto& [in, result, expected] : cases) {
        // Starts from 0 in each case, so the answer of the case before cannot be taken for this
        // one's.
        uint32_t platform = 0;
        // The captures with initialisers turn the structured bindings into ordinary variables,
        // since not every compiler lets a lambda capture the bindings themselves.
        console_output([&, &in = in, result = result] {
            EXPECT_EQ(awb_algo_select(kSensor, &in, sizeof in, &platform, sizeof platform), result);
        });
        EXPECT_EQ(platform, expected);
    }
}

TEST(LifeCycle, LogsThroughTheHostsPrinters)
{
    const LogCapture log;
    sim::Setup setup = from_nvram();
    setup.hooks = kCapturingHooks;
    // Switches on one property and answers all others with an empty string. The return value is
    // the length written, 1 or 0.
    setup.hooks.property_get = [](const char* name, char* value) {
        std::strcpy(value, name == std::string_view("vendor.debug.awb.enable") ? "1" : "");
        return static_cast<int>(std::strlen(value));
    };
    sim::Camera camera(setup);

    // A short record leaves the property hooks, and a null entry means the default only for the slot.
    awb_algo_ext_func_t printers_only{.print = LogCapture::print, .print_err = LogCapture::print_err};
    // With a size of 16 the record ends before the property hooks, so the nulls that this variable
    // holds for them are not taken over.
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, &printers_only, 16), AWB_OK);
    // Allocation reads the properties again. Had the short record cleared the hooks, this is where
    // the test's own answers would be lost.
    camera.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_RES03), E_LIBAWB_UNSUPPORT);
    // One refused command leaves two lines, one from the common part that does not know it and one
    // from the control entry that passes the failure on.
    EXPECT_THAT(log.text(), HasSubstr("[0]cmn Not supported ctrl enum (69)"));
    EXPECT_THAT(log.text(), HasSubstr("[0] gen1/2 ctrl id returned fail  PLF:700"));
}

class Instance : public OnEachGeneration {};
// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, Instance, Instance::values(), Instance::name);

TEST_P(Instance, RefusesAFrameThatItCannotRunAndLeavesTheOutput)
{
    sim::Camera camera({.generation = GetParam()});
    camera.film(grey_card(Light::kTungsten));
    // A copy of a good output, taken before any refusal. It is compared once, after all of them.
    const awb_output_t before = camera.output;

    awb_main_input_t& in = camera.input;
    const uint32_t in_size = sizeof in, out_size = sizeof camera.output;
    // One byte too few is enough for a refusal, on the input side as on the output side.
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_ALGO_MAIN, &in, in_size - 1, &camera.output, out_size),
              E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_ALGO_MAIN, &in, in_size, &camera.output, out_size - 1),
              E_LIBAWB_INVALID_PARAM);
    // This entry takes no sizes, so a null input stands in for the malformed one.
    EXPECT_EQ(awb_algo_main(0, nullptr, &camera.output), E_LIBAWB_INVALID_PARAM);

    // The same bad input goes in three ways: the direct call, the command, and the multi-WB
    // request that wraps both records.
    in.stat_kind = 4;
    EXPECT_EQ(camera.run_frame(), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(camera.exchange(AWB_ALGO_CTRL_ALGO_MAIN, in, camera.output), E_LIBAWB_INVALID_PARAM);
    EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG,
                         awb_custom_multi_wb_config_t{.input = &in, .output = &camera.output}),
              E_LIBAWB_INVALID_PARAM);

    // Made valid again, so that the next refusal can come only from the missing working buffer.
    in.stat_kind = 0;
    camera.control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
    EXPECT_EQ(camera.run_frame(), E_LIBAWB_NULL_POINTER);
    EXPECT_EQ(std::memcmp(&camera.output, &before, sizeof before), 0);

    // Had the refused multi-WB request left its flag, no frame would write gains any more.
    camera.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    // The light differs from that of the first frames, so gains left over from them would not
    // match.
    EXPECT_THAT(camera.shoot(grey_card(Light::kD65)).pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kD65), 3));
}

TEST_P(Instance, GivesUnityGainsWithoutTuning)
{
    sim::Tuning nothing{};
    // The statistics settings stay, since the simulated statistics are encoded by them. The rest
    // of the tuning is zero.
    nothing.stat_config = sim::sample_tuning().stat_config;
    sim::Camera camera(nothing, {.generation = GetParam(), .source = sim::TuningSource::kNvram});
    // The gains are already at unity before a frame has run. The tungsten card then shows that a
    // strongly coloured scene does not move them either.
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(kUnityGain));
    EXPECT_THAT(camera.shoot(grey_card(Light::kTungsten)).pv_awb_gain, GainNear(kUnityGain));
    EXPECT_EQ(camera.output.awb_info.cct, 0);
}

TEST_P(Instance, KeepsItsGenerationWhenAnotherIsSelected)
{
    sim::Camera camera({.generation = GetParam()});
    // The comparison yields 1 for a camera of the first generation and 0 for one of the second, so
    // the database names the other one in both cases.
    camera.database().put(1, config::awb_groupalgoselector_Param{{.version = GetParam() == sim::Generation::kFirst}});
    const awb_select_input_t other{.db_paths = camera.database().awb_paths()};
    ASSERT_EQ(awb_algo_select(0, &other, sizeof other, nullptr, 0), AWB_OK);
    // The tuning is loaded again after the selection, so that the running instance has to go on
    // with its own generation's data.
    camera.reload_tuning();
    EXPECT_THAT(camera.shoot(grey_card(Light::kD50)).pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kD50), 3));
}

// The leak checker of the sanitizer build is the other half of this test.
TEST_P(Instance, StartsAfreshAtASecondCreateAndNeedsNoTidyingUp)
{
    // Covers a second create of the same generation as well as a change to the other, in both
    // directions.
    for (const sim::Generation next : {sim::Generation::kFirst, sim::Generation::kSecond}) {
        // The hook adds another create before initialisation, so the instance that gets
        // initialised is already a replacement.
        sim::Camera camera({.generation = GetParam(),
                            .before_init = [](sim::Camera& early) { early.control(AWB_ALGO_CTRL_SYNC_CREATE); }});
        camera.film(grey_card(Light::kTungsten));
        camera.shoot();
        // Makes sure that the instance has really worked, or the states below would prove no
        // reset.
        ASSERT_EQ(state_of(camera), AWB_ALGO_STATE_PROCESSED);

        // Creates over a running instance without a destroy or a free in between.
        ASSERT_EQ(camera.set(AWB_ALGO_CTRL_CREATE_INST, next), AWB_OK);
        EXPECT_EQ(state_of(camera), AWB_ALGO_STATE_CREATED);
        // The starting value, and no longer the temperature estimated from the tungsten card.
        EXPECT_EQ(camera.get<uint32_t>(AWB_ALGO_CTRL_GET_CCT), 5000u);
        // The new instance has not been initialised, so the frame is refused as out of order.
        EXPECT_EQ(camera.run_frame(), E_LIBAWB_STATEMACHINE_ERROR);
        // Allocated and deliberately not freed: the camera goes away with the buffer still in
        // place.
        camera.control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    }
}

// The thread sanitizer is the other half of this one.
TEST_P(Instance, TakesStatisticsWhileAnotherThreadRunsFrames)
{
    const LogCapture log;
    const ScopedProperty reread("vendor.debug.awb.perframe.prop_check", "1");
    sim::Camera camera({.generation = GetParam(),
                        .hooks = {LogCapture::print, LogCapture::print_err, nullptr, nullptr, LogCapture::print}});
    // The instance settles on D65 first. The tungsten gains expected at the end therefore have to
    // come from a later change of scene.
    camera.film(grey_card(Light::kD65));
    camera.show(grey_card(Light::kTungsten));
    // Sets the pace of the gains, so that the 12 frames below suffice to arrive within 3 of the
    // tungsten gains.
    camera.set(AWB_ALGO_CTRL_SET_SPEED_CTRL, awb_speed_ctrl_t{.enable = 1, .speed = 100});

    std::atomic<int> posts = 0;
    std::jthread poster([&](const std::stop_token& stop) {
        // Points into the camera's own buffer for as long as the thread runs, so the loop below
        // runs frames but never shows another scene.
        const awb_stat_info_t info{
            .aao = camera.statistics().bytes.data(), .line_size = camera.statistics().line_size, .hdr_ratio = 100};
        const auto debug_info = std::make_unique<awb_dbg_info_t>();
        while (!stop.stop_requested()) {
            EXPECT_EQ(camera.set(AWB_ALGO_CTRL_SET_STAT_INFO, info), AWB_OK);
            camera.get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{.info = debug_info.get()});
            // Counted after both calls, so a frame that sees a new count follows a finished post.
            ++posts;
            posts.notify_one();
        }
    });
    for (int frame = 0, seen = 0; frame < 12; ++frame, seen = posts) {
        // Someone who debugs turns the switches meanwhile.
        const std::string on = std::to_string(frame % 2);
        // The properties are restored at the end of each round and set again in the next, while
        // the poster may be in the middle of a call.
        const ScopedProperty switches[] = {
            {"vendor.debug.awb.enable", on}, {"vendor.debug.awb.systracetag", on}, {"vendor.autotesttool.enable", on}};
        // Lets at least one new post in before each frame, so the two threads cannot simply run
        // one after the other.
        posts.wait(seen);
        camera.run_frame();
    }
    // The poster may still be running here. The output is written by the frames, and those run on
    // this thread.
    EXPECT_THAT(camera.output.pv_awb_gain, GainNear(sim::kSampleSensor.gain(Light::kTungsten), 3));
}

} // namespace
} // namespace awb::test
