/*
 * Runs two cameras on their own scenes and then matches them through the library's sync step.
 * show() gives a camera its scene and publishes the encoded statistics in shared_in, shoot() and
 * film() run both cameras, and sync() passes the shared records to each camera in turn. The
 * cameras meet only in shared_in, shared_out and standby, so both must have a scene and a finished
 * frame before a sync.
 */
#include "simulator/camera_pair.h"

#include <memory>

namespace sim {

CameraPair::CameraPair(const Tuning& first, const Tuning& second, const Setup& setup)
    : isp_(setup.isp), stat_configs_{first.stat_config, second.stat_config}
{
    start(0, first, setup);
    start(1, second, setup);
}

CameraPair::~CameraPair()
{
    for (std::optional<Camera>& camera : cameras_)
        camera->control(AWB_ALGO_CTRL_SYNC_DESTROY);
}

void CameraPair::start(std::uint32_t camera, const Tuning& tuning, const Setup& common)
{
    // The sync state must be there to take the windows and the first gains.
    Setup setup = common;
    setup.sensor_index = camera;
    // The sync state is created before the caller's own hook runs, so that hook may already use
    // it.
    setup.before_init = [&common](Camera& created) {
        created.control(AWB_ALGO_CTRL_SYNC_CREATE);
        if (common.before_init)
            common.before_init(created);
    };
    Camera& started = cameras_[camera].emplace(tuning, setup);

    // With a database already open, initialisation does not look for the device's.
    started.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_DB_PATH, started.database().sync_paths());
    const auto data = std::make_unique<awb_sync_init_data_t>();
    started.set(AWB_ALGO_CTRL_SYNC_INIT, awb_sync_init_in_t{.data = data.get()});
    started.set(AWB_ALGO_CTRL_SYNC_AWB_FEATURE_SET_PARAM_MAP_KEY_ORG, awb_sync_param_key_t{});
    standby[camera] = {.zoom_ratio = 100, .sync_3a_on = 1, .standby_mode = 1};
}

void CameraPair::show(std::uint32_t camera, const Scene& scene)
{
    (*this)[camera].show(scene);
    statistics_[camera] = encode_for_sync(isp_, stat_configs_[camera], scene);
    // Encoding replaces the vector and may move its storage, so the pointer is taken afresh each
    // time.
    shared_in.cams[camera].aao = statistics_[camera].data();
}

void CameraPair::shoot(const Scene& first, const Scene& second)
{
    show(0, first);
    show(1, second);
    shoot();
}

void CameraPair::shoot()
{
    for (std::optional<Camera>& camera : cameras_)
        camera->shoot();
    sync();
}

void CameraPair::film(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        for (std::optional<Camera>& camera : cameras_)
            camera->film();
        sync();
    }
}

void CameraPair::sync()
{
    sync(master_);
    // With indices 0 and 1, the difference gives the other camera: master 1 leaves slave 0.
    sync(1 - master_);
}

void CameraPair::sync(std::uint32_t camera)
{
    (*this)[camera].set(AWB_ALGO_CTRL_SYNC_MAIN, prepare_sync(camera));
}

awb_sync_main_in_t CameraPair::prepare_sync(std::uint32_t camera)
{
    // A reference, because the returned input points to this very record. An index above 1 throws
    // std::out_of_range.
    awb_standby_info_t& record = standby.at(camera);
    shared_in.master_cam = shared_in.display_cam = record.now_master = record.preview_cam = master_;
    return {&shared_in, &shared_out, &record, hdr_info ? &*hdr_info : nullptr};
}

} // namespace sim
