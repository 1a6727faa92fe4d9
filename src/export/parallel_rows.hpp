#pragma once

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace korvo::image_export {

// Splits rows [0, row_count) into one contiguous band per hardware thread and runs
// `work(band_index, first_row, end_row)` on each band, returning once all have finished.
// Small images stay on the calling thread, where starting threads would cost more than it saves.
template <typename Work>
void for_each_row_band(std::uint32_t row_count, std::size_t row_bytes, Work&& work) {
    constexpr std::size_t kMinBytesPerBand = std::size_t{4} << 20;
    const std::size_t total = std::size_t{row_count} * row_bytes;
    const std::size_t by_size = std::max<std::size_t>(1, total / kMinBytesPerBand);
    const std::size_t by_cores = std::max(1u, std::thread::hardware_concurrency());
    const auto bands = static_cast<std::uint32_t>(std::min({by_size, by_cores, std::size_t{row_count}}));
    if (bands <= 1) {
        work(0u, 0u, row_count);
        return;
    }
    std::vector<std::jthread> threads;
    threads.reserve(bands - 1);
    const auto band_rows = [&](std::uint32_t band) {
        return static_cast<std::uint32_t>(std::uint64_t{row_count} * band / bands);
    };
    for (std::uint32_t band = 1; band < bands; ++band) {
        try {
            threads.emplace_back([&, band] { work(band, band_rows(band), band_rows(band + 1)); });
        } catch (const std::system_error&) {
            // No thread to spare: this band runs here instead.
            work(band, band_rows(band), band_rows(band + 1));
        }
    }
    work(0u, 0u, band_rows(1));
}

// How many bands for_each_row_band may use, for callers that keep per-band state.
inline std::uint32_t max_row_bands() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace korvo::image_export
