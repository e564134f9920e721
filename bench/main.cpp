// The programs' entry: it runs the benchmarks as the options say, and fails when one of them refused to give a figure,
// so that a script or CI that runs them stops there.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

/// Hands every report on to the reporter that the options chose, and notes whether a benchmark stopped with an error.
class RefusalWatch : public benchmark::BenchmarkReporter {
public:
    explicit RefusalWatch(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            refused_ = refused_ || run.error_occurred;
        shown_->ReportRuns(runs);
    }

    void Finalize() override { shown_->Finalize(); }

    bool refused() const { return refused_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    bool refused_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RefusalWatch reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.refused() ? 1 : 0;
}
