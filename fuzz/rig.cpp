/*
 * Turns fuzz input into a camera setup, viewing conditions and a picture, and builds the rig that
 * later requests act on. The tuning and the database are made once, on first use, and shared by
 * all runs in the process. The picture follows from the conditions and from the grid that the
 * camera reports at that moment, so a change to either shows in the next call of scene().
 */
#include "fuzz/rig.h"

#include <algorithm>

#include "fuzz/process.h"
#include "simulator/tuning/face_v2.h"

namespace fuzz {

const sim::Tuning& base_tuning()
{
    static const sim::Tuning tuning = [] {
        sim::Tuning full = sim::full_tuning();
        sim::tune_face_v2(full);
        full.stat_config.win_num_x = 16;
        full.stat_config.win_num_y = 12;
        return full;
    }();
    return tuning;
}

const std::shared_ptr<sim::Database>& base_database()
{
    static const auto database = std::make_shared<sim::Database>(base_tuning());
    return database;
}

sim::Setup choose_setup(Input& input)
{
    constexpr sim::Generation kGenerations[] = {sim::Generation::kFirst, sim::Generation::kSecond};
    return {.generation = input.pick(kGenerations),
            .source = input.one_in(6) ? sim::TuningSource::kNvram : sim::TuningSource::kDatabase,
            .isp = input.one_in(2) ? input.pick(sim::kIsps) : sim::FullView::kIsp,
            .awb_mode = input.one_in(5) ? input.below(AWB_MODE_MWB2 + 2) : AWB_MODE_AUTO,
            .log_level = input.one_in(8) ? 1 + static_cast<int>(input.below(4)) : 0,
            .hooks = silent_hooks(),
            .database = base_database()};
}

Bytes Loans::lend(std::size_t size, std::span<const std::byte> content)
{
    // The new array starts as zeros and only the shorter of the two sizes is copied: 3 bytes lent
    // as 8 leave 5 zeros. When the vector grows it moves the pointers and not the arrays, so
    // earlier loans stay valid.
    const Bytes buffer(buffers_.emplace_back(std::make_unique<std::byte[]>(size)).get(), size);
    std::copy_n(content.begin(), std::min(size, content.size()), buffer.begin());
    return buffer;
}

Conditions choose_conditions(Input& input)
{
    constexpr std::uint32_t kHdrRatios[] = {100, 100, 100, 400, 400, 1600, 101, 25600};
    constexpr int kFaceCounts[] = {1, 1, 0, 2, 3, AWB_MAX_FACES};
    const auto level = [&] { return 16.0 * input.below(256); };

    Conditions conditions{.light = input.pick(sim::kLights).light};
    if (input.one_in(2))
        conditions.subject = sim::kSampleSensor.see(sim::kBlueSky, conditions.light);
    else if (input.one_in(2))
        conditions.subject = {level(), level(), level()};
    conditions.subject_class = input.one_in(2) ? input.below(SA_CLASS_NUM) : SA_CLASS_SKY;
    conditions.face_count = input.pick(kFaceCounts);
    conditions.face_map_version = 2 * input.below(4);
    conditions.orientation = 90 * input.below(4);
    // A draw of 0 gives 100 % 220 - 20 = 80, the default, and 120 gives 220 % 220 - 20 = -20. The
    // range is -20 to 199.
    conditions.light_value = (100 + input.below(220)) % 220 - 20;
    conditions.hdr_ratio = input.pick(kHdrRatios);
    conditions.hdr_mode = conditions.hdr_ratio == 100 ? 0 : 1 + input.below(9);
    conditions.speed_mode = input.one_in(2) ? AWB_SPEED_MODE_ONE_SHOT : AWB_SPEED_MODE_SMOOTH;
    conditions.stat_kind = input.one_in(4) ? input.below(AWB_STAT_KIND_NUM) : AWB_STAT_KIND_PREVIEW;
    conditions.strobe_fired = input.one_in(8);
    conditions.zoomed = input.one_in(4);
    return conditions;
}

// The camera is the last member, so it is built from the rig's own copy of the setup and destroyed
// before the buffers in kept.
Rig::Rig(const sim::Tuning& tuning, const sim::Setup& camera_setup) : setup(camera_setup), camera(tuning, setup)
{
    sim::enable_assists(camera);
}

awb_stat_blk_conf_t Rig::grids()
{
    awb_stat_blk_conf_t answer{};
    camera.control(AWB_ALGO_CTRL_GET_STAT_BLK_CONF, nullptr, 0, &answer, sizeof answer);
    return answer;
}

sim::Scene Rig::scene()
{
    const awb_stat_blk_conf_t grid = grids();
    sim::Scene picture = sim::busy_scene(conditions.light, sim::kSampleSensor, std::max<int>(grid.win_num_x, 1),
                                         std::max<int>(grid.win_num_y, 1));
    // Green alone decides whether there is a subject. The faces go on afterwards, so they cover it
    // where both meet.
    if (conditions.subject.g > 0)
        picture.paint(subject_area(picture), conditions.subject);
    for (const sim::Face& face : faces(picture))
        picture.paint(face.area, sim::kSampleSensor.see(sim::kLightSkin, conditions.light, 3 * sim::kWhiteLevel));
    return picture;
}

sim::Faces Rig::faces(const sim::Scene& scene) const
{
    const int width = scene.width() / 3;
    const int height = scene.height() / 2;
    sim::Faces found;
    for (int i = 0; i < conditions.face_count; ++i) {
        // On a 16 by 12 picture each face is 5 by 6 blocks. Faces 0, 1 and 2 start at columns 5,
        // 10 and 0 in row 6, and face 3 at column 5 in row 5, as each further three move up by a
        // fifth of the height.
        found.push_back({.area = {(i + 1) % 3 * width, height - i / 3 * height / 5, width, height},
                         .landmark_confidence = (conditions.light_value + i) % 2 == 0 ? 90 : 0,
                         .race = i % (AWB_FACE_RACE_NUM + 1),
                         .female = i % 2 == 1});
    }
    return found;
}

sim::Rect Rig::subject_area(const sim::Scene& scene) const
{
    return {.x = scene.width() / 4, .height = scene.height() / 2};
}

} // namespace fuzz
