// Board file storage on documents of editor-like shape, 1 MB to 200 MB.
//   storage_bench --benchmark_filter=HeaderCheck      header check only (CPU)
//   storage_bench --benchmark_filter='Save|Load'      whole calls on a real folder (fsync included)
// KORVO_BENCH_DIR picks the folder for Save/Load (default: the system temporary folder).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "storage/board_header.hpp"
#include "storage/board_storage.hpp"

namespace {

namespace fs = std::filesystem;
using namespace korvo::storage;

enum Shape { kCards = 0, kImages = 1 };

// A project document of about `bytes` bytes: either many small cards (the parser's worst case)
// or a few image items carrying data URLs (what makes real boards large).
std::string make_board(std::size_t bytes, Shape shape) {
    std::string text = "{\n  \"schemaVersion\": \"1.0.0\",\n  \"id\": \"project-1\",\n  \"title\": \"Bench\",\n"
                       "  \"createdAt\": 1718000000000,\n  \"updatedAt\": 1718000000000,\n  \"items\": [";
    text.reserve(bytes + 4096);
    const std::string picture(256 * 1024, 'A');
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += i == 0 ? "\n    {" : ",\n    {";
        text += "\n      \"id\": \"item-" + std::to_string(i) + "\",";
        text += "\n      \"x\": " + std::to_string(i % 4000) + ".5,\n      \"y\": " + std::to_string(i / 4000) + ",";
        text += "\n      \"width\": 240,\n      \"height\": 160,\n      \"rotation\": 0,\n      \"zIndex\": " +
                std::to_string(i) + ",";
        if (shape == kImages) {
            text += "\n      \"type\": \"image\",\n      \"src\": \"data:image/webp;base64," + picture + "\"";
        } else {
            text += "\n      \"type\": \"sticky\",\n      \"color\": \"#b289ef\",\n      \"locked\": false,"
                    "\n      \"content\": \"<p>Note " + std::to_string(i) + " \\u2014 caf\xC3\xA9</p>\"";
        }
        text += "\n    }";
    }
    text += "\n  ],\n  \"connections\": []\n}";
    return text;
}

// Documents are built once per size and shape, with spare capacity so the check reads them in place.
const std::string& board(std::size_t bytes, Shape shape) {
    static std::map<std::pair<std::size_t, int>, std::string> cache;
    auto& text = cache[{bytes, shape}];
    if (text.empty()) text = make_board(bytes, shape);
    return text;
}

constexpr std::size_t MB = 1000 * 1000;

void HeaderCheck(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, Shape(state.range(1)));
    for (auto _ : state) {
        auto result = check_board_header(text);
        if (!result) state.SkipWithError(result.error().display().c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(HeaderCheck)->ArgsProduct({{1, 20, 200}, {kCards, kImages}})->Unit(benchmark::kMillisecond);

// Valid JSON that simdjson refuses (an integer beyond 64 bits) takes the exact, slower walker.
void HeaderCheckExactPath(benchmark::State& state) {
    std::string text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    text.insert(text.size() - 1, ", \"big\": 123456789012345678901234567890");
    for (auto _ : state) {
        auto result = check_board_header(text);
        if (!result) state.SkipWithError(result.error().display().c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(HeaderCheckExactPath)->Arg(20)->Unit(benchmark::kMillisecond);

fs::path bench_folder() {
    const char* chosen = std::getenv("KORVO_BENCH_DIR");
    fs::path folder = (chosen ? fs::path(chosen) : fs::temp_directory_path()) /
                      ("korvo-storage-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A save of a board that already has a file and five backups: check, rotation (copy), write,
// file and folder sync, rename.
void Save(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path file = bench_folder() / "korvo_board_v1.json";
    for (int i = 0; i < 6; ++i) (void)save_board(file, text);
    for (auto _ : state) {
        auto result = save_board(file, text);
        if (!result) state.SkipWithError(result.error().display().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(file.parent_path());
}
BENCHMARK(Save)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void Load(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path file = bench_folder() / "korvo_board_v1.json";
    (void)save_board(file, text);
    for (auto _ : state) {
        auto result = load_board(file);
        if (!result || !*result) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(file.parent_path());
}
BENCHMARK(Load)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
