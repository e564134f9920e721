// What the recorder writes of each call, and where it stops.
#include <memory>
#include <thread>
#include <unistd.h>

#include "debug/recorder.h"
#include "debug/recorder/context.h"
#include "instance/slot.h"
#include "support/log_capture.h"
#include "system/debug/recorded_camera.h"

namespace awb::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Takes the object's raw bytes, padding included, to compare with what the recorder copied. Meant
// for trivially copyable records.
template <typename Record>
std::string bytes_of(const Record& record)
{
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

class Recorder : public RecordedCamera {
protected:
    // Takes the stamp from the CSV's name: awb_process_cam_2_17 and "5_in_0" give
    // awb_dump_17_5_in_0.bin. It therefore works only after finish() and names files of the
    // recording finished last.
    std::string bin_name(const char* ending) const
    {
        const std::string name = csv_path.stem();
        return "awb_dump_" + name.substr(name.rfind('_') + 1) + "_" + ending + ".bin";
    }

    // The dp field counts lines from 1 through the whole recording, so a lost, repeated or torn
    // line shows up as a jump in the numbers.
    void expect_numbered_lines() const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(awb_api_test_parse_line(lines[i]).dp, i + 1) << lines[i];
    }
};

TEST_F(Recorder, WritesALineForEachCallAndItsBuffersBackToBack)
{
    start();
    // The two frames filmed below bring the frame number to 42, which the recorded SET_MODE line
    // must carry.
    camera->input.magic_number = 40;
    const awb_output_t first = camera->film();
    const awb_output_t second = camera->film();
    camera->set(AWB_ALGO_CTRL_SET_MODE, uint32_t{AWB_MODE_AUTO});
    // The 7 is what the output holds before the call. The entry line must show it, and the exit
    // line the answer that replaced it.
    const auto cct = camera->get(AWB_ALGO_CTRL_GET_CCT, 7);
    // Neither 0 nor 200 is a real control. The first is recorded as UNKNOWN with index 0, the
    // second as MAX_NUM with index 1098.
    camera->control(0);
    camera->control(200);
    finish();

    expect_numbered_lines();
    EXPECT_EQ(lines.at(2),
              "cam,2,tid," + std::to_string(gettid()) + ",dp,3,frm,0,api_awb_algo_create,8,state,2,log,cmd_only,");
    // Six lines for five calls, since GET_CCT writes one at its entry and one at its exit. The
    // last comes from finish().
    const std::vector<std::string> last(lines.end() - 6, lines.end());
    EXPECT_THAT(last, testing::ElementsAre(EndsWith(",frm,42,api_AWB_ALGO_CTRL_SET_MODE,1001,state,1,log,in0,1,1,1,"),
                                           EndsWith(",api_AWB_ALGO_CTRL_GET_CCT,1007,state,2,log,out0,1,1,7,"),
                                           EndsWith(",1007,state,3,log,out0,1,1," + std::to_string(cct) + ","),
                                           EndsWith(",api_AWB_ALGO_CTRL_UNKNOWN,0,state,1,log,"),
                                           EndsWith(",api_AWB_ALGO_CTRL_MAX_NUM,1098,state,1,log,"),
                                           EndsWith(",api_AWB_ALGO_CTRL_FREE_WORKING_BUF,1030,state,1,log,cmd_only,")));

    // Each parameter reads offset, size, file. The entry to this first call wrote 200 bytes of in0
    // at 0, so the exit's copy starts at 200; likewise out2 starts at 19564. The second input is
    // empty and takes no space.
    EXPECT_THAT(line_of("awb_algo_main", kExit),
                EndsWith(",5,state,3,log,in0,200,200," + bin_name("5_in_0") + ",in1,0,0," + bin_name("5_in_1") +
                         ",out2,19564,19564," + bin_name("5_out_2") + ","));
    // The output is recorded at the entry too, where the second call's buffer still holds the
    // result of the first.
    EXPECT_TRUE(data_of(line_of("awb_algo_main", kEntry, 1), 2) == bytes_of(first));
    EXPECT_TRUE(data_of(line_of("awb_algo_main", kExit, 1), 2) == bytes_of(second));
    const std::vector<uint8_t>& posted = camera->statistics().bytes;
    EXPECT_TRUE(data_of(line_of("AWB_ALGO_CTRL_SET_STAT_INFO", kSingle, 1), 1) ==
                std::string(posted.begin(), posted.end()));
}

TEST_F(Recorder, PadsShortAndMissingPathsAndIgnoresAShortSelection)
{
    start();
    // A heap block of just two bytes, so that the sanitizers notice a read of the full 64-byte
    // field from it.
    const std::vector<char> path{'a', '\0'};
    const awb_select_input_t selection{.db_paths = {path.data(), nullptr}, .sensor_key = -1};
    uint32_t platform = 0;
    // A size four bytes too small leaves no line. The line with index 1 is thus the full selection
    // that follows, index 0 being the camera's own, and index 2 does not exist.
    awb_algo_select(kSensor, &selection, sizeof selection - 4, &platform, sizeof platform);
    awb_algo_select(kSensor, &selection, sizeof selection, &platform, sizeof platform);
    finish();

    // A path fills a field of 64 bytes: one letter and 63 zeros here, and 64 zeros for the null
    // path.
    EXPECT_EQ(data_of(line_of("awb_algo_select", kExit, 1), 1), 'a' + std::string(63, '\0'));
    EXPECT_EQ(data_of(line_of("awb_algo_select", kExit, 1), 2), std::string(64, '\0'));
    EXPECT_ANY_THROW(line_of("awb_algo_select", kExit, 2));
}

TEST_F(Recorder, PausesInTheSameFilesAndStartsAgainInNewOnes)
{
    start();
    {
        const ScopedProperty pause("vendor.debug.awb.dumpif", "0");
        // Changing the property is not enough; the recorder acts on it at a start point. The
        // SET_MONO after it must leave no line.
        camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
        camera->set(AWB_ALGO_CTRL_SET_MONO, 0u);
    }
    camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
    // A second create during a running recording must neither open new files nor restart the
    // numbering.
    awb_dump_create(kSensor);
    camera->film();
    finish();
    expect_numbered_lines();
    EXPECT_ANY_THROW(line_of("AWB_ALGO_CTRL_SET_MONO", kSingle));
    EXPECT_EQ(awb_api_dump_handle_awb(kSensor), E_LIBAWB_UNSUPPORT) << "the recording has ended";

    // Mostly within the same second.
    const std::filesystem::path first_csv = csv_path;
    // Kept to prove that the next recording leaves the finished one untouched, even when both
    // begin in the same second.
    const std::string first_text = read_file(first_csv);
    recording.emplace("vendor.debug.awb.dumpif", "1");
    // After a release has ended a recording, allocating the buffers with the property set begins
    // the next one.
    camera->control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    camera->film();
    finish();
    expect_numbered_lines();
    EXPECT_NE(csv_path, first_csv);
    EXPECT_EQ(read_file(first_csv), first_text);
    // One frame writes the output twice, at entry and at exit. More than two would mean that the
    // file had carried on from the earlier recording.
    EXPECT_EQ(file_size(bin_dir / bin_name("5_out_2")), 2 * sizeof(awb_output_t));
}

TEST_F(Recorder, GoesOnInTheSameFilesAfterAReleaseOfTheBuffersWhilePaused)
{
    start();
    {
        const ScopedProperty pause("vendor.debug.awb.dumpif", "0");
        camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
        // A release normally ends the recording. While paused it must do neither that nor leave a
        // line, and the allocation after it must not open a new folder.
        camera->control(AWB_ALGO_CTRL_FREE_WORKING_BUF);
        camera->control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF);
    }
    camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
    camera->set(AWB_ALGO_CTRL_SET_MONO, 0u);
    finish();

    expect_numbered_lines();
    EXPECT_NO_THROW(line_of("awb_algo_select", kExit)) << "the recording from before the pause";
    EXPECT_NO_THROW(line_of("AWB_ALGO_CTRL_SET_MONO", kSingle)) << "the recording after it";
    // Index 0 is the release made by finish().
    EXPECT_NO_THROW(line_of("AWB_ALGO_CTRL_FREE_WORKING_BUF", kSingle, 0));
    EXPECT_ANY_THROW(line_of("AWB_ALGO_CTRL_FREE_WORKING_BUF", kSingle, 1)) << "the release while paused";
    // Two levels up from the CSV is the folder that holds one subfolder for each recording.
    const auto folders = std::distance(std::filesystem::directory_iterator(csv_path.parent_path().parent_path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(folders, 1);
}

TEST_F(Recorder, GoesOnThroughARestartWhileInTestMode)
{
    start();
    {
        const ScopedProperty pause("vendor.debug.awb.dumpif", "0");
        // Test mode keeps the recording going through start points although the property is 0, so
        // the 7 is recorded.
        camera->set(AWB_ALGO_CTRL_SET_TEST_MODE, 1u);
        camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
        camera->set(AWB_ALGO_CTRL_SET_MONO, 7u);
        // Eight bytes where the control takes four: the call is refused, test mode stays on, and
        // the 8 is recorded as well.
        EXPECT_EQ(camera->set(AWB_ALGO_CTRL_SET_TEST_MODE, uint64_t{0}), E_LIBAWB_FUNC_UNAVAILABLE);
        camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
        camera->set(AWB_ALGO_CTRL_SET_MONO, 8u);

        // The proper size switches test mode off. The next start point then obeys the property, so
        // the 9 leaves no line.
        camera->set(AWB_ALGO_CTRL_SET_TEST_MODE, 0u);
        camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
        camera->set(AWB_ALGO_CTRL_SET_MONO, 9u);
    }
    // Resumes first, because a release while paused would not end the recording for finish().
    camera->control(AWB_ALGO_CTRL_SET_DUMP_START_POINT);
    finish();
    EXPECT_THAT(line_of("AWB_ALGO_CTRL_SET_MONO", kSingle, 0), EndsWith(",in0,1,1,7,"));
    EXPECT_THAT(line_of("AWB_ALGO_CTRL_SET_MONO", kSingle, 1), EndsWith(",in0,1,1,8,")) << "a refused switch";
    EXPECT_ANY_THROW(line_of("AWB_ALGO_CTRL_SET_MONO", kSingle, 2));
}

TEST_F(Recorder, CountsOffsetsBeyondFourGigabytes)
{
    start();
    camera->post_statistics();
    // The file nodes sit in buckets chosen by the call's index modulo the bucket count. They exist
    // only once a posting has been recorded, hence the one above.
    const uint32_t posting = AWB_API_INDEX_CTRL_BASE + uint32_t{AWB_ALGO_CTRL_SET_STAT_INFO};
    for (awb_api_dump_node_t& node : awb_get_handle(kSensor)->recorder->recording.nodes[posting % kBinFileBuckets])
        node.offset = 0xFFFF'FFFF;
    // This posting's 48-byte record is noted at 4294967295, so the next lies at 4294967295 + 48 =
    // 4294967343. A 32-bit offset would wrap round to 47. Only the line is checked, as the files
    // did not grow by that much.
    camera->post_statistics();
    camera->post_statistics();
    finish();
    EXPECT_THAT(line_of("AWB_ALGO_CTRL_SET_STAT_INFO", kSingle, 2), HasSubstr(",in0,4294967343,48,"));
}

TEST_F(Recorder, LetsTheCameraWorkWithoutItsFolder)
{
    // The recorder must not create the folder itself, and the camera must still estimate a gain.
    std::filesystem::remove_all(root.path() / "data");
    start();
    EXPECT_GT(camera->film().pv_awb_gain.b, 512u);
    EXPECT_FALSE(exists(root.path() / "data"));
}

TEST_F(Recorder, KeepsTheLinesOfTwoThreadsApart)
{
    start();
    awb_dbg_info_t info;
    // Queries while the main thread films, so that lines of both threads compete for the same CSV
    // and numbering.
    std::thread reader([&] {
        for (int i = 0; i < 50; ++i)
            camera->get(AWB_ALGO_CTRL_GET_DBG_INFO, awb_dbg_info_req_t{.info = &info});
    });
    camera->film(3);
    // Joined before finish(), which ends the recording and reads the files.
    reader.join();
    finish();
    expect_numbered_lines();
    // 50 queries record the block at entry and at exit, which makes 100 copies.
    EXPECT_EQ(file_size(bin_dir / bin_name("1013_out_1")), 100 * sizeof info);
}

TEST_F(Recorder, TellsOfANewBucketThroughItsOwnPrinterAfterAnotherCameraIsGone)
{
    LogCapture own;
    start({.hooks = kCapturingHooks});
    {
        begin_recording(5);
        // Lives and dies with other printers while the first camera is still recording. If the
        // recorder shared one printer among cameras, it would now be left with this one's.
        const sim::Camera other({.sensor_index = 5, .hooks = CountingPrinters::hooks()});
    }

    const CountingPrinters after_destroy;
    // Drops the messages from the start, so the one expected below must come from a bucket that
    // the filmed frame uses first.
    own.clear();
    camera->film();
    finish();
    EXPECT_EQ(after_destroy.calls(), 0) << after_destroy.first_format();
    EXPECT_THAT(own.lines(), testing::Contains("[awb_param_node_search][894]head is NULL\n"));
}

TEST_F(Recorder, WritesTheBlocksOfAnNvramPushAndNoneOfAnEmptyOne)
{
    start();
    const awb_aisanvram_Param sun = sim::nvram_init_input(tuning).sun_assist_nvram;
    awb_tune_param_t blocks{.sun_assist = &sun};
    // A stated size of 0 gives a line that lists the blocks, but no bytes reach the files.
    ASSERT_EQ(camera->control(AWB_ALGO_CTRL_SET_TUNE_PARAM, &blocks, 0), AWB_OK);
    ASSERT_EQ(camera->set(AWB_ALGO_CTRL_SET_TUNE_PARAM, blocks), AWB_OK);
    finish();

    // Builds the expected end of a line: the record itself, then five blocks with their full
    // sizes, including those whose pointer is null. The offsets stay 0 in the second line as well,
    // because the empty push wrote nothing.
    const auto params = [&](uint32_t record_size, uint32_t first_offset) {
        std::string text = ",api_AWB_ALGO_CTRL_SET_TUNE_PARAM,1043,state,1,log,in0," + std::to_string(first_offset) +
                           "," + std::to_string(record_size) + "," + bin_name("1043_in_0") + ",";
        const uint32_t block_sizes[] = {14416, 22344, 88, 4336, 8008};
        for (int block = 1; block <= 5; ++block) {
            const std::string name = "1043_in_" + std::to_string(block);
            text += "in" + std::to_string(block) + ",0," + std::to_string(block_sizes[block - 1]) + "," +
                    bin_name(name.c_str()) + ",";
        }
        return text;
    };
    EXPECT_THAT(line_of("AWB_ALGO_CTRL_SET_TUNE_PARAM", kSingle, 0), EndsWith(params(0, 0)));
    const std::string& whole = line_of("AWB_ALGO_CTRL_SET_TUNE_PARAM", kSingle, 1);
    EXPECT_THAT(whole, EndsWith(params(sizeof blocks, 0)));
    EXPECT_TRUE(data_of(whole, 5) == bytes_of(sun));
    EXPECT_EQ(file_size(bin_dir / bin_name("1043_in_0")), sizeof blocks);
    // One copy from the two pushes. A block with a null pointer, such as the first, appears in the
    // line but gets no file.
    EXPECT_EQ(file_size(bin_dir / bin_name("1043_in_5")), sizeof sun);
    EXPECT_FALSE(exists(bin_dir / bin_name("1043_in_1")));
}

// The sanitizers watch the heap blocks, which have just the stated size.
TEST_F(Recorder, ReadsNothingBeyondNullOrWrongSizedRecordsAndNorDoesTheirReplay)
{
    start();
    camera->film();
    for (uint32_t id = 0; id <= AWB_ALGO_CTRL_MAX_NUM; ++id) {
        // These controls would end the recording or replace the instance in the middle of the
        // loop.
        if (id == AWB_ALGO_CTRL_FREE_WORKING_BUF || id == AWB_ALGO_CTRL_CREATE_INST || id == AWB_ALGO_CTRL_DESTROY_INST)
            continue;
        for (const uint32_t size : {0, 3, 8, 12, 20, 49}) {
            // A host may leave the size of this one record unstated.
            const bool unstated = id == AWB_ALGO_CTRL_SYNC_INIT && size == 0;
            // Blocks of the exact size, zeroed, so pointers read from them are null. The one
            // control that is read in full at size 0 gets a whole record.
            const auto in = std::make_unique<char[]>(unstated ? sizeof(awb_sync_init_in_t) : size);
            const auto out = std::make_unique<char[]>(size);
            // Three shapes for each size: a size without any buffer, an input alone, and both
            // buffers.
            camera->control(id, nullptr, size, nullptr, size);
            camera->control(id, in.get(), size, nullptr, 0);
            camera->control(id, in.get(), size, out.get(), size);
        }
    }

    // What a refused record holds is no pointer.
    std::vector<char> rubbish(80, '\x55');
    for (const uint32_t id :
         {AWB_ALGO_CTRL_SET_STAT_CONF, AWB_ALGO_CTRL_GET_PB_STAT, AWB_ALGO_CTRL_GET_DBG_INFO, AWB_ALGO_CTRL_SET_MA_INFO,
          AWB_ALGO_CTRL_GET_AWB_STAT, AWB_ALGO_CTRL_TEST_HLS_CONVERT, AWB_ALGO_CTRL_SET_TUNE_PARAM,
          AWB_ALGO_CTRL_INIT_DONE, AWB_ALGO_CTRL_GET_CB_STAT, AWB_ALGO_CTRL_SET_HLS_BUF})
        EXPECT_NE(camera->control(id, rubbish.data(), 80, rubbish.data(), 80), AWB_OK) << id;
    finish();

    expect_numbered_lines();
    EXPECT_THAT(line_of("AWB_ALGO_CTRL_SET_MODE", kSingle), EndsWith(",log,in0,1,1,0,"));
    EXPECT_FALSE(exists(bin_dir / bin_name("1058_out_0"))) << "nothing fills it without HDR white balance";
    // The last verdict belongs to the release from finish(), so the replay got through all the odd
    // calls to the end.
    EXPECT_THAT(replay().verdicts.back(), "AWB_ALGO_CTRL_FREE_WORKING_BUF Pass");
}

} // namespace
} // namespace awb::test
