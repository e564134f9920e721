/* Loads the library as a camera process does, and runs a preset on the least tuning that it accepts. */
#include "host_library.h"

/* try_unbound_slots probes slots 0 and 1, so the camera itself runs in slot 3. WIDTH and HEIGHT
   size both the windows given to init and the frame built in run_frame, and the two must agree. */
enum { SENSOR = 3, WIDTH = 128, HEIGHT = 96 };

/* Red and blue lie far from the D65 gains in start, 700 against 1000 and 1300 against 650, so the
   checks in main can tell the preset from D65. */
static const awb_gain_t kPreset = {700, 512, 1300};

static host_functions awb;

static void load_library(void)
{
    /* Names that host_functions has no pointer for. They are looked up but not called, so this
       proves the exports and nothing of their behaviour. */
    static const char* const kOthers[] = {"awb_algo_dbg_ctrl",
                                          "awb_algo_get_stat_ext",
                                          "awb_dump_create",
                                          "save_awb_core_info",
                                          "awb_cali_create",
                                          "awb_cali_destroy",
                                          "awb_cali_ctrl",
                                          "awb_algo_api_test_create",
                                          "awb_algo_api_test_destroy",
                                          "awb_algo_api_test_ctrl",
                                          "awb_algo_api_test_GetModuleVersionString",
                                          "awb_algo_api_test_GetModuleVersion"};
    void* library = host_load(LIBRARY_PATH, 0, &awb);
    for (size_t i = 0; i < sizeof kOthers / sizeof *kOthers; ++i)
        CHECK(dlsym(library, kOthers[i]) != NULL);
    CHECK(strstr(awb.version(), "$Rev: 12257 $") != NULL);
}

/* Only a fresh process has slots that no generation was ever bound to. */
static void try_unbound_slots(void)
{
    /* The number serves as input to the ctrl call and then as the place where select writes its
       answer: select is expected to fail and still leave AWB_PLATFORM_GEN1 here. */
    uint32_t platform = 800;
    CHECK(awb.destroy(0) == E_LIBAWB_FUNC_UNAVAILABLE);
    CHECK(awb.destroy(1) == E_LIBAWB_INVALID_INSTANCE);
    CHECK(awb.ctrl(0, AWB_ALGO_CTRL_CREATE_INST, &platform, sizeof platform, NULL, 0) == E_LIBAWB_FUNC_UNAVAILABLE);
    CHECK(awb.select(0, NULL, 0, &platform, sizeof platform) == E_LIBAWB_FUNC_UNAVAILABLE);
    CHECK(platform == AWB_PLATFORM_GEN1);
}

static void start(awb_output_t* output)
{
    /* Fields not named here are zero. A cosine of 256 against a rotation_unit of 256 is one, and
       the sine stays zero, so the coordinates are not rotated. */
    static awb_init_input_t init = {
        .nvram = {.d65gain = {{1000, 512, 650}},
                  .calibrate = {.slope_denominator = 128},
                  .convergency = {.speed = 100},
                  .chip = {.gain_unit = AWB_GAIN_UNIT, .gain_max = 8191, .rotation_unit = 256}},
        .stat_config = {.win_num_x = WIDTH, .win_num_y = HEIGHT, .rotation = {.cos = 256}},
        .awb_mode = AWB_MODE_PRESET_FIRST,
        .isp_platform = HW_ADAPT_PLF_V4_6_PACKED,
    };
    /* C does not take the value of a const object as a constant expression, so the preset cannot
       stand in the static initializer above and is copied in at run time. */
    init.nvram.pwb.preset_gain[0] = kPreset;
    for (int i = 0; i < AWB_SPAT_GAIN_NUM; ++i)
        init.nvram.spatgain.gain[i] = init.nvram.d65gain.gain;
    for (int i = 0; i < AWB_LV_CURVE_POINTS; ++i)
        init.nvram.noisereduce.reliable_percent[i] = 10;

    /* init gets the caller's own output through this pointer, the same one that run_frame later
       passes to main. */
    awb_init_output_t first_gains = {.output = output};
    CHECK(awb.create(SENSOR) == AWB_OK);
    CHECK(awb.init(SENSOR, &init, &first_gains) == AWB_OK);
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_ALLOCATE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
}

/* No block of this frame lies in a light's area. */
static void run_frame(awb_output_t* output)
{
    /* At 128 * 96 blocks of 8 bytes this takes 98304 bytes, which static storage keeps off the
       stack. */
    static uint16_t blocks[WIDTH * HEIGHT][4];
    static const uint16_t kBlock[4] = {40 << 4, 100 << 4, 60 << 4, 0x0F00};
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        memcpy(blocks[i], kBlock, sizeof kBlock);

    /* A line is 128 blocks of 8 bytes, so line_size is 1024 bytes, with no padding between lines. */
    awb_stat_info_t statistics = {.aao = blocks, .line_size = WIDTH * sizeof kBlock, .hdr_ratio = 100};
    const awb_main_input_t input = {.frame_rate = 30000, .light_value = 80};
    /* The main input below names no statistics, so they have to be handed over by this call first. */
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_SET_STAT_INFO, &statistics, sizeof statistics, NULL, 0) == AWB_OK);
    CHECK(awb.main(SENSOR, &input, output) == AWB_OK);
}

static int is_near(uint32_t gain, uint32_t expected)
{
    /* The casts come before the subtraction because unsigned operands would wrap below zero. A
       gain of 698 against 700 gives -2 and passes, 703 gives 3 and does not. */
    return abs((int)gain - (int)expected) <= 2;
}

int main(void)
{
    static awb_output_t output;
    /* Loading fills the function pointers that every later step calls, and the unbound slots must
       be tried before start creates an instance. */
    load_library();
    try_unbound_slots();
    start(&output);
    run_frame(&output);
    CHECK(is_near(output.pv_awb_gain.r, kPreset.r));
    CHECK(is_near(output.pv_awb_gain.g, kPreset.g));
    CHECK(is_near(output.pv_awb_gain.b, kPreset.b));
    CHECK(awb.ctrl(SENSOR, AWB_ALGO_CTRL_FREE_WORKING_BUF, NULL, 0, NULL, 0) == AWB_OK);
    CHECK(awb.destroy(SENSOR) == AWB_OK);
    return EXIT_SUCCESS;
}
