// Tuning comes from files that anyone may have edited. The sanitizers judge most of what happens here.
#include <random>
#include <vector>

#include "system/assists/assisted_camera.h"

namespace awb::test {
namespace {

/// Overwrites about one word in ten with a value of any size.
template <typename Record>
void spoil(Record& record, std::mt19937& random)
{
    // The copies move the record's full size while the vector holds whole words, so the record
    // must be trivially copyable and a multiple of four bytes long.
    std::vector<int32_t> words(sizeof record / sizeof(int32_t));
    std::memcpy(words.data(), &record, sizeof record);
    for (size_t i = 0; i < words.size() / 10; ++i) {
        const auto value = static_cast<int32_t>(random());
        const uint32_t shift = random() % 32;
        // The shift spreads the sizes: 0 keeps a full 32-bit number, 31 leaves just 0 or -1.
        // Positions may repeat, so somewhat fewer than a tenth of the words can change.
        words[random() % words.size()] = value >> shift;
    }
    std::memcpy(&record, words.data(), sizeof record);
}

TEST_F(AssistedCamera, WildTuningStillGivesGainsThatTheIspTakes)
{
    const sim::ColorMap colors(grey(kTungsten));
    sim::SegmentationMap classes;
    for (int object_class = 0; object_class < SA_CLASS_NUM; ++object_class)
        classes.paint({.y = 4 * object_class}, object_class);

    for (uint32_t seed = 0; seed < 8; ++seed) {
        sim::tune_map_assist(tuning);
        sim::tune_sun_assist(tuning);
        sim::tune_color_sensor(tuning);
        // The seed fixes both the values and their positions, so a seed named in a failure spoils
        // the same words again.
        std::mt19937 random(seed);
        spoil(tuning.aima.aimanvram.data, random);
        spoil(tuning.aisa.aisanvram.data, random);
        spoil(tuning.normal.colorsensor, random);
        spoil(tuning.normal2.colorsensor2, random);
        // Set after the spoiling, which may have overwritten this very field.
        tuning.normal.colorsensor.doublecs = 1;

        start(sim::Scene(grey(kD65)).paint({.x = 64}, grey(kTriBand)),
              seed % 4 == 3 ? kSecondGeneration : sim::Setup{});
        post(AWB_ALGO_CTRL_SET_MA_ENABLE, 1);
        post(AWB_ALGO_CTRL_SET_SA_ENABLE, 1);
        post(AWB_ALGO_CTRL_SET_MA_INFO, colors.info());
        post(AWB_ALGO_CTRL_SET_SA_INFO, classes.info());
        post(AWB_ALGO_CTRL_SET_CS_INFO, sim::color_reading(3000, AWB_CS_INVERSE));
        post(AWB_ALGO_CTRL_SET_CS_INFO, sim::color_reading(5000));
        // The chip block is not among the spoiled ones, so its limit still holds as the bound.
        EXPECT_THAT(shoot(), ChannelsWithin(tuning.normal.chip.gain_max)) << "seed " << seed;
    }
}

} // namespace
} // namespace awb::test
