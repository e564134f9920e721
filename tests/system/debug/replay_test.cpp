// Replaying a recording, and the verdicts on what it finds.
#include <cstring>
#include <fstream>
#include <random>

#include "debug/recorder.h"
#include "instance/slot.h"
#include "simulator/assist_inputs.h"
#include "simulator/faces.h"
#include "simulator/hdr_statistics.h"
#include "simulator/tuning/assists.h"
#include "simulator/tuning/face_v1.h"
#include "simulator/tuning/hdr.h"
#include "support/console.h"
#include "system/debug/recorded_camera.h"

namespace awb::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kMain = "awb_algo_main";

// Changes the first occurrence. A missing text makes find return npos and replace throw
// std::out_of_range, so a test cannot go on with a line that it believes changed.
void replace(std::string& line, std::string_view old_text, std::string_view new_text)
{
    line.replace(line.find(old_text), old_text.size(), new_text);
}

// The tests use the camera between start() and finish(), may then damage `lines` or the recorded
// binary data, and replay the result. The expected verdicts come from comparing the replayed calls
// with what the recording holds.
class Replay : public RecordedCamera {
protected:
    /// What `record_film` records: the selection, the creation, five requests to initialise and one for the
    /// buffers, two calls for each frame, and the release.
    static constexpr size_t kFilmCalls = 1 + 1 + 5 + 1 + 2 * 3 + 1;

    /// Three frames, whose gains are on their way from one light to another.
    void record_film(const sim::Setup& setup = {})
    {
        // The third frame changes the light, so its gains depend on what the first two left
        // behind. A replay matches them only if it has rebuilt that state as well.
        start(setup);
        camera->film(grey_card(sim::Light::kTungsten), 2);
        camera->film(grey_card(sim::Light::kD65));
        finish();
    }

    /// The words of the verdicts of one call.
    static std::string verdicts_of(const ReplayLogs& logs, const std::string& api_name)
    {
        // A verdict reads as the call's name, a space and a word. The space in the prefix keeps
        // out calls whose longer names begin alike. Each word is added with its space and the
        // first space is dropped at the end: " Pass Fail" becomes "Pass Fail". With no verdict for
        // the call the result is empty.
        std::string words;
        for (const std::string& verdict : logs.verdicts) {
            if (verdict.starts_with(api_name + ' '))
                words += verdict.substr(api_name.size());
        }
        return words.erase(0, 1);
    }

    /// The requests whose records point to further buffers, after a frame.
    void make_requests_with_pointers()
    {
        // All the buffers below are locals that are gone when this returns. A later replay
        // therefore has to work from contents that were recorded during the calls, not from the
        // addresses in the records.
        std::vector<awb_pb_stat_t> parent_blocks(AWB_MAX_PB_NUM_X * AWB_MAX_PB_NUM_Y);
        int32_t columns = 0, rows = 0;
        camera->get(AWB_ALGO_CTRL_GET_PB_STAT, awb_pb_stat_req_t{parent_blocks.data(), &columns, &rows});
        std::vector<char> blocks(AWB_WORKING_BUF_SIZE);
        camera->get(AWB_ALGO_CTRL_GET_CB_STAT, awb_cb_stat_req_t{blocks.data(), AWB_WORKING_BUF_SIZE});
        awb_dbg_info_t info{};
        awb_dbg_data_t data{};
        camera->get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{&info, &data});
        camera->get_param<awb_awbarea_Param>(AWB_PARAM_AWB_AREA);
        // Four entries of four bytes make 16 bytes of recorded curve. A later test relies on that
        // size when it damages the count.
        const int32_t curve[] = {0, 1000, 1500, 1800};
        camera->set(AWB_ALGO_CTRL_SET_LTM_INFO, awb_ltm_info_t{1, curve, 4, 4000});
    }
};

// A separate fixture, so that the tests that need both generations are repeated while the TEST_F
// ones on Replay run once.
class ReplayOfBothGenerations : public Replay, public testing::WithParamInterface<sim::Generation> {};
INSTANTIATE_TEST_SUITE_P(, ReplayOfBothGenerations, OnEachGeneration::values(), OnEachGeneration::name);

TEST_P(ReplayOfBothGenerations, PassesEveryRecordInANewProcess)
{
    // The new process has none of the library state that the recording left in this one, so what
    // the calls need must come from the recording itself.
    record_film({.generation = GetParam()});
    const ReplayLogs logs = replay_in_new_process();

    // All 15 calls must be counted and all must pass. A call dropped by the recorder or the parser
    // would show in the total.
    const std::string calls = std::to_string(kFilmCalls);
    EXPECT_THAT(logs.test_log, HasSubstr("'total test api':" + calls + ", 'pass':" + calls +
                                         ", 'fail':0, 'skip':0, 'error':0, 'unknown':0"));
    EXPECT_THAT(logs.test_log, testing::StartsWith("Test #1 awb_algo_select Pass\nTest #2 awb_algo_create Pass\n"));
    // The main log repeats the recorded lines. The expected text joins two neighbouring ones, so
    // it also checks their order.
    EXPECT_THAT(logs.main_log, HasSubstr(lines[2] + "final dp,4,\n" + lines[3] + "\n"));
    EXPECT_THAT(read_file(root.path() / "console"), HasSubstr("<dict>{ 'test data':r'" + csv_path.string()));
}

TEST_P(ReplayOfBothGenerations, RebuildsTheRecordsOfEveryKindOfRequest)
{
    sim::tune_map_assist(tuning);
    sim::tune_sun_assist(tuning);
    sim::tune_face_assist(tuning);
    sim::tune_face_segmentation(tuning);
    start({.generation = GetParam()});

    // One area serves the painted skin, the detected face and the skin segmentation, so the three
    // inputs describe the same face.
    const sim::Face face{.area = {40, 24, 48, 48}};
    const sim::Scene scene =
        grey_card(sim::Light::kD50).paint(face.area, sim::kSampleSensor.see(sim::kLightSkin, sim::Light::kD50));
    const sim::ColorMap colors(sim::kSampleSensor.grey(sim::Light::kTungsten));
    const auto sky = sim::SegmentationMap().paint({.height = 30}, SA_CLASS_SKY);
    const auto skin = sim::FaceSegmentation(scene).paint_skin(face.area);
    for (const uint32_t id : {AWB_ALGO_CTRL_SET_SA_ENABLE, AWB_ALGO_CTRL_SET_MA_ENABLE, AWB_ALGO_CTRL_SET_AIFA_ENABLE})
        camera->set(id, 1u);
    // An all-zero record goes ahead of the filled one, so the replay has to rebuild a map that is
    // absent as well as one that is present.
    camera->set(AWB_ALGO_CTRL_SET_MA_INFO, awb_ma_info_t{});
    camera->set(AWB_ALGO_CTRL_SET_MA_INFO, colors.info());
    camera->set(AWB_ALGO_CTRL_SET_SA_INFO, sky.info());
    camera->set(AWB_ALGO_CTRL_SET_FD_AREA, sim::detect(scene, {face}));
    camera->set(AWB_ALGO_CTRL_SET_AIFA_INFO, skin.info({face}));
    camera->set(AWB_ALGO_CTRL_SET_CS_INFO, sim::color_reading(5000));
    camera->film(scene, 2);

    // This has to follow the frames, because it asks for statistics and debug information that a
    // frame produces.
    make_requests_with_pointers();
    camera->get<awb_light_prob_t>(AWB_ALGO_CTRL_GET_LIGHT_PROB);
    camera->get<int32_t>(AWB_ALGO_CTRL_GET_CCT);
    awb_mwb_result_t manual{};
    camera->exchange(AWB_ALGO_CTRL_GET_MWB_LIGHT_AREA, 4000u, manual);
    awb_info_t info{};
    camera->exchange(AWB_ALGO_CTRL_CAL_AWB_INFO, awb_gain_t{700, 512, 900}, info);
    camera->set(AWB_ALGO_CTRL_SET_DB_PATH, camera->database().awb_paths());
    finish();

    // exceptions() lists the verdicts other than Pass, so an empty list means that each recorded
    // request was rebuilt and matched.
    EXPECT_THAT(replay_in_new_process().exceptions(), IsEmpty());
}

TEST_P(ReplayOfBothGenerations, KeepsTheHostsBlockStatisticsAliveForTheFrame)
{
    sim::tune_hdr(tuning);
    start({.generation = GetParam(), .isp = sim::Isp::k7s});
    const sim::Color window = sim::kSampleSensor.grey(sim::Light::kD65);
    // The window's colour is scaled until its green is 12000, with its ratios to red and blue
    // kept. The ratio of 400 must agree with the hdr_ratio that the frame is given below.
    sim::HdrStatistics statistics(grey_card(sim::Light::kTungsten).paint({.x = 96}, window * (12000 / window.g)),
                                  tuning.stat_config, 400);
    camera->input.hdr_ratio = 400;
    camera->input.hdr_mode = 1;
    // `statistics` has to live until run_frame has returned, as the buffers handed over here are
    // read during the frame.
    awb_hls_buf_info_t buffers = statistics.hand_over(1);
    camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, buffers);
    camera->run_frame();
    // The blocks start with R at 1, so that the record made before the call can be told from the
    // one made after it.
    std::vector<awb_pb_stat_t> blocks(AWB_MAX_STAT_WINDOWS * AWB_MAX_STAT_WINDOWS, {.R = 1});
    EXPECT_EQ(camera->control(AWB_ALGO_CTRL_GET_HDR_CB_STAT, nullptr, 0, blocks.data(), sizeof(void*)), AWB_OK);
    // One byte less than the true size makes the second hand-over wrong. It has to give the single
    // Error below, while the first one passes.
    --buffers.aaho_size;
    camera->set(AWB_ALGO_CTRL_SET_HLS_BUF, buffers);
    finish();

    const ReplayLogs logs = replay_in_new_process();
    EXPECT_THAT(logs.exceptions(), ElementsAre("AWB_ALGO_CTRL_SET_HLS_BUF Error"));
    EXPECT_THAT(logs.main_log, HasSubstr("wrong buffer size, AWB_ALGO_CTRL_SET_HLS_BUF\n"));
    const char* const kBlocks = "AWB_ALGO_CTRL_GET_HDR_CB_STAT";
    // Different data before and after shows that the answer was recorded from the caller's array
    // once the call had filled it. EXPECT_TRUE is enough here and keeps the block data out of a
    // failure message.
    EXPECT_TRUE(data_of(line_of(kBlocks, kEntry), 0) != data_of(line_of(kBlocks, kExit), 0));
}

TEST_F(Replay, InitialisesFromNvramAndLeavesAbsentBlocksAbsent)
{
    start();
    // start() has already recorded a creation. This second one is followed by a direct call of
    // awb_algo_init, so that the NVRAM blocks go in through the init record.
    awb_algo_create(kSensor);
    awb_init_input_t init = sim::nvram_init_input(tuning);
    init.awb_mode = AWB_MODE_AUTO;
    init.isp_platform = static_cast<uint32_t>(sim::Isp::k6s);
    awb_gain_t pregain{};
    awb_init_output_t first{.output = &camera->output, .raw_pregain_m = &pregain};
    ASSERT_EQ(awb_algo_init(kSensor, &init, &first), AWB_OK);
    camera->control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    // Just one block is named and the other pointers stay null. The replay must hand them over as
    // null too.
    camera->set(AWB_ALGO_CTRL_SET_TUNE_PARAM, awb_tune_param_t{.color_sensor = &init.color_sensor_nvram});
    camera->film(2);
    finish();
    EXPECT_THAT(replay_in_new_process().exceptions(), IsEmpty());

    // The same recording has just passed. One changed byte in an output of the init must now fail
    // that call alone, which shows that the replay compares what the init returns.
    overwrite(line_of("awb_algo_init", kExit), 4, 0, "x");
    EXPECT_THAT(replay().exceptions(), ElementsAre("awb_algo_init Fail"));
}

TEST_F(Replay, RecordsOnlyTheBlocksOfWholeAddressesOfACutNvramRecordAndRefusesToRepeatIt)
{
    start();
    const awb_init_input_t nvram = sim::nvram_init_input(tuning);
    const awb_tune_param_t blocks{&nvram.nvram, &nvram.color_sensor_nvram, nullptr, &nvram.map_assist_nvram,
                                  &nvram.sun_assist_nvram};
    // The record is a row of addresses, cut here at every length from one byte to the whole. With
    // addresses of 8 bytes, a cut of 7 holds part of the first address and a cut of 8 all of it.
    for (uint32_t size = 1; size <= sizeof blocks; ++size) {
        // The copy is exactly as long as the size passed, so the address sanitizer can catch a
        // read beyond the cut.
        std::vector<std::byte> cut(size);
        std::memcpy(cut.data(), &blocks, size);
        camera->control(AWB_ALGO_CTRL_SET_TUNE_PARAM, cut.data(), size);
    }
    finish();

    constexpr const char* kPush = "AWB_ALGO_CTRL_SET_TUNE_PARAM";
    uint64_t main_blocks = 0; // recorded so far, back to back
    for (uint32_t size = 1; size <= sizeof blocks; ++size) {
        const awb_api_test_record_t record = awb_api_test_parse_line(line_of(kPush, kSingle, int(size) - 1));
        // The record itself comes first and its five blocks follow. Absent blocks keep their
        // places, so the main block is parameter 1 at every size.
        ASSERT_EQ(record.params.size(), 6u) << size;
        EXPECT_EQ(record.params[0].size, size);
        EXPECT_EQ(record.params[1].offset, main_blocks * sizeof nvram.nvram) << size << " bytes";
        // This is counted after the check because a record's offset is what lay in the file before
        // it. With 8-byte addresses the offset is 0 up to size 8 and one block at size 9.
        main_blocks += size >= sizeof blocks.main ? 1 : 0;
    }
    // The exact file size shows that the cuts too short for the first address added nothing to the
    // file.
    EXPECT_EQ(read_file(bin_dir / awb_api_test_parse_line(line_of(kPush, kSingle)).params[1].file_name).size(),
              main_blocks * sizeof nvram.nvram);

    // Only the whole record has the size that a recording of it has.
    const ReplayLogs logs = replay();
    std::string expected;
    for (uint32_t size = 1; size < sizeof blocks; ++size)
        expected += "Error ";
    EXPECT_EQ(verdicts_of(logs, kPush), expected + "Pass");
}

TEST_F(Replay, FailsOnlyTheFrameWhoseInformationDiffersAndSkipsOtherDifferences)
{
    record_film();
    // The changed byte belongs to awb_info, the part of a frame's output whose difference is a
    // Fail. The frames on both sides of it must still pass.
    overwrite(line_of(kMain, kExit, 1), 2, offsetof(awb_output_t, awb_info.reserved1), "x");
    ReplayLogs logs = replay();
    EXPECT_EQ(verdicts_of(logs, kMain), "Pass Fail Pass");
    EXPECT_EQ(logs.exceptions().size(), 1u);
    EXPECT_THAT(logs.main_log, HasSubstr("member awb_info is not the same\ntest result(awb_algo_main): Fail\n"));

    // The first damage stays in place, so the second replay shows both kinds side by side: Fail
    // for the middle frame and Skip for the last, where awb_info agrees and another member does
    // not.
    overwrite(line_of(kMain, kExit, 2), 2, offsetof(awb_output_t, private_info) + 399, "x");
    logs = replay();
    EXPECT_EQ(verdicts_of(logs, kMain), "Pass Fail Skip");
    EXPECT_THAT(logs.main_log, HasSubstr("other info is not match\nmember private_info[0] is not the same\n"));
}

TEST_F(Replay, SkipsAFailedFrameAndPassesTheLaterOnes)
{
    start();
    camera->film();
    // With the mode off, run_frame returns an error and that result is recorded as well. The mode
    // has to be set back before the next film, and the replay must follow both changes for the
    // last two frames to pass.
    camera->set(AWB_ALGO_CTRL_SET_MODE, uint32_t{AWB_MODE_OFF});
    ASSERT_EQ(camera->run_frame(), E_LIBAWB_DISABLE);
    camera->set(AWB_ALGO_CTRL_SET_MODE, uint32_t{AWB_MODE_AUTO});
    camera->film(2);
    finish();

    const ReplayLogs logs = replay();
    EXPECT_EQ(verdicts_of(logs, kMain), "Pass Skip Pass Pass");
    EXPECT_EQ(logs.exceptions().size(), 1u);
}

TEST_F(Replay, HasFixedVerdictsForRequestsThatItCannotJudge)
{
    start();
    camera->set(AWB_ALGO_CTRL_SET_RGBW_INFO, 1000);
    camera->get<uint32_t>(AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE);
    camera->set(AWB_ALGO_CTRL_SET_MWB2_CCT, 4000u);
    // No record is passed, so there is nothing to compare and the verdict is Error. The same
    // request passes elsewhere in these tests when it is given one.
    camera->control(AWB_ALGO_CTRL_GET_LIGHT_PROB);
    camera->set(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.reload = 1});
    camera->control(AWB_ALGO_CTRL_UNKNOWN);
    finish();
    // The list follows the order of the calls above. It is complete, so the calls of start() and
    // finish() must have passed.
    EXPECT_THAT(replay().exceptions(),
                ElementsAre("AWB_ALGO_CTRL_SET_RGBW_INFO Fail", "AWB_ALGO_CTRL_GET_HDR_WB_RUNTIME_ENABLE Fail",
                            "AWB_ALGO_CTRL_SET_MWB2_CCT Skip", "AWB_ALGO_CTRL_GET_LIGHT_PROB Error",
                            "AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG Error", "AWB_ALGO_CTRL_UNKNOWN Unknown"));
}

TEST_F(Replay, ComparesTheExifWordsButTheExemptOnes)
{
    start();
    camera->film();
    // Four rounds give four recorded answers, one for each word that is damaged below.
    for (int i = 0; i < 4; ++i)
        make_requests_with_pointers();
    finish();
    const char* const kName = "AWB_ALGO_CTRL_GET_DBG_INFO";
    int nth = 0;
    // Each pass damages the next answer, at the byte offset of a four-byte word: word 29 is at 116
    // and word 92 at 368. The first two words are exempt and still pass, word 91 fails, and word 0
    // gives a Skip.
    for (const size_t word : {29, 92, 91, 0})
        overwrite_with(line_of(kName, kExit, nth++), 1, 4 * word, 123456);

    const ReplayLogs logs = replay();
    EXPECT_EQ(verdicts_of(logs, kName), "Pass Pass Fail Skip");
    EXPECT_THAT(logs.main_log, HasSubstr("Exif tag 91 not match"));
}

TEST_F(Replay, RefusesSizeWordsThatExceedTheRecordedData)
{
    start();
    camera->film();
    make_requests_with_pointers();
    finish();
    // The capacity becomes 1048576 while the recorded blocks keep their size. A replay that
    // believed the word would read past them.
    overwrite_with(line_of("AWB_ALGO_CTRL_GET_CB_STAT", kEntry), 0, offsetof(awb_cb_stat_req_t, capacity), 1 << 20);
    overwrite_with(line_of("AWB_ALGO_CTRL_GET_PARAM", kEntry), 0, offsetof(awb_param_req_t, size), 129);
    // This count defeats a check done in 32 bits: 0x40000004 times 4 bytes is 0x100000010, whose
    // low 32 bits are 16, exactly the size of the recorded curve.
    overwrite_with(line_of("AWB_ALGO_CTRL_SET_LTM_INFO", kSingle), 0, offsetof(awb_ltm_info_t, bin_num), 0x4000'0004);
    // A function's address means something only in the process that recorded it. Here it is
    // spoilt, so a replay that installed it and printed through it would jump to no function.
    overwrite_with(line_of("AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION", kSingle), 0, offsetof(awb_algo_ext_func_t, print2),
                   64);
    replace(line_of(kMain, kExit), ",19564,awb_dump", ",19565,awb_dump");

    const ScopedProperty second_printer("vendor.debug.awb.log.type", "1");
    const ScopedProperty level("vendor.debug.awb.enable", "1");
    // Other exceptions are allowed, because a refused call can change what later calls return.
    EXPECT_THAT(replay().exceptions(),
                testing::IsSupersetOf({"awb_algo_main Error", "AWB_ALGO_CTRL_GET_CB_STAT Error",
                                       "AWB_ALGO_CTRL_GET_PARAM Error", "AWB_ALGO_CTRL_SET_LTM_INFO Error"}));
}

TEST_F(Replay, GivesADamagedLineItsVerdictAndGoesOn)
{
    record_film();
    const std::string sound = lines.back();
    // The prefix of a line with one binary input. The cases complete it with an offset, a size and
    // a file name.
    const std::string pb_config = "cam,2,tid,1,dp,1,frm,0,api_X,1046,state,1,log,in0,";
    // The line feed does not count.
    const auto of_length = [](size_t size) {
        // The spaces fill the line up to exactly `size` characters, counting the final comma. The
        // cases sit on both sides of the limit: kCsvLineSize - 1 characters are still parsed and
        // give the name X, one more gives an empty name.
        const std::string start = "cam,20,tid,1,dp,1,frm,0,api_X,1029,state,1,log";
        return start + std::string(size - start.size() - 1, ' ') + ',';
    };
    // Gives ../outside.bin a real file to name, so that the failed read expected in the log is not
    // for want of one.
    std::filesystem::copy_file(csv_path, csv_path.parent_path() / "outside.bin");
    // Each line stands with its verdict, which has an empty name where the line yields none. The
    // name with %n%s must come back letter for letter, as it would not if it were used as a printf
    // format.
    const std::pair<std::string, const char*> kCases[] = {
        {"", " Unknown"},
        {sound + std::string(5000, ','), " Unknown"},
        {of_length(kCsvLineSize - 1), "X Unknown"},
        {of_length(kCsvLineSize), " Unknown"},
        {"cam,2,tid,1,dp,1,frm,0,api_%n%s,77,state,-5,log,in0", "%n%s Unknown"},
        {"cam,2,tid,1,dp,1,frm,0,api_awb_algo_destroy,6,state,1,log,", "awb_algo_destroy Unknown"},
        {"cam,20,tid,1,dp,1,frm,0,api_X,1029,state,1,log,", "X Unknown"},
        {"cam,9,tid,1,dp,1,frm,0,api_awb_algo_main,5,state,1,log,", "awb_algo_main Unknown"},
        {pb_config + "0,70000000,a.bin,", "X Error"},
        {pb_config + "-1,6," + std::string(200, 'a') + ".bin,", "X Pass"},
        {pb_config + "0,6,../outside.bin,", "X Pass"},
    };
    std::vector<std::string> expected;
    // The damaged lines go behind the whole sound recording, so its 15 verdicts come first and
    // show that it is not disturbed.
    for (const auto& [line, verdict] : kCases) {
        lines.push_back(line);
        expected.push_back(verdict);
    }

    const ReplayLogs logs = replay();
    // An ASSERT, since the next line steps kFilmCalls verdicts forward and that is valid only if
    // there are enough of them.
    ASSERT_EQ(logs.verdicts.size(), kFilmCalls + expected.size());
    EXPECT_EQ(std::vector(logs.verdicts.begin() + kFilmCalls, logs.verdicts.end()), expected);
    EXPECT_THAT(logs.main_log, HasSubstr("Read binary data from file(../outside.bin) failed(-3)\n"));
}

// For the sanitizers.
TEST_F(Replay, SurvivesRandomDamage)
{
    start();
    camera->film();
    make_requests_with_pointers();
    camera->film();
    finish();
    const std::vector<std::string> sound = lines;

    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(15);
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the undamaged lines, so the edits to the text do not pile up.
        lines = sound;
        // The start is spared, or there would be no instance to harm.
        for (auto line = lines.begin() + 11; line != lines.end() - 1; ++line) {
            // The line is parsed before either kind of damage. Its first parameter gives the file
            // and the size that bound the random position.
            const awb_api_test_param_t first = awb_api_test_parse_line(*line).params.at(0);
            if (random() % 3 == 0 && !first.file_name.empty())
                overwrite_with(*line, 0, random() % first.size, static_cast<uint8_t>(random()));
            if (random() % 4 == 0)
                (*line)[line->size() - 1 - random() % (line->size() - 30)] = "0159,-"[random() % 6];
        }
        // The last line was left alone, so its Pass shows that the replay got through all the
        // damage with the instance still usable.
        EXPECT_EQ(replay().verdicts.back(), "AWB_ALGO_CTRL_FREE_WORKING_BUF Pass");
    }
    // Half of every file is gone, so records in the second half now point past the end. The log
    // must report a failed read.
    for (const auto& file : std::filesystem::directory_iterator(bin_dir))
        resize_file(file, file.file_size() / 2);
    EXPECT_THAT(replay().main_log, HasSubstr(") failed(-4)\n"));
}

TEST_F(Replay, RestoresASnapshotAndStaysInTestModeUntilTheRelease)
{
    start();
    // Records a snapshot of the instance, which the replay is to load before it repeats the
    // request that follows.
    EXPECT_EQ(awb_api_dump_handle_awb(kSensor), AWB_OK);
    camera->get<int32_t>(AWB_ALGO_CTRL_GET_SCENE_LV);
    finish();
    // The snapshot and the recorded answer are changed together, from 80 to 33. A replay that
    // ignored the snapshot would answer with its own light value and not match.
    overwrite_with(line_of("awb_dump_handleAWB", kSingle), 0, offsetof(awb_handle_info_t, light_value), 33);
    replace(line_of("AWB_ALGO_CTRL_GET_SCENE_LV", kExit), "out0,1,1,80,", "out0,1,1,33,");

    EXPECT_THAT(replay().exceptions(), IsEmpty());
    EXPECT_EQ(awb_get_inst(kSensor)->debug.test_mode, 0u);
    // Without the last line the release is not replayed, and the test mode stays at 1. With it,
    // the replay above ended at 0.
    lines.pop_back();
    replay();
    EXPECT_EQ(awb_get_inst(kSensor)->debug.test_mode, 1u);
}

TEST_F(Replay, RepeatsTheRepacker)
{
    start();
    // Six blocks for a grid of 3 by 2. The recorded sizes are 192 bytes of padded blocks and 144
    // of packed ones, so 32 and 24 bytes each.
    awb_stat_ext_padded_block_t source[6]{};
    awb_stat_ext_block_t packed[6]{};
    const awb_main_input_t input{.stat = source};
    // The marked byte is the last one of the last block, so a repacker that stops early or steps
    // by the wrong block size is noticed.
    source[5].block.payload[23] = 9;
    awb_api_dump_algo_get_stat_ext(kSensor, &input, 0, 3, 2, packed, AWB_API_DUMP_PHASE_BEFORE);
    // The test plays the repacker's part by hand: the output is dumped as zeros, given the
    // expected byte and dumped again. The replay has to do the real repacking and arrive at the
    // same bytes.
    packed[5].payload[23] = 9;
    awb_api_dump_algo_get_stat_ext(kSensor, &input, 0, 3, 2, packed, AWB_API_DUMP_PHASE_AFTER);
    finish();

    const std::string entry = line_of("awb_algo_get_stat_ext", kEntry);
    const std::string exit = line_of("awb_algo_get_stat_ext", kExit);
    // Takes the line by value, so the sound entry and exit can be used again in the other pairs.
    const auto changed = [](std::string line, const char* old_text, const char* new_text) {
        replace(line, old_text, new_text);
        return line;
    };
    // Four pairs of entry and exit: a sound one, one whose recorded output is empty, one whose
    // input is a byte short, and one whose width is 2^28 + 3. That width times 2 rows of 32 or 24
    // bytes wraps in 32 bits to 192 and 144, the true sizes, so a 32-bit check would accept it.
    lines = {entry,
             exit,
             entry,
             changed(exit, "out5,144,", "out5,0,"),
             changed(entry, "in1,0,192,", "in1,0,191,"),
             exit,
             changed(entry, "in3,1,1,3,", "in3,1,1,268435459,"),
             exit};
    EXPECT_EQ(verdicts_of(replay(), "awb_algo_get_stat_ext"), "Pass Fail Error Error");
}

TEST_F(Replay, RunsOnlyBetweenInitAndClose)
{
    // The sensors count from 0, so this index is the first one out of range. Sensor 1 is valid but
    // has no test instance yet, and the next two calls must say so.
    EXPECT_EQ(awb_algo_api_test_create(AWB_MAX_SENSORS), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_api_test_ctrl(1, AWB_API_TEST_OP_RUN, nullptr, 0), E_LIBAWB_INVALID_INSTANCE);
    EXPECT_EQ(awb_algo_api_test_destroy(1), E_LIBAWB_INVALID_INSTANCE);

    const std::filesystem::path csv = root.path() / "a";
    std::ofstream(csv) << "cam,1,tid,1,dp,1,frm,0,api_awb_algo_create,8,state,1,log,cmd_only,\n";
    awb_api_test_init_t init{};
    // string::copy writes no terminator. The zeroed struct and the limit of one less than the
    // array supply it.
    csv.string().copy(init.csv_path, sizeof init.csv_path - 1);
    // Fills the folder's name to its last character, leaving no terminator. The init must still
    // accept it and the run must still work.
    std::fill(std::begin(init.bin_dir), std::end(init.bin_dir), 'x');
    // The run returns AWB_OK whether or not it has a recording, so that result says little. The
    // destroy tells: it succeeds only if the replayed line has created instance 1, and it also
    // clears the way for the next try.
    const auto creates = [] {
        console_output([] { EXPECT_EQ(awb_algo_api_test_ctrl(1, AWB_API_TEST_OP_RUN, nullptr, 0), AWB_OK); });
        return awb_algo_destroy(1) == AWB_OK;
    };

    ASSERT_EQ(awb_algo_api_test_create(1), AWB_OK);
    // One byte short of the struct, so the init is not taken and the run after it replays nothing.
    awb_algo_api_test_ctrl(1, AWB_API_TEST_OP_INIT, &init, sizeof init - 1);
    EXPECT_FALSE(creates());
    awb_algo_api_test_ctrl(1, AWB_API_TEST_OP_INIT, &init, sizeof init);
    // Creating the test instance again is accepted and keeps the recording that the init gave it,
    // as the next run shows.
    EXPECT_EQ(awb_algo_api_test_create(1), AWB_OK);
    EXPECT_TRUE(creates());
    // A second run replays the recording from its start again.
    EXPECT_TRUE(creates());
    // After the close, a run finds nothing to replay, but the test instance itself remains until
    // it is destroyed below.
    awb_algo_api_test_ctrl(1, AWB_API_TEST_OP_CLOSE, nullptr, 0);
    EXPECT_FALSE(creates());
    EXPECT_EQ(awb_algo_api_test_destroy(1), AWB_OK);
}

} // namespace
} // namespace awb::test
