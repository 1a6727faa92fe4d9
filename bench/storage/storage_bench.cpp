// Board file storage on documents of editor-like shape, 1 MB to 200 MB.
//   storage_bench --benchmark_filter=HeaderCheck      header check only (CPU)
//   storage_bench --benchmark_filter='Save|Load'      whole calls on a real folder (fsync included)
//   storage_bench --benchmark_filter='/100'           the 100 MB figures, each beside its floor:
//     SaveFloor (write + fsync + rename) for SaveFirst / SaveOnto, LoadFloor (read + simdjson DOM
//     parse) for Load, HeaderCheck in GB/s.
//   storage_bench --benchmark_filter='Save(Floor|Onto)/100$' --benchmark_repetitions=5
//     the save against its floor, as medians of five runs.
// KORVO_BENCH_DIR picks the folder for Save/Load (default: the system temporary folder).
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <simdjson.h>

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
BENCHMARK(HeaderCheck)->ArgsProduct({{1, 20, 100, 200}, {kCards, kImages}})->Unit(benchmark::kMillisecond);

// The text as a save through the old JSON envelope gets it: a string decoded from the request,
// whose capacity equals its size, so the check has to copy it once to get the parser's padding.
// (The raw request body is read with room to spare, like the documents here.)
std::string tight_copy(const std::string& text) {
    std::string tight(text);
    tight.shrink_to_fit();
    return tight;
}

void HeaderCheckCopied(benchmark::State& state) {
    const std::string text = tight_copy(board(static_cast<std::size_t>(state.range(0)) * MB, Shape(state.range(1))));
    if (text.capacity() - text.size() >= kHeaderCheckPadding) state.SkipWithError("text has spare capacity");
    for (auto _ : state) {
        auto result = check_board_header(text);
        if (!result) state.SkipWithError(result.error().display().c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(HeaderCheckCopied)->ArgsProduct({{100}, {kCards, kImages}})->Unit(benchmark::kMillisecond);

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
BENCHMARK(Load)->Arg(1)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Removes every file in `folder` (outside the timed region).
void empty_folder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
}

// Saves made before SaveOnto's timing starts; the floor makes as many, so that both are timed
// from the same state: a board file to replace and a warm page cache.
constexpr int kWarmSaves = 6;

// The floor for a save: the same bytes written to a new file in the same folder, one fsync, and a
// rename over the board file. No header check, no backups, no folder sync. The rename deletes the
// version it replaces, as a save deletes its oldest backup.
bool write_sync_rename(const std::string& text, const fs::path& temporary, const fs::path& target) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::string_view rest = text;
    while (fd >= 0 && !rest.empty()) {
        ssize_t wrote = ::write(fd, rest.data(), rest.size());
        if (wrote <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    bool ok = fd >= 0 && rest.empty() && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temporary.c_str(), target.c_str()) == 0;
}

void SaveFloor(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path folder = bench_folder();
    fs::path target = folder / "korvo_board_v1.json";
    fs::path temporary = folder / "korvo_board_v1.json.tmp";
    for (int i = 0; i < kWarmSaves; ++i) (void)write_sync_rename(text, temporary, target);
    for (auto _ : state) {
        if (!write_sync_rename(text, temporary, target)) state.SkipWithError("floor write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(folder);
}
BENCHMARK(SaveFloor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The very first save: an empty folder, so there is nothing to copy to backup 1.
void SaveFirst(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path folder = bench_folder();
    fs::path file = folder / "korvo_board_v1.json";
    for (auto _ : state) {
        state.PauseTiming();
        empty_folder(folder);
        state.ResumeTiming();
        auto result = save_board(file, text);
        if (!result) state.SkipWithError(result.error().display().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(folder);
}
BENCHMARK(SaveFirst)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every later save: a board file and five backups exist, so the rotation drops the oldest backup,
// renames the rest and gives the board file its second name, backup 1.
void SaveOnto(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path file = bench_folder() / "korvo_board_v1.json";
    for (int i = 0; i < kWarmSaves; ++i) (void)save_board(file, text);
    for (auto _ : state) {
        auto result = save_board(file, text);
        if (!result) state.SkipWithError(result.error().display().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(file.parent_path());
}
BENCHMARK(SaveOnto)->Arg(1)->Arg(10)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor for a load: the file read into a padded buffer and validated by a simdjson DOM parse.
// Second argument 0: one parser, warmed before timing, kept across loads; 1: a fresh parser per
// load, whose buffers are first touched by every parse (what the load does for boards too large
// for its retained parsers).
void LoadFloor(benchmark::State& state) {
    const std::string& text = board(static_cast<std::size_t>(state.range(0)) * MB, kCards);
    fs::path file = bench_folder() / "korvo_board_v1.json";
    (void)save_board(file, text);
    simdjson::dom::parser kept;
    if (state.range(1) == 0) {
        simdjson::padded_string warm(text);
        if (kept.parse(warm).error()) state.SkipWithError("parse failed");
    }
    for (auto _ : state) {
        simdjson::padded_string loaded;
        if (simdjson::padded_string::load(file.string()).get(loaded)) state.SkipWithError("read failed");
        simdjson::dom::parser fresh;
        simdjson::dom::parser& parser = state.range(1) ? fresh : kept;
        simdjson::dom::element root;
        if (parser.parse(loaded).get(root)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    fs::remove_all(file.parent_path());
}
BENCHMARK(LoadFloor)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

