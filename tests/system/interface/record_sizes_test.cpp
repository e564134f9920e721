// Every request, with records that are missing, short and whole. The sanitizers watch the bytes around them.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "support/console.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

// The answer to a record of the wrong size. Some requests give the same answer to a whole record
// of zeros, so it does not prove by itself that the size was at fault.
constexpr awb_result_t kRefused = E_LIBAWB_FUNC_UNAVAILABLE;

/// Whether a record may be a byte shorter than its type.
enum Fit { kWhole, kOrShorter };

// The defaults describe the plainest request: no output, no shorter record, and success for zeros.
// A row names only what differs from that.
struct Request {
    uint32_t id;
    // In bytes, as is the output's. A 0 means that the request takes no record in that direction,
    // and the checks with a shorter one are then skipped or repeat the whole size.
    uint32_t in_size;
    uint32_t out_size = 0;
    Fit fit = kWhole;
    awb_result_t for_zeros = AWB_OK; ///< the answer to whole records full of zeros, in the automatic mode
};

/// The requests with records that the common handler checks.
constexpr Request kCommon[] = {
    {AWB_ALGO_CTRL_SET_STAT_CONF, 16, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_HDR_MODE, 4},
    {AWB_ALGO_CTRL_SET_FD_AREA, 3304, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_DISABLE_MULTIFRM_UPDATE, 4},
    {AWB_ALGO_CTRL_GET_CCT, 0, 4},
    {AWB_ALGO_CTRL_GET_SCENE_LV, 0, 4},
    {AWB_ALGO_CTRL_GET_ASD_INFO, 0, 28},
    {AWB_ALGO_CTRL_GET_PB_STAT, 0, 24},
    {AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, 4, 28, kWhole, kRefused},
    {AWB_ALGO_CTRL_GET_LIGHT_PROB, 0, 224},
    {AWB_ALGO_CTRL_GET_DBG_INFO, 0, 16},
    {AWB_ALGO_CTRL_GET_RTDBG_INFO, 0, 220},
    {AWB_ALGO_CTRL_GET_AWB_STATE, 0, 4},
    {AWB_ALGO_CTRL_GET_VERSION, 0, 21},
    {AWB_ALGO_CTRL_CAL_FWB_GAIN, 256, 12},
    {AWB_ALGO_CTRL_SET_SA_ENABLE, 4, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_SA_INFO, 72, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_MA_INFO, 32, 0, kOrShorter},
    {AWB_ALGO_CTRL_GET_MA_CONFIG, 0, 112},
    {AWB_ALGO_CTRL_GET_AWB_STAT, 16, 24},
    {AWB_ALGO_CTRL_INV_COMP_GAIN, 0, 28},
    {AWB_ALGO_CTRL_GET_AWB_INFO, 0, 516},
    {AWB_ALGO_CTRL_GET_AWB_OUT_INFO, 0, 24},
    {AWB_ALGO_CTRL_GET_AWB_FRM_INFO, 0, 28},
    {AWB_ALGO_CTRL_UPDATE_CUST_GAIN, 12, 19564},
    {AWB_ALGO_CTRL_TEST_HLS_CONVERT, 48, 131072},
    {AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, 40, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_STAT_INFO, 48},
    {AWB_ALGO_CTRL_SET_SPEED_CTRL, 8},
    {AWB_ALGO_CTRL_SET_CS_ENABLE, 4, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_CS_INFO, 60, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_SENSOR_INFO, 28},
    {AWB_ALGO_CTRL_SET_PIPELINE_INFO, 12},
    {AWB_ALGO_CTRL_SET_OTP_GAIN, 76, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_DB_PATH, 16, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_PB_CONFIG, 6, 0, kOrShorter},
    {AWB_ALGO_CTRL_GET_POST_GAIN, 0, 36},
    {AWB_ALGO_CTRL_GET_PARAM, 0, 20, kWhole, kRefused},
    {AWB_ALGO_CTRL_GET_STAT_CONF, 0, 340},
    {AWB_ALGO_CTRL_GET_STAT_BLK_CONF, 0, 20},
    {AWB_ALGO_CTRL_GET_CB_STAT, 0, 24},
    {AWB_ALGO_CTRL_GET_HDR_WB_METHOD, 0, 4, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_HLS_BUF, 72, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_LTM_INFO, 32, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_GET_DEFAULT_SETTING, 0, 184},
    {AWB_ALGO_CTRL_GET_HDR_MODE, 0, 4},
    {AWB_ALGO_CTRL_GET_HDR_EXT_Y_WIN, 0, 16},
    {AWB_ALGO_CTRL_GET_HDR_RATIO, 0, 4},
    {AWB_ALGO_CTRL_SET_RGBW_INFO, 4, 0, kOrShorter},
    {AWB_ALGO_CTRL_SET_AIFA_INFO, 4992, 0, kOrShorter},
    {AWB_ALGO_CTRL_CAL_AWB_INFO, 12, 1048},
    {AWB_ALGO_CTRL_SET_TEST_MODE, 4},
    {AWB_ALGO_CTRL_SET_AIFA_ENABLE, 4, 0, kOrShorter},
    {AWB_ALGO_CTRL_DO_INFO_CONVERT, 8, 12},
    {AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE, 0, 4},
    {AWB_ALGO_CTRL_AI_REMAP_HDRWB_OUTPUT, 416, 400},
    {AWB_ALGO_CTRL_GET_SE_HDR_EN_CONFIG, 0, 4, kWhole, kRefused},
    {AWB_ALGO_CTRL_GET_FLASH_MWB_LIGHT_AREA, 40, 16, kWhole, kRefused},
    {AWB_ALGO_CTRL_GET_FLASH_WEIGHT_TBL, 0, 16, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_MONO, 4},
    {AWB_ALGO_CTRL_SET_MWB2_CCT, 4, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_EXTERNAL_INFO, 24, 0, kWhole, kRefused},
    {AWB_ALGO_CTRL_SET_MODE, 4},
};

/// Those of the generations and the sync, and those without a size rule.
constexpr Request kOthers[] = {
    {AWB_ALGO_CTRL_SET_MA_ENABLE, 4},
    {AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, 0},
    {AWB_ALGO_CTRL_SET_TUNE_PARAM, 40},
    {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, 60, 12},
    {AWB_ALGO_CTRL_SET_PARAM_ID, 12, 12},
    {AWB_ALGO_CTRL_GET_HDR_CB_STAT, 0, 8},
    {AWB_ALGO_CTRL_SET_FACE_SIM_INFO, 4},
    {AWB_ALGO_CTRL_SET_DUMP_START_POINT, 0},
    {AWB_ALGO_CTRL_SET_CUSTOM_MULTI_WB_CONFIG, 32},
    {AWB_ALGO_CTRL_SYNC_CREATE, 0},
    {AWB_ALGO_CTRL_SYNC_INIT, 16},
    {AWB_ALGO_CTRL_SYNC_MAIN, 32},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, 28},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH, 16},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_CCM, 108},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV, 0, 320},
    {AWB_ALGO_CTRL_SET_CUSTOM_PROP_INFO, 12},
    {AWB_ALGO_CTRL_RUN_FACE_WB, 4, 48},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_DBG_INFO, 0, 16},
    {AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, 0, 64},
    {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_BACKGROUND_INFO, 72},
    {AWB_ALGO_CTRL_SYNC_DESTROY, 0},
    {AWB_ALGO_CTRL_INIT_DONE, 40, 32},
    {AWB_ALGO_CTRL_SET_PARAM, 49720},
    {AWB_ALGO_CTRL_INIT, 48},
    {AWB_ALGO_CTRL_FREE_WORKING_BUF, 0},
};

// Only the ids and sizes of these rows are used, since the answers are not checked. One request
// appears twice, for its records of 720 and of 872 bytes.
constexpr Request kDebug[] = {
    {AWB_ALGO_DBG_CTRL_GET_IMAGE, 16},
    {AWB_ALGO_DBG_CTRL_GET_MA_DBG, 0, 8},
    {AWB_ALGO_DBG_CTRL_GET_AVG_XRYR_POINT, 0, 144},
    {AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO, 0, 720},
    {AWB_ALGO_DBG_CTRL_GET_FACE_DBG_INFO, 0, 872},
    {AWB_ALGO_DBG_CTRL_GET_FACE2_DBG_INFO, 0, 872},
    {AWB_ALGO_DBG_CTRL_SET_TEMPO_SIM_INFO, 20},
    {AWB_ALGO_DBG_CTRL_SET_SIM_MODE, 1},
};

using Entry = decltype(&awb_algo_ctrl);

/// With zeroed records of exactly these sizes.
awb_result_t send(Entry entry, uint32_t id, uint32_t in_size, uint32_t out_size)
{
    // Each record is a heap block of its own without a spare byte, so an access even one byte past
    // its size is caught by the sanitizers.
    std::vector<std::byte> in(in_size), out(out_size);
    return entry(0, id, in.data(), in_size, out.data(), out_size);
}

// Stops at 0, because the size is unsigned: 0 - 1 would announce a record of 4294967295 bytes.
uint32_t shorter(uint32_t size)
{
    return size == 0 ? 0 : size - 1;
}

// Sends missing records, then records of one byte, then each side one byte short, and the whole
// ones last. The answers are ignored on purpose: they differ from request to request, and what
// counts is that no call touches memory outside the records.
void send_in_every_size(Entry entry, const Request& request)
{
    const auto [id, in_size, out_size, fit, for_zeros] = request;
    // The sizes still claim full records here, so a handler that trusted the size alone would
    // follow a null pointer.
    entry(0, id, nullptr, in_size, nullptr, out_size);
    send(entry, id, 1, 1);
    send(entry, id, shorter(in_size), out_size);
    send(entry, id, in_size, shorter(out_size));
    send(entry, id, in_size, out_size);
}

class RecordSizes : public OnEachGeneration {
protected:
    // Films before each test, so that the queries have the results of real frames to copy out.
    RecordSizes() { camera.film(grey_card(sim::Light::kD50)); }

    // Has to stay in front of the camera: members are built in this order and destroyed in
    // reverse, so the capture is there for the camera's first line and for its last.
    LogCapture log;
    sim::Camera camera{{.generation = GetParam(), .log_level = 1, .hooks = kCapturingHooks}};
};
INSTANTIATE_TEST_SUITE_P(, RecordSizes, RecordSizes::values(), RecordSizes::name);

TEST_P(RecordSizes, AreCheckedByTheCommonHandler)
{
    for (const auto& [id, in_size, out_size, fit, for_zeros] : kCommon) {
        SCOPED_TRACE(id);
        // Each row has at least one size that is not 0, so each one claims a record that is
        // missing and has to be refused.
        EXPECT_EQ(camera.control(id, nullptr, in_size, nullptr, out_size), kRefused);
        if (in_size != 0) {
            // An input may be a byte short only where its row says so.
            EXPECT_EQ(send(awb_algo_ctrl, id, in_size - 1, out_size), fit == kOrShorter ? AWB_OK : kRefused);
        }
        if (out_size != 0) {
            // A short output is refused in every row, even where a short input would be taken.
            EXPECT_EQ(send(awb_algo_ctrl, id, in_size, out_size - 1), kRefused);
        }
        // Not compared, as the answer to a single byte depends on the request. The call is there
        // for the sanitizers.
        send(awb_algo_ctrl, id, 1, 1);
        EXPECT_EQ(send(awb_algo_ctrl, id, in_size, out_size), for_zeros);
        // The expected answers to zeros hold in the automatic mode, and a row may have changed the
        // mode, so each row starts from it again.
        camera.set(AWB_ALGO_CTRL_SET_MODE, AWB_MODE_AUTO);
    }
    // With all those zeros taken in.
    camera.film(2);
}

// Covers the requests whose answers to wrong sizes follow no common rule. It checks no single
// answer, only that the memory around the records stays untouched and that the instance survives.
TEST_P(RecordSizes, NeverLeadOutsideTheHostsRecords)
{
    console_output([&] {
        for (const Request& request : kDebug)
            send_in_every_size(awb_algo_dbg_ctrl, request);
        // The order of the table matters: the sync requests stand between SYNC_CREATE and
        // SYNC_DESTROY, and the working buffers are freed by the last row.
        for (const Request& request : kOthers) {
            send_in_every_size(awb_algo_ctrl, request);
            // A bad record may do its harm only when a frame uses what was taken from it, so a
            // frame follows each request, the one that frees the buffers included.
            camera.post_statistics();
            camera.run_frame();
        }
    });
    // After all this the instance must still be whole enough to be destroyed without an error.
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_DESTROY_INST), AWB_OK);
}

/// An output that is not refused for its size, and how many of its bytes a request of that size writes.
struct Output {
    uint32_t id;
    // Empty for a request that takes no input, which is then sent with a size of 0.
    std::vector<std::byte> in;
    uint32_t size;
    // 0 where the request succeeds and still leaves the output alone.
    size_t written;
};

// Copies the record into a buffer that owns its bytes, so a row of the table can outlive the
// temporary that it was made from.
template <typename T>
std::vector<std::byte> bytes_of(const T& record)
{
    const auto* begin = reinterpret_cast<const std::byte*>(&record);
    return {begin, begin + sizeof record};
}

class OutputSizes : public OnEachGeneration {
protected:
    OutputSizes() { camera.film(grey_card(sim::Light::kD50)); }
    // Undoes the SYNC_CREATE of the setup below. The body of a destructor runs before the members
    // go, so the camera is still there to take the request.
    ~OutputSizes() override { camera.control(AWB_ALGO_CTRL_SYNC_DESTROY); }

    /// How far into a record of `output.size` bytes the request writes, in a buffer that is longer than that.
    size_t extent_written(Output output)
    {
        // The request is told the size without the 8 extra bytes, so a write beyond it changes the
        // pattern there and gives an extent larger than the size.
        constexpr std::byte kUntouched{0xA5};
        std::vector<std::byte> out(output.size + 8, kUntouched);
        EXPECT_EQ(camera.control(output.id, output.in.data(), static_cast<uint32_t>(output.in.size()), out.data(),
                                 output.size),
                  AWB_OK);
        // Searches from the back for the last changed byte. If bytes 0 to 11 were written, it
        // stops at byte 11 and the extent is 12; if none was, it reaches rend() and the extent is
        // 0. A last byte that happened to be written as 0xA5 would count as untouched.
        const auto last = std::find_if(out.rbegin(), out.rend(), [&](std::byte b) { return b != kUntouched; });
        return static_cast<size_t>(out.rend() - last);
    }

    // The sync is created before INIT, so that the sync request in the table below has something
    // to answer from.
    sim::Camera camera{
        {.generation = GetParam(), .before_init = [](sim::Camera& c) { c.control(AWB_ALGO_CTRL_SYNC_CREATE); }}};
};
INSTANTIATE_TEST_SUITE_P(, OutputSizes, OutputSizes::values(), OutputSizes::name);

TEST_P(OutputSizes, AreWrittenInPartOrNotAtAllWhereTheyAreNotRefused)
{
    constexpr uint32_t kLoadResult = sizeof(awb_param_load_result_t);
    constexpr uint32_t kScenes = sizeof(awb_scene_detect_info_t);
    constexpr uint32_t kFov = sizeof(awb_sync_fov_map_t);
    const auto keys = bytes_of(awb_param_map_key_t{.refresh = 1});
    const auto ids = bytes_of(awb_param_id_input_t{.refresh = 1, .awb_ParamID = 1});
    // Success does not mean that the output was filled. A load result is cut to a shorter buffer
    // but not written to a longer one; the scenes are cut as well, yet do go into a longer buffer;
    // the field of view is written at its exact size or not at all.
    const Output outputs[] = {
        {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, keys, kLoadResult, kLoadResult},
        {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, keys, kLoadResult - 1, kLoadResult - 1},
        {AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, keys, kLoadResult + 1, 0},
        {AWB_ALGO_CTRL_SET_PARAM_ID, ids, kLoadResult - 1, kLoadResult - 1},
        {AWB_ALGO_CTRL_SET_PARAM_ID, ids, kLoadResult + 1, 0},
        {AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, {}, kScenes - 1, kScenes - 1},
        {AWB_ALGO_CTRL_GET_SCENE_DETECT_INFO, {}, kScenes + 1, kScenes},
        {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV, {}, kFov, kFov},
        {AWB_ALGO_CTRL_SYNC_AWB_FEATURE_GET_FOV, {}, kFov - 1, 0},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(testing::Message() << output.id << " with " << output.size << " bytes");
        EXPECT_EQ(extent_written(output), output.written);
    }
    // Kept out of the table because the row holds for the second generation alone: one byte too
    // few, and the request succeeds without writing.
    if (GetParam() == sim::Generation::kSecond) {
        const auto unused = bytes_of(uint32_t{0});
        EXPECT_EQ(extent_written({AWB_ALGO_CTRL_RUN_FACE_WB, unused, sizeof(face_cust_result_t) - 1, 0}), 0u);
    }
}

TEST_P(OutputSizes, OfInitDoneWriteNoGainsWhenShort)
{
    // The whole record, one byte less, and just enough for the pointer to the output.
    for (const uint32_t size : {32u, 31u, 8u}) {
        SCOPED_TRACE(size);
        // Made anew for each size, so the gains of the whole record cannot be taken for those of a
        // short one.
        awb_output_t output{};
        awb_init_output_t record{.output = &output};
        EXPECT_EQ(camera.control(AWB_ALGO_CTRL_INIT_DONE, nullptr, 0, &record, size), AWB_OK);
        if (size == sizeof record) {
            EXPECT_EQ(record.output, &output);
            // The sample tuning starts the first generation from the D50 gain, and the second from the D65 gain.
            const sim::Light start = GetParam() == sim::Generation::kFirst ? sim::Light::kD50 : sim::Light::kD65;
            EXPECT_THAT(output.pv_awb_gain, NeutralWithin(2, grey(start)));
        } else {
            // A short record is cleared as far as it reaches, and its pointer lies within the
            // first 8 bytes. The host's own pointer is lost from the record, though the request
            // reports success.
            EXPECT_EQ(record.output, nullptr) << "the bytes that the record has are zeroed";
            EXPECT_EQ(output.pv_awb_gain, awb_gain_t{});
        }
    }
}

TEST_P(RecordSizes, DoNotMatterForNumbersThatNothingServes)
{
    // The records are present and have a plausible size, so the number alone decides the answer,
    // from 0 up to the largest one.
    for (const uint32_t id : {0u, 35u, 36u, 69u, 70u, 92u, 98u, 99u, 0xFFFFFFFFu})
        EXPECT_EQ(send(awb_algo_ctrl, id, 4, 4), E_LIBAWB_UNSUPPORT) << id;
    // The debug entry answers an unknown number with a different code than the control entry does.
    EXPECT_EQ(send(awb_algo_dbg_ctrl, 0x10005, 4, 4), E_LIBAWB_INVALID_PARAM);
}

} // namespace
} // namespace awb::test
