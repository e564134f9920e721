// Every request, with records that are missing, short and whole. The sanitizers watch the bytes around them.
#include <cstddef>
#include <vector>

#include "support/console.h"
#include "system/interface/cameras.h"

namespace awb::test {
namespace {

constexpr awb_result_t kRefused = E_LIBAWB_FUNC_UNAVAILABLE;

/// Whether a record may be a byte shorter than its type.
enum Fit { kWhole, kOrShorter };

struct Request {
    uint32_t id;
    uint32_t in_size;
    uint32_t out_size = 0;
    Fit fit = kWhole;
    awb_result_t for_zeros = AWB_OK; ///< the answer to whole records full of zeros, in the automatic mode
};

/// The requests with records that the common handler checks.
constexpr Request kCommon[] = {
    {2, 16, 0, kWhole, kRefused},
    {3, 4},
    {4, 3304, 0, kOrShorter},
    {5, 4},
    {7, 0, 4},
    {8, 0, 4},
    {9, 0, 28},
    {10, 0, 24},
    {11, 4, 28, kWhole, kRefused},
    {12, 0, 224},
    {13, 0, 16},
    {14, 0, 220},
    {15, 0, 4},
    {16, 0, 21},
    {17, 256, 12},
    {18, 4, 0, kOrShorter},
    {19, 72, 0, kOrShorter},
    {21, 32, 0, kOrShorter},
    {22, 0, 112},
    {23, 16, 24},
    {24, 0, 28},
    {25, 0, 516},
    {26, 0, 24},
    {27, 0, 28},
    {28, 12, 19564},
    {31, 48, 131072},
    {32, 40, 0, kOrShorter},
    {33, 48},
    {34, 8},
    {37, 4, 0, kOrShorter},
    {38, 60, 0, kOrShorter},
    {40, 28},
    {41, 12},
    {42, 76, 0, kOrShorter},
    {44, 16, 0, kWhole, kRefused},
    {46, 6, 0, kOrShorter},
    {47, 0, 36},
    {49, 0, 20, kWhole, kRefused},
    {50, 0, 340},
    {51, 0, 20},
    {52, 0, 24},
    {53, 0, 4, kWhole, kRefused},
    {54, 72, 0, kWhole, kRefused},
    {55, 32, 0, kWhole, kRefused},
    {56, 0, 184},
    {59, 0, 4},
    {60, 0, 16},
    {61, 0, 4},
    {62, 4, 0, kOrShorter},
    {64, 4992, 0, kOrShorter},
    {65, 12, 1048},
    {66, 4},
    {68, 4, 0, kOrShorter},
    {71, 8, 12},
    {75, 0, 4},
    {76, 416, 400},
    {77, 0, 4, kWhole, kRefused},
    {79, 40, 16, kWhole, kRefused},
    {90, 0, 16, kWhole, kRefused},
    {91, 4},
    {93, 4, 0, kWhole, kRefused},
    {94, 24, 0, kWhole, kRefused},
    {1, 4},
};

/// Those of the generations and the sync, and those without a size rule.
constexpr Request kOthers[] = {
    {20, 4},     {29, 0},     {43, 40}, {45, 60, 12}, {57, 12, 12}, {58, 0, 8}, {63, 4},      {67, 0},  {78, 32},
    {80, 0},     {81, 16},    {82, 32}, {84, 28},     {85, 16},     {86, 108},  {87, 0, 320}, {88, 12}, {89, 4, 48},
    {95, 0, 16}, {96, 0, 64}, {97, 72}, {83, 0},      {48, 40, 32}, {6, 49720}, {39, 48},     {30, 0},
};

constexpr Request kDebug[] = {
    {0x10001, 16},     {0x10002, 0, 8},   {0x10003, 0, 144}, {0x10004, 0, 720},
    {0x10004, 0, 872}, {0x10006, 0, 872}, {0x10007, 20},     {0x10008, 1},
};

using Entry = decltype(&awb_algo_ctrl);

/// With zeroed records of exactly these sizes.
awb_result_t send(Entry entry, uint32_t id, uint32_t in_size, uint32_t out_size)
{
    std::vector<std::byte> in(in_size), out(out_size);
    return entry(0, id, in.data(), in_size, out.data(), out_size);
}

uint32_t shorter(uint32_t size)
{
    return size == 0 ? 0 : size - 1;
}

void send_in_every_size(Entry entry, const Request& request)
{
    const auto [id, in_size, out_size, fit, for_zeros] = request;
    entry(0, id, nullptr, in_size, nullptr, out_size);
    send(entry, id, 1, 1);
    send(entry, id, shorter(in_size), out_size);
    send(entry, id, in_size, shorter(out_size));
    send(entry, id, in_size, out_size);
}

class RecordSizes : public OnEachGeneration {
protected:
    RecordSizes() { camera.film(grey_card(sim::Light::kD50)); }

    LogCapture log;
    sim::Camera camera{{.generation = GetParam(), .log_level = 1, .hooks = kCapturingHooks}};
};
INSTANTIATE_TEST_SUITE_P(, RecordSizes, RecordSizes::values(), RecordSizes::name);

TEST_P(RecordSizes, AreCheckedByTheCommonHandler)
{
    for (const auto& [id, in_size, out_size, fit, for_zeros] : kCommon) {
        SCOPED_TRACE(id);
        EXPECT_EQ(camera.control(id, nullptr, in_size, nullptr, out_size), kRefused);
        if (in_size != 0) {
            EXPECT_EQ(send(awb_algo_ctrl, id, in_size - 1, out_size), fit == kOrShorter ? AWB_OK : kRefused);
        }
        if (out_size != 0) {
            EXPECT_EQ(send(awb_algo_ctrl, id, in_size, out_size - 1), kRefused);
        }
        send(awb_algo_ctrl, id, 1, 1);
        EXPECT_EQ(send(awb_algo_ctrl, id, in_size, out_size), for_zeros);
        camera.set(AWB_ALGO_CTRL_SET_MODE, AWB_MODE_AUTO);
    }
    // With all those zeros taken in.
    camera.film(2);
}

TEST_P(RecordSizes, NeverLeadOutsideTheHostsRecords)
{
    console_output([&] {
        for (const Request& request : kDebug)
            send_in_every_size(awb_algo_dbg_ctrl, request);
        for (const Request& request : kOthers) {
            send_in_every_size(awb_algo_ctrl, request);
            camera.post_statistics();
            camera.run_frame();
        }
    });
    EXPECT_EQ(camera.control(AWB_ALGO_CTRL_DESTROY_INST), AWB_OK);
}

TEST_P(RecordSizes, DoNotMatterForNumbersThatNothingServes)
{
    for (const uint32_t id : {0u, 35u, 36u, 69u, 70u, 92u, 98u, 99u, 0xFFFFFFFFu})
        EXPECT_EQ(send(awb_algo_ctrl, id, 4, 4), E_LIBAWB_UNSUPPORT) << id;
    EXPECT_EQ(send(awb_algo_dbg_ctrl, 0x10005, 4, 4), E_LIBAWB_INVALID_PARAM);
}

} // namespace
} // namespace awb::test
