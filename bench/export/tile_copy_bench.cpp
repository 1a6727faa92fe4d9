// Filling a 64-megapixel session canvas with 256 x 256 tiles, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "export/export_session.hpp"

namespace {

using korvo::image_export::ExportSessionRegistry;

// The side must stay a multiple of the tile size: 8192 / 256 = 32, so 32 * 32 = 1024 tiles cover
// the canvas exactly.
constexpr std::uint32_t kSide = 8192;
constexpr std::uint32_t kTile = 256;
constexpr std::size_t kCanvasBytes = std::size_t{kSide} * kSide * 4;

// Builds one tile whose red and green come from the byte offset and whose alpha is uniform. At
// offset 1028, the second pixel of the second row, red is 4 and green is 4.
std::vector<std::uint8_t> tile_with_alpha(std::uint8_t alpha) {
    std::vector<std::uint8_t> tile(std::size_t{kTile} * kTile * 4);
    for (std::size_t i = 0; i < tile.size(); i += 4) {
        tile[i] = static_cast<std::uint8_t>(i);
        tile[i + 1] = static_cast<std::uint8_t>(i >> 8);
        tile[i + 2] = 90;
        tile[i + 3] = alpha;
    }
    return tile;
}

// background: "#00000000" copies tiles as they are; an opaque one checks every pixel's alpha.
void copy_tiles(benchmark::State& state, const char* background, std::uint8_t tile_alpha) {
    // Session and tile are set up before the timed loop, and each iteration sends the same 1024
    // tiles to the same session.
    ExportSessionRegistry registry;
    if (!registry.start({"bench", kSide, kSide, "png", std::nullopt, background, "/tmp/unused.png", 1024})) {
        state.SkipWithError("session did not start");
        return;
    }
    const std::vector<std::uint8_t> tile = tile_with_alpha(tile_alpha);
    for (auto _ : state) {
        for (std::uint32_t y = 0; y < kSide; y += kTile) {
            for (std::uint32_t x = 0; x < kSide; x += kTile) {
                benchmark::DoNotOptimize(registry.append_tile("bench", {x, y, kTile, kTile}, tile));
            }
        }
    }
    // Each iteration counts 1024 tiles of 262144 bytes, which equals kCanvasBytes, so the rate
    // compares directly with the memcpy runs below.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCanvasBytes));
}

void TileCopy_TransparentBackground(benchmark::State& state) { copy_tiles(state, "#00000000", 255); }
void TileCopy_OpaqueBackground_OpaqueTiles(benchmark::State& state) { copy_tiles(state, "#0f1117ff", 255); }
// Differs from the previous case only in tile alpha, so the gap between the two is the cost of
// pixels that are not opaque.
void TileCopy_OpaqueBackground_HalfAlphaTiles(benchmark::State& state) { copy_tiles(state, "#0f1117ff", 128); }

// The same 256 MiB written as one memcpy from a canvas-sized source.
void Memcpy_WholeCanvas(benchmark::State& state) {
    // Both vectors are filled on construction, so first-touch page faults fall outside the timed
    // loop.
    std::vector<std::uint8_t> source(kCanvasBytes, 7), canvas(kCanvasBytes);
    for (auto _ : state) {
        std::memcpy(canvas.data(), source.data(), kCanvasBytes);
        // A compiler barrier, meant to keep a copy whose result is never read from being optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCanvasBytes));
}

// The same rows memcpy'd from one tile-sized source, the access pattern of the tile copy.
void Memcpy_TileRows(benchmark::State& state) {
    const std::vector<std::uint8_t> tile = tile_with_alpha(255);
    std::vector<std::uint8_t> canvas(kCanvasBytes);
    // A tile row is 1024 bytes and a canvas row 32768, so tile rows are contiguous in the source
    // but spread out in the destination.
    const std::size_t row = std::size_t{kTile} * 4, stride = std::size_t{kSide} * 4;
    for (auto _ : state) {
        for (std::uint32_t y = 0; y < kSide; y += kTile) {
            for (std::uint32_t x = 0; x < kSide; x += kTile) {
                // Address of the tile's top-left pixel: for x = 256, y = 512 it is 512 * 32768 +
                // 256 * 4 = 16778240 bytes in.
                std::uint8_t* dst = canvas.data() + y * stride + std::size_t{x} * 4;
                for (std::uint32_t r = 0; r < kTile; ++r) std::memcpy(dst + r * stride, tile.data() + r * row, row);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCanvasBytes));
}

// Wall-clock time sets the iteration count and byte rate here and below, so work done on other
// threads would be counted too.
BENCHMARK(TileCopy_TransparentBackground)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TileCopy_OpaqueBackground_OpaqueTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TileCopy_OpaqueBackground_HalfAlphaTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Memcpy_WholeCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Memcpy_TileRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
