// Entry point of the native benchmarks: the same allocation set-up as the app, then Google Benchmark.
#include <benchmark/benchmark.h>

#include "common/huge_pages.hpp"

int main(int argc, char** argv) {
    korvo::restart_with_huge_page_allocations(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
