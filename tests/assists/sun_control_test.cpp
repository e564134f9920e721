// The sun assist's control entry: the sizes that its requests take, and what they give back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sun_fixture.h"

namespace awb::test {
namespace {

using testing::HasSubstr;

/// The bytes of `record`, and one byte more.
template <typename T>
std::vector<uint8_t> room_for(const T& record)
{
    std::vector<uint8_t> bytes(sizeof record + 1, 0xEE);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

/// The line that a refused record is logged with.
std::string refusal_line(int id, uint32_t size, uint32_t wanted)
{
    return "[5]Ctrl(" + std::to_string(id) + ") - nullptr or size mismatch (" + std::to_string(size) + ", " +
           std::to_string(wanted) + ")\n";
}

class SunControl : public SunAssist {
protected:
    struct Case {
        const char* what;
        bool pointer;
        uint32_t size;
        bool taken;
    };

    /// No bytes, the record, a byte more, and no record.
    static std::vector<Case> cases(uint32_t exact, bool empty_taken)
    {
        return {{"no bytes", true, 0, empty_taken},
                {"the record", true, exact, true},
                {"a byte over", true, exact + 1, false},
                {"no record", false, exact, false}};
    }

    /// Calls `id` with `bytes` in or out as `c` says, and checks the answer and the line of a refusal.
    void call(sa_ctrl_id_t id, bool input, std::vector<uint8_t>& bytes, const Case& c, uint32_t wanted)
    {
        log.clear();
        void* data = c.pointer ? bytes.data() : nullptr;
        const AssistResult result = input ? sa_ctrl(kSensor, id, ControlInput{data, c.size})
                                          : sa_ctrl(kSensor, id, {}, ControlOutput{data, c.size});
        EXPECT_EQ(result, c.taken ? AssistResult::kOk : AssistResult::kBadArgument) << "id " << id << ", " << c.what;
        if (c.taken)
            EXPECT_THAT(log.text(), testing::Not(HasSubstr("size mismatch"))) << "id " << id << ", " << c.what;
        else
            EXPECT_THAT(log.text(), HasSubstr(refusal_line(id, c.size, wanted))) << "id " << id << ", " << c.what;
    }

    const sim::SegmentationMap sky = blank().paint({}, SA_CLASS_SKY);
};

TEST_F(SunControl, TheSpeedModeTakesTheBytesGivenAndNothingMore)
{
    // A full sky rates 1024. Smoothing takes the strength half of the way there, and the probability half of that.
    constexpr int32_t kSmoothed = 256;
    constexpr int32_t kUnsmoothed = 1024;
    const int32_t outcomes[] = {kUnsmoothed, kSmoothed, kSmoothed, kSmoothed};
    const std::vector<Case> table = cases(4, true);
    for (size_t i = 0; i < table.size(); ++i) {
        restart();
        load();
        smooth(true);
        std::vector<uint8_t> bytes = room_for(uint32_t{1});
        call(SA_CTRL_SET_SPEED_MODE, true, bytes, table[i], 4);
        EXPECT_EQ(estimate(sky), outcomes[i]) << table[i].what;
    }

    // The bytes given are widened with zeros: one byte of a word of 256 is 0.
    restart();
    load();
    smooth(true);
    const uint32_t above_a_byte = 256;
    ASSERT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_SPEED_MODE, ControlInput{&above_a_byte, 1}), AssistResult::kOk);
    EXPECT_EQ(estimate(sky), kUnsmoothed);
}

TEST_F(SunControl, TheFovStateGivesAsManyBytesAsThereIsRoomFor)
{
    set(SA_CTRL_SET_STAT_FOV, fov); // the same again, so nothing has changed
    const SunFovState state{0, kColumns, kRows};
    for (const Case& c : cases(sizeof state, true)) {
        std::vector<uint8_t> bytes(sizeof state + 1, 0xEE);
        call(SA_CTRL_GET_FOV_STATE, false, bytes, c, sizeof state);
        std::vector<uint8_t> expected(sizeof state + 1, 0xEE);
        if (c.taken)
            std::memcpy(expected.data(), &state, c.size);
        EXPECT_EQ(bytes, expected) << c.what;
    }

    // Five bytes take the flag and the first byte of the width.
    std::vector<uint8_t> bytes(sizeof state, 0xEE);
    ASSERT_EQ(sa_ctrl(kSensor, SA_CTRL_GET_FOV_STATE, {}, ControlOutput{bytes.data(), 5}), AssistResult::kOk);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, kColumns, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(SunControl, TheExtraInfoGivesAsManyBytesAsThereIsRoomFor)
{
    tuning.extra_colors[3].box = {300, -200, 100, -50};
    load();
    estimate(half(SA_CLASS_SKY));
    for (const Case& c : cases(sizeof(sa_extra_info_t), true)) {
        std::vector<uint8_t> bytes(sizeof(sa_extra_info_t) + 1, 0xEE);
        call(SA_CTRL_GET_EXTRA_INFO, false, bytes, c, sizeof(sa_extra_info_t));
        sa_extra_info_t info;
        std::memcpy(&info, bytes.data(), sizeof info);
        // The definitions are those of the tuning, as stored.
        const bool filled = c.taken && c.size > 0;
        EXPECT_EQ(std::memcmp(&info.colors[3], &tuning.extra_colors[3], sizeof info.colors[3]) == 0, filled) << c.what;
        const size_t untouched = filled ? 1 : bytes.size();
        EXPECT_EQ(static_cast<size_t>(std::count(bytes.end() - untouched, bytes.end(), 0xEE)), untouched) << c.what;
    }
}

TEST_F(SunControl, AReplayTakesWhatTheRecordGivesAndNoAddressThatItCutsShort)
{
    load();
    estimate(half(SA_CLASS_SKY));
    const auto strength = [] {
        sa_buf_desc_t buffer{};
        sa_ctrl(kSensor, SA_CTRL_GET_BUF, input_of(SunBuffer::kStrength), output_of(buffer));
        return buffer.valid ? buffer.as<int32_t>() : -1;
    };
    const auto probability = [] {
        sa_buf_desc_t buffer{};
        sa_ctrl(kSensor, SA_CTRL_GET_BUF, input_of(SunBuffer::kSceneProbability), output_of(buffer));
        return buffer.valid ? buffer.as<int32_t>() : -1;
    };
    const int32_t before = strength();
    ASSERT_NE(before, 700);

    const SunReplayData recorded{700, 900, nullptr, 0, 0};
    const SunReplayData earlier{static_cast<uint16_t>(before), 0, nullptr, 0, 0};
    for (const Case& c : cases(sizeof(SunReplayInput), true)) {
        sa_ctrl(kSensor, SA_CTRL_SET_BUF, input_of(SunReplayInput{SunReplayInput::Kind::kStrength, &earlier, 24}));
        std::vector<uint8_t> bytes =
            room_for(SunReplayInput{SunReplayInput::Kind::kStrength, &recorded, sizeof recorded});
        call(SA_CTRL_SET_BUF, true, bytes, c, sizeof(SunReplayInput));
        // No bytes are a record of zeros, which has no address.
        EXPECT_EQ(strength(), c.taken && c.size > 0 ? 700 : before) << c.what;
    }

    // A record that ends inside the address.
    const SunReplayInput to_probability{SunReplayInput::Kind::kSceneProbability, &recorded, sizeof recorded};
    ASSERT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_BUF, ControlInput{&to_probability, 12}), AssistResult::kOk);
    EXPECT_EQ(probability(), 512);
    // A result of two bytes has the strength, and 0 for the probability.
    const SunReplayInput two_bytes{SunReplayInput::Kind::kSceneProbability, &recorded, 2};
    ASSERT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_BUF, input_of(two_bytes)), AssistResult::kOk);
    EXPECT_EQ(probability(), 0);

    // Classes: a result that ends inside their address replaces none; a whole one replaces them row by row.
    const std::vector<uint8_t> classes(4 * 2, 7);
    const SunReplayData map{0, 0, classes.data(), 4, 2};
    for (const auto& [size, object_class] : {std::pair{12U, int{SA_CLASS_SKY}}, {24U, 7}}) {
        const SunReplayInput to_classes{SunReplayInput::Kind::kBlockClasses, &map, size};
        ASSERT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_BUF, input_of(to_classes)), AssistResult::kOk);
        EXPECT_EQ(sa_get_block_type(kSensor, 0, 1, BlockTypeQuery::kStored), object_class) << size << " bytes";
    }
}

} // namespace
} // namespace awb::test
