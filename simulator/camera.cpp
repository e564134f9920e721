/*
 * Takes one library instance from creation through tuning and frames to its destruction.
 * Construction creates the instance, installs the hooks, runs the caller's own step and then
 * initialises from files or from records. Showing a scene encodes it into statistics_, which later
 * frames reuse until another scene is shown. A photograph passes these statistics by pointer,
 * while video posts them before each frame.
 */
#include "simulator/camera.h"

#include <sstream>

namespace sim {

Camera::Camera(const Tuning& tuning, const Setup& setup) : setup_(setup), stat_config_(tuning.stat_config)
{
    create(tuning);
    try {
        require(set(AWB_ALGO_CTRL_SET_EXTERNAL_FUNCTION, setup_.hooks), "installing the hooks");
        if (setup_.before_init)
            setup_.before_init(*this);
        if (setup_.source == TuningSource::kDatabase)
            init_from_database();
        else
            init_from_nvram(tuning);
        require(control(AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF), "allocating the buffers");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the instance must
        // be released here.
        awb_algo_destroy(setup_.sensor_index);
        throw;
    }
}

Camera::~Camera()
{
    awb_algo_destroy(setup_.sensor_index);
}

void Camera::create(const Tuning& tuning)
{
    if (setup_.source == TuningSource::kNvram) {
        // With no database to ask, selection fails. It still claims the slot, which the control needs.
        awb_algo_select(setup_.sensor_index, nullptr, 0, nullptr, 0);
        return require(set(AWB_ALGO_CTRL_CREATE_INST, setup_.generation), "creation");
    }

    // setup_ is the camera's own copy, so a database made here does not appear in the caller's
    // Setup.
    if (!setup_.database)
        setup_.database = std::make_shared<Database>(tuning);
    // The version is 1 for the second generation and 0 for the first. It is written into a
    // supplied database too, and before the selection, which is given the paths of these files.
    database().put(1, config::awb_groupalgoselector_Param{{.version = setup_.generation == Generation::kSecond}});
    const awb_select_input_t selection{.db_paths = database().awb_paths()};
    std::uint32_t platform = 0; // a selection without an output would not be recorded
    require(awb_algo_select(setup_.sensor_index, &selection, sizeof selection, &platform, sizeof platform),
            "selection");
    require(awb_algo_create(setup_.sensor_index), "creation");
}

void Camera::init_from_nvram(const Tuning& tuning)
{
    awb_init_input_t init = nvram_init_input(tuning);
    init.awb_mode = setup_.awb_mode;
    init.printers = {setup_.hooks.print, setup_.hooks.print_err};
    init.log_level = setup_.log_level;
    init.isp_platform = static_cast<std::uint32_t>(setup_.isp);
    awb_init_output_t start{.output = &output};
    require(awb_algo_init(setup_.sensor_index, &init, &start), "initialisation");
}

void Camera::init_from_database()
{
    const awb_init_param_t init{.awb_mode = setup_.awb_mode,
                                .log_level = setup_.log_level,
                                .isp_platform = static_cast<std::uint32_t>(setup_.isp),
                                .db_paths = database().awb_paths()};
    require(set(AWB_ALGO_CTRL_INIT, init), "opening the database");

    // Loading derives the parent-block grid from the windows, so they come first.
    set_windows(stat_config_);

    awb_param_load_result_t loaded{};
    require(exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1}, loaded), "loading");
    // The call can succeed without loading anything, so the flag is checked as well as the result.
    if (!loaded.changed)
        throw Refusal("no tuning was loaded");

    get(AWB_ALGO_CTRL_INIT_DONE, awb_init_output_t{.output = &output});
}

void Camera::reload_tuning()
{
    awb_param_load_result_t loaded{};
    require(exchange(AWB_ALGO_CTRL_SET_PARAM_MAP_KEY_ORG, awb_param_map_key_t{.refresh = 1, .reload = 1}, loaded),
            "reloading");
}

void Camera::retune(const Tuning& tuning)
{
    // Sets are numbered from 1, the one the camera started with, so the first retuning stores and
    // selects set 2. It needs a camera that has a database.
    database().put(++newest_set_, tuning);
    require(set(AWB_ALGO_CTRL_SET_PARAM_ID, awb_param_id_input_t{1, newest_set_, newest_set_}), "retuning");
}

void Camera::set_windows(const awb_stat_config_t& config)
{
    // The config is copied first because the library receives a pointer to the member, and
    // encoding reads the same member. Statistics encoded before this call keep the old windows.
    stat_config_ = config;
    require(set(AWB_ALGO_CTRL_SET_STAT_CONF, awb_stat_conf_input_t{.config = &stat_config_}), "setting the windows");
}

void Camera::show(const Scene& scene)
{
    statistics_ = encode(setup_.isp, stat_config_, scene);
}

void Camera::show_hdr(const Scene& scene, std::uint32_t hdr_ratio, std::uint32_t hdr_mode)
{
    // The ratio is in hundredths: 400 makes the second exposure 100.0 / 400 = 0.25 of the first.
    // It is also kept in `input`, from where both the frame and the posted statistics take it.
    statistics_ = encode(setup_.isp, stat_config_, scene.exposed(1), scene.exposed(100.0 / hdr_ratio), hdr_ratio);
    input.hdr_ratio = hdr_ratio;
    input.hdr_mode = hdr_mode;
}

const awb_output_t& Camera::shoot(const Scene& scene)
{
    show(scene);
    return shoot();
}

const awb_output_t& Camera::film(const Scene& scene, int frames)
{
    show(scene);
    return film(frames);
}

const awb_output_t& Camera::shoot()
{
    input.speed_mode = AWB_SPEED_MODE_ONE_SHOT;
    input.stat = statistics_.bytes.data();
    input.line_size = statistics_.line_size;
    const awb_result_t result = run_frame();
    // The pointer is cleared before the result is checked, so that even a refused photograph
    // leaves none behind for the video frames, which rely on posted statistics.
    input.stat = nullptr;
    require(result, "a frame");
    return output;
}

const awb_output_t& Camera::film(int frames)
{
    input.speed_mode = AWB_SPEED_MODE_SMOOTH;
    // Each frame gets its own post, even though the scene stays the same. With `frames` at 0
    // nothing runs, and the output of the last frame is returned as it stands.
    for (int frame = 0; frame < frames; ++frame) {
        require(post_statistics(), "posting statistics");
        require(run_frame(), "a frame");
    }
    return output;
}

awb_result_t Camera::post_statistics()
{
    // The number is raised inside `input` itself, so the run_frame() that follows carries the
    // number of the statistics just posted.
    return set(AWB_ALGO_CTRL_SET_STAT_INFO, awb_stat_info_t{.magic_number = ++input.stat_magic_number,
                                                            .aao = statistics_.bytes.data(),
                                                            .line_size = statistics_.line_size,
                                                            .hdr_ratio = input.hdr_ratio,
                                                            .hdr_mode = input.hdr_mode});
}

awb_result_t Camera::run_frame()
{
    // The request number rises even when the library then refuses the frame, so no number is used
    // twice unless the caller resets it.
    ++input.magic_number;
    return awb_algo_main(setup_.sensor_index, &input, &output);
}

awb_result_t Camera::control(std::uint32_t id, void* in, std::uint32_t in_size, void* out, std::uint32_t out_size)
{
    return awb_algo_ctrl(setup_.sensor_index, id, in, in_size, out, out_size);
}

void Camera::require(awb_result_t result, const char* what)
{
    if (result == AWB_OK)
        return;
    // A result of 16 for "a frame" reads "a frame was refused with 0x10".
    std::ostringstream message;
    message << what << " was refused with 0x" << std::hex << result;
    throw Refusal(message.str());
}

} // namespace sim
