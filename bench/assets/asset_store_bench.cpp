// store_asset on a 25 MiB payload against its unavoidable floor: hashing the bytes and writing
// them with one fsync. Each iteration writes into an emptied folder on the same disk, so neither
// side is answered from "already stored".
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "assets/asset_store.hpp"
#include "common/sha256.hpp"

namespace {

namespace fs = std::filesystem;

// A PNG header for a 1x1 image followed by random filler up to exactly 25 MiB; the store reads only
// the header, so the filler costs what real pixel data would: hashing and writing.
const std::vector<std::uint8_t>& payload() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                         0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                         0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89};
        std::mt19937_64 random(42);
        while (png.size() < korvo::assets::kMaxAssetBytes) png.push_back(static_cast<std::uint8_t>(random()));
        return png;
    }();
    return bytes;
}

// Benchmarks write beside the build, on the same disk as real application data would be.
fs::path scratch_folder(const char* name) {
    const char* base = std::getenv("KORVO_BENCH_DIR");
    fs::path folder = fs::path(base ? base : fs::current_path().string()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_StoreAsset25MiB(benchmark::State& state) {
    const auto& bytes = payload();
    const fs::path folder = scratch_folder("bench-store-asset");
    for (auto _ : state) {
        auto stored = korvo::assets::store_asset(folder, bytes);
        if (!stored) {
            state.SkipWithError(stored.error().display().c_str());
            break;
        }
        state.PauseTiming();
        fs::remove(stored->file_path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    fs::remove_all(folder);
}

void BM_HashAndSyncedWrite25MiB(benchmark::State& state) {
    const auto& bytes = payload();
    const fs::path folder = scratch_folder("bench-hash-write");
    const fs::path target = folder / "plain.bin";
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvo::compute_sha256(bytes));
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("plain write failed");
            break;
        }
        ::close(fd);
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_StoreAsset25MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_HashAndSyncedWrite25MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
