/*
 * Tests the exchange of statistics buffers between a writer and a reader. `post` takes a free
 * buffer, fills its start with the tag and publishes it; `read` takes the latest, checks that its
 * bytes match its tag and releases it. The tests use these two to show which frames are overtaken,
 * dropped or kept, and the last one runs them on two threads.
 */
#include <algorithm>
#include <thread>

#include "core/buffer_manager.h"
#include "core_fixture.h"

namespace awb::test {
namespace {

class Buffers : public CoreFixture {
protected:
    static constexpr size_t kFilled = 256;

    Buffers() { EXPECT_TRUE(bufmgr_allocate_working_buf(inst)); }

    /// The id of the buffer that it went into, or -1.
    int post(uint32_t tag, bool multi_exposure = false)
    {
        bufmgr_buf_t* buffer = bufmgr_get_free_buf(inst, multi_exposure);
        if (!buffer)
            return -1;
        // Noted before publishing, while the buffer still belongs to the writer.
        const int id = buffer->id;
        // The fill keeps only the low byte of the tag, so 300 is written as 44; `read` narrows the
        // tag in the same way before it compares.
        std::fill_n(buffer->data.get(), kFilled, static_cast<std::byte>(tag));
        bufmgr_publish_buf(inst, *buffer, tag);
        return id;
    }

    /// The tag of the latest statistics, or 0.
    uint32_t read()
    {
        bufmgr_buf_t* buffer = bufmgr_get_latest_buf(inst);
        if (!buffer)
            return 0;
        const uint32_t tag = buffer->tag;
        EXPECT_EQ(std::count(buffer->data.get(), buffer->data.get() + kFilled, static_cast<std::byte>(tag)), kFilled);
        bufmgr_release_buf(inst, *buffer);
        return tag;
    }
};

TEST_F(Buffers, UnreadStatisticsAreOvertakenAndTheLatestIsReadOnce)
{
    EXPECT_EQ(read(), 0u);
    // Braces evaluate their elements from left to right, so the posts run in order. With three
    // buffers, the fourth post reuses buffer 0, whose frame was never read.
    EXPECT_THAT((std::array{post(1), post(2), post(3), post(4)}), testing::ElementsAre(0, 1, 2, 0));
    EXPECT_EQ(read(), 4u);
    EXPECT_EQ(read(), 0u);
}

TEST_F(Buffers, PostsWaitBehindTheReaderWithoutTouchingItsBuffer)
{
    post(1);
    bufmgr_buf_t* held = bufmgr_get_latest_buf(inst);
    // The reader holds one of three buffers, so eight posts have to share the other two.
    for (uint32_t tag = 2; tag <= 9; ++tag)
        EXPECT_THAT(post(tag), testing::AnyOf(1, 2));
    EXPECT_EQ(held->tag, 1u);
    bufmgr_release_buf(inst, *held);
    EXPECT_EQ(read(), 9u);
}

TEST_F(Buffers, PostsAreDroppedOnceTheBuffersAreFreed)
{
    post(1);
    bufmgr_free_working_buf(inst);
    EXPECT_EQ(read(), 0u);
    EXPECT_EQ(post(2), -1);
    EXPECT_THAT(log.text(), testing::HasSubstr("dequeue free buffer fail!!"));
}

TEST_F(Buffers, AreSizedByTheTuningAndGrowForTwoExposures)
{
    EXPECT_EQ(inst.bufmgr.buffers[post(1)].size, 540680u);
    // Changed after the buffers were allocated, so the larger size shows that taking a buffer for
    // two exposures makes it grow.
    inst.adaptor.platform = 7;
    EXPECT_EQ(inst.bufmgr.buffers[post(2, true)].size, 1212424u);
    EXPECT_EQ(read(), 2u);

    bufmgr_free_working_buf(inst);
    inst.adaptor.platform = 8;
    inst.tuning.hdr.hdrconfig.method2_enable = 1;
    ASSERT_TRUE(bufmgr_allocate_working_buf(inst));
    EXPECT_EQ(inst.bufmgr.buffers[post(3)].size, 811072u);
}

TEST_F(Buffers, AReaderOnAnotherThreadSeesWholeFramesInOrder)
{
    constexpr uint32_t kFrames = 3000;
    // The thread joins when it goes out of scope, before the fixture frees the buffers. Tags start
    // from 1 because `read` answers 0 for no statistics.
    std::jthread writer([&] {
        for (uint32_t tag = 1; tag <= kFrames; ++tag)
            EXPECT_NE(post(tag), -1);
    });
    // Frames may be skipped but not repeated or reversed. The last one cannot be overtaken, so the
    // loop ends there, or earlier once a check has failed.
    for (uint32_t last = 0; last != kFrames && !HasFailure();) {
        if (const uint32_t tag = read(); tag != 0) {
            EXPECT_GT(tag, last);
            last = tag;
        }
    }
}

} // namespace
} // namespace awb::test
