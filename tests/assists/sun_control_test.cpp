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

uint32_t word_at(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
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

TEST_F(SunControl, AStatisticsWindowOfNoBytesIsOneOfZerosAndALargerOneIsIgnored)
{
    // Each case starts from the window of the fixture, which has blocks, and offers one with another origin.
    struct Row {
        const char* what;
        bool pointer;
        uint32_t size;
        SunFovState state;
    };
    const uint32_t whole = sizeof(sa_stat_fov_t);
    const Row rows[] = {
        {"no bytes", true, 0, {1, 0, 0}},
        {"the record", true, whole, {1, kColumns, kRows}},
        {"a byte over", true, whole + 1, {0, kColumns, kRows}},
        {"no record", false, whole, {0, kColumns, kRows}},
    };
    for (const Row& row : rows) {
        set(SA_CTRL_SET_STAT_FOV, fov);
        set(SA_CTRL_SET_STAT_FOV, fov);
        sa_stat_fov_t moved = fov;
        moved.origin_x += 8;
        std::vector<uint8_t> bytes = room_for(moved);
        log.clear();
        EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_SET_STAT_FOV, ControlInput{row.pointer ? bytes.data() : nullptr, row.size}),
                  AssistResult::kOk)
            << row.what;
        EXPECT_THAT(log.text(), testing::Not(HasSubstr("size mismatch"))) << row.what;
        const SunFovState state = get<SunFovState>(SA_CTRL_GET_FOV_STATE);
        EXPECT_EQ(state.changed, row.state.changed) << row.what;
        EXPECT_EQ(state.columns, row.state.columns) << row.what;
        EXPECT_EQ(state.rows, row.state.rows) << row.what;
    }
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

TEST_F(SunControl, TheDescriptorRequestsTakeExactlyTheirDescriptor)
{
    for (const auto& [id, exact] : {std::pair{SA_CTRL_GET_DBG_INFO, 32U}, {SA_CTRL_GET_MAP, 24U}}) {
        const auto info = std::make_unique<awb_dbg_info_t>();
        for (const Case& c : cases(exact, false)) {
            std::vector<uint8_t> bytes = room_for(awb1_dbg_bufs_t{info.get(), sizeof *info});
            call(id, false, bytes, c, exact);
        }
    }
}

TEST_F(SunControl, TheFirstGenerationsRecordTakesTheAssistsRowsAtTheirPlaces)
{
    static constexpr size_t kRecord = 7960;
    constexpr size_t kFirst = 5984;
    constexpr size_t kEnd = 6280;
    tuning.date = 0x12281530;
    tuning.extra_colors[0].box = {300, -40000, 50000, -20};
    load();
    const sim::SegmentationMap map = half(1);
    sa_map_input_t input = input_for(map);
    input.frame = 7;
    input.map_version = 10;
    input.config = {320, 160, 80, 32, 160, 80, kColumns, kRows};
    ASSERT_EQ(estimate(input), 512);

    const auto written = [](size_t size, bool address) {
        std::vector<uint8_t> record(std::max(size, kRecord), 0xEE);
        std::vector<uint8_t> second(64, 0xEE);
        awb1_dbg_bufs_t buffers{address ? reinterpret_cast<awb_dbg_info_t*>(record.data()) : nullptr,
                                static_cast<uint32_t>(size), reinterpret_cast<awb_dbg_data_t*>(second.data()),
                                static_cast<uint32_t>(second.size())};
        EXPECT_EQ(sa_ctrl(kSensor, SA_CTRL_GET_DBG_INFO, {}, output_of(buffers)), AssistResult::kOk);
        EXPECT_THAT(second, testing::Each(0xEE)) << "the second record has no rows of the assist";
        return record;
    };
    const std::vector<uint8_t> record = written(kRecord, true);
    const std::pair<size_t, uint32_t> rows[] = {
        {5984, 7},                   // frame
        {5988, 0},                   // support code
        {5992, 2048},                // zoom ratio
        {5996, 120},                 // light value
        {6020, 1},                   // effective state, of a first map
        {6024, 4},                   // state, with a map
        {6028, 512},                 // outdoor probability
        {6156, 0x8000'7FFFU},        // X low << 16 | Y high, clamped
        {6160, 300U << 16 | 0xFFEC}, // X high << 16 | Y low
        {6252, 5U << 16 | 15},       // statistics ROI x0 << 16 | x1
        {6256, 2U << 16 | 7},        // y0 << 16 | y1
        {6260, 320U << 16 | 160},    // sensor output size
        {6264, 80U << 16 | 32},      // crop offset
        {6268, 160U << 16 | 80},     // crop size
        {6272, 0x12281530},          // tuning date
        {6276, 0},                   // orientation
    };
    for (const auto& [offset, value] : rows)
        EXPECT_EQ(word_at(record, offset), value) << "at " << offset;
    uint32_t windows = 0;
    for (int i = 0; i < SA_MATCH_WIN_NUM; ++i)
        windows |= uint32_t{tuning.match_windows[i].enable} << 8 * i;
    EXPECT_EQ(word_at(record, 6124), windows);
    EXPECT_TRUE(std::all_of(record.begin(), record.begin() + kFirst, [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(std::all_of(record.begin() + kEnd, record.end(), [](uint8_t b) { return b == 0xEE; }));

    // A smaller record, or none, gets nothing.
    EXPECT_THAT(written(kRecord - 1, true), testing::Each(0xEE));
    EXPECT_THAT(written(kRecord, false), testing::Each(0xEE));
    EXPECT_THAT(written(0, true), testing::Each(0xEE));

    // While the assist does not act, only the support code, the two states and the date.
    restart();
    const std::vector<uint8_t> idle = written(kRecord, true);
    for (const auto& [offset, value] : {std::pair<size_t, uint32_t>{5988, 1}, {6020, 0}, {6024, 1}, {6272, 0x12281530}})
        EXPECT_EQ(word_at(idle, offset), value) << "at " << offset;
    for (const size_t offset : {5984, 5996, 6028, 6124, 6156, 6276})
        EXPECT_EQ(word_at(idle, offset), 0xEEEE'EEEEU) << "at " << offset;
}

TEST_F(SunControl, TheMapRequestDescribesTheAlignedMap)
{
    load();
    set(SA_CTRL_SET_MAP, input_for(half(SA_CLASS_SKY)));
    const sa_map_desc_t map = get<sa_map_desc_t>(SA_CTRL_GET_MAP);
    EXPECT_EQ(map.size, 131072U);
    EXPECT_EQ(map.row_pitch, 1024U);
    EXPECT_EQ(map.columns, kColumns);
    EXPECT_EQ(map.rows, kRows);

    // Read as a tool would: a 32-bit class and a confidence byte to a cell, eight bytes apart.
    const auto* bytes = reinterpret_cast<const uint8_t*>(map.map);
    for (int32_t y = 0; y < kRows; ++y) {
        for (int32_t x = 0; x < kColumns; ++x) {
            const uint8_t* cell = bytes + y * map.row_pitch + x * 8;
            uint32_t object_class;
            std::memcpy(&object_class, cell, sizeof object_class);
            ASSERT_EQ(object_class, x < 10 ? uint32_t{SA_CLASS_SKY} : 0U) << x << ", " << y;
            ASSERT_EQ(cell[4], x < 10 ? 255 : 0) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace awb::test
