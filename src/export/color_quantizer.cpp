/*
 * Turns an RGBA picture into one palette index per pixel, with at most 256 palette entries. The
 * first attempt keeps each opaque colour exactly; if the colours do not fit, the pixels are
 * counted in coarse bins, the bins are cut into boxes, and each box is averaged into one palette
 * colour. Both ways treat alpha below kOpaqueAlphaThreshold as transparent and put the transparent
 * entry last. One index buffer is allocated up front and handed from the first attempt to the
 * second.
 */
#include "export/color_quantizer.hpp"

#include <algorithm>
#include <numeric>

#include "export/parallel_rows.hpp"

namespace korvo::image_export {
namespace {

constexpr std::size_t kMaxPaletteSize = 256;
// Colour keys use only the low 24 bits, so this value can mark a free slot or the lack of a
// previous colour without clashing.
constexpr std::uint32_t kNoColour = 0xFFFFFFFF;

std::uint32_t rgb_key(const std::uint8_t* pixel) {
    return (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
}

// Open-addressing set of up to 256 distinct colours, each with its palette index.
class ExactColourTable {
public:
    ExactColourTable() { keys_.fill(kNoColour); }

    // The colour's index, adding it if new; nullopt once more than 256 colours were seen.
    std::optional<std::uint8_t> index_of(std::uint32_t key) {
        // Multiplicative hashing keeps the top 10 bits of the 32-bit product as a slot from 0 to
        // 1023; key 1 gives 2654435761 >> 22 = 632. Probing ends because at most 256 of the 1024
        // slots are ever filled.
        std::size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
        while (keys_[slot] != kNoColour) {
            if (keys_[slot] == key) return indices_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        // Checked only after the search, so known colours are still found in a full palette. Below
        // the limit the new index is at most 255 and fits a byte.
        if (palette_.size() == kMaxPaletteSize) return std::nullopt;
        keys_[slot] = key;
        indices_[slot] = static_cast<std::uint8_t>(palette_.size());
        palette_.push_back({static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                            static_cast<std::uint8_t>(key)});
        return indices_[slot];
    }

    std::vector<Rgb>& palette() { return palette_; }

private:
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    std::array<std::uint32_t, kSlots> keys_;
    std::array<std::uint8_t, kSlots> indices_{};
    std::vector<Rgb> palette_;
};

// Maps the image exactly when its opaque colours (plus transparency, if any) fit one palette.
// `indices` arrives sized to the image and is handed back through the result.
std::optional<IndexedImage> index_exactly(RgbaView image, std::vector<std::uint8_t>& indices) {
    ExactColourTable table;
    IndexedImage out;
    out.indices.swap(indices);
    // Returns the buffer at full size for the median cut, which overwrites whatever was written
    // here.
    const auto give_back = [&] {
        indices.swap(out.indices);
        return std::nullopt;
    };
    bool has_transparency = false;
    // A run of equal pixels skips the table lookup; the starting value matches no key, so the
    // first opaque pixel is looked up.
    std::uint32_t last_key = kNoColour;
    std::uint8_t last_index = 0;
    const std::uint8_t* pixel = image.pixels.data();
    for (std::uint8_t& index : out.indices) {
        if (pixel[3] < kOpaqueAlphaThreshold) {
            has_transparency = true;
        } else {
            const std::uint32_t key = rgb_key(pixel);
            if (key != last_key) {
                const auto found = table.index_of(key);
                if (!found) return give_back();
                last_key = key;
                last_index = *found;
            }
            index = last_index;
        }
        pixel += kBytesPerPixel;
    }
    out.palette = std::move(table.palette());
    if (has_transparency) {
        // Transparency needs an entry of its own: 255 colours leave index 255 for it, while 256
        // colours would need a 257th. Its index is known only after all colours are collected,
        // hence the second pass.
        if (out.palette.size() == kMaxPaletteSize) return give_back();
        out.transparent_index = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back({0, 0, 0});
        pixel = image.pixels.data();
        for (std::uint8_t& index : out.indices) {
            if (pixel[3] < kOpaqueAlphaThreshold) index = *out.transparent_index;
            pixel += kBytesPerPixel;
        }
    }
    // The palette is still empty here only when the image has no pixels.
    if (out.palette.empty()) out.palette.push_back({0, 0, 0});
    return out;
}

// 5 bits per channel: small enough to stay in cache while counting 67 million pixels.
constexpr int kBinBits = 5;
constexpr std::size_t kBinCount = std::size_t{1} << (3 * kBinBits);

// Keeps the top five bits of each channel, the first channel highest: (255, 128, 7) becomes 31,
// 16, 0 and so bin 31 * 1024 + 16 * 32 = 32256.
std::uint32_t bin_of(const std::uint8_t* pixel) {
    constexpr int drop = 8 - kBinBits;
    return (std::uint32_t{pixel[0]} >> drop << (2 * kBinBits)) | (std::uint32_t{pixel[1]} >> drop << kBinBits) |
           (std::uint32_t{pixel[2]} >> drop);
}

// The sums keep full 8-bit values, so a bin's average is finer than its bin number. They are
// 64-bit because 67 million pixels of 255 exceed 32 bits.
struct Bin {
    std::uint64_t count = 0;
    std::uint64_t sum[3] = {0, 0, 0};
};

std::vector<Bin> build_histogram(RgbaView image) {
    // Each band fills its own histogram and stores it in its own slot, so the bands share no
    // counters and need no lock. Slots without a band stay empty.
    std::vector<std::vector<Bin>> partial(max_row_bands());
    for_each_row_band(image.height, image.row_bytes(), [&](std::uint32_t band, std::uint32_t first, std::uint32_t end) {
        std::vector<Bin> bins(kBinCount);
        for (std::uint32_t y = first; y < end; ++y) {
            const std::uint8_t* pixel = image.row(y);
            for (std::uint32_t x = 0; x < image.width; ++x, pixel += kBytesPerPixel) {
                if (pixel[3] < kOpaqueAlphaThreshold) continue;
                Bin& bin = bins[bin_of(pixel)];
                ++bin.count;
                bin.sum[0] += pixel[0];
                bin.sum[1] += pixel[1];
                bin.sum[2] += pixel[2];
            }
        }
        partial[band] = std::move(bins);
    });
    std::vector<Bin> total(kBinCount);
    for (const auto& bins : partial) {
        if (bins.empty()) continue;
        for (std::size_t i = 0; i < kBinCount; ++i) {
            total[i].count += bins[i].count;
            for (int c = 0; c < 3; ++c) total[i].sum[c] += bins[i].sum[c];
        }
    }
    return total;
}

struct Entry {
    Bin bin;
    std::uint8_t mean[3];
};

// A half-open range of the shared entry list. Splitting reorders entries only inside that range,
// so the other boxes stay valid.
struct Box {
    std::size_t begin, end;  // range of entries
    std::uint64_t population;
    int widest_channel;
    int width;  // extent of the widest channel
};

Box measure(std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0, 0, 0};
    std::uint8_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        box.population += entries[i].bin.count;
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], entries[i].mean[c]);
            high[c] = std::max(high[c], entries[i].mean[c]);
        }
    }
    for (int c = 0; c < 3; ++c) {
        if (high[c] - low[c] > box.width) {
            box.width = high[c] - low[c];
            box.widest_channel = c;
        }
    }
    return box;
}

// Splits the box at the population median of its widest channel.
std::pair<Box, Box> split(std::vector<Entry>& entries, const Box& box) {
    const int c = box.widest_channel;
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
              entries.begin() + static_cast<std::ptrdiff_t>(box.end),
              [c](const Entry& a, const Entry& b) { return a.mean[c] < b.mean[c]; });
    std::uint64_t seen = 0;
    // Needs at least two entries. The cut stays between begin + 1 and end - 1, so neither half is
    // empty: counts 1, 1, 8 are cut before the last entry, and 5, 1, 1 after the first.
    std::size_t cut = box.begin + 1;
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        seen += entries[i].bin.count;
        cut = i + 1;
        if (seen * 2 >= box.population) break;
    }
    return {measure(entries, box.begin, cut), measure(entries, cut, box.end)};
}

std::vector<Rgb> median_cut(std::vector<Entry>& entries, std::size_t colours) {
    std::vector<Box> boxes{measure(entries, 0, entries.size())};
    while (boxes.size() < colours) {
        // Large, spread-out boxes are split first; a box of one bin cannot be split.
        auto score = [](const Box& b) { return b.end - b.begin < 2 ? 0 : b.population * std::uint64_t(b.width); };
        auto widest = std::ranges::max_element(boxes, {}, score);
        // No box can be divided further, so the palette may be smaller than requested.
        if (score(*widest) == 0) break;
        auto [left, right] = split(entries, *widest);
        *widest = left;
        // Comes after the write through `widest`, because growing the vector can invalidate that
        // iterator.
        boxes.push_back(right);
    }
    std::vector<Rgb> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) {
        std::uint64_t sum[3] = {0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += entries[i].bin.sum[c];
        }
        Rgb colour;
        // Adding half the population rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2
        // = 3. The entries must not be empty, or the divisor would be zero.
        for (int c = 0; c < 3; ++c) colour[c] = static_cast<std::uint8_t>((sum[c] + box.population / 2) / box.population);
        palette.push_back(colour);
    }
    return palette;
}

std::uint8_t nearest(const std::vector<Rgb>& palette, const std::uint8_t* colour) {
    std::uint8_t best = 0;
    // Above the largest possible squared distance, 3 * 255 * 255 = 195075; on a tie the lower
    // index wins.
    int best_distance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = int(palette[i][c]) - int(colour[c]);
            distance += d * d;
        }
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

IndexedImage index_by_median_cut(RgbaView image, std::vector<std::uint8_t> indices) {
    const std::vector<Bin> histogram = build_histogram(image);
    std::vector<Entry> entries;
    // Runs parallel to `entries`, leading from each entry back to its bin for the lookup table.
    std::vector<std::uint32_t> entry_bins;
    std::uint64_t opaque = 0;
    for (std::size_t i = 0; i < kBinCount; ++i) {
        if (histogram[i].count == 0) continue;
        Entry entry{histogram[i], {}};
        for (int c = 0; c < 3; ++c) {
            entry.mean[c] = static_cast<std::uint8_t>(histogram[i].sum[c] / histogram[i].count);
        }
        entries.push_back(entry);
        entry_bins.push_back(static_cast<std::uint32_t>(i));
        opaque += histogram[i].count;
    }
    const bool has_transparency = opaque < std::uint64_t{image.width} * image.height;

    IndexedImage out;
    if (!entries.empty()) {
        // The bins' own means are matched against the palette before the cut reorders them.
        std::vector<Entry> work = entries;
        out.palette = median_cut(work, kMaxPaletteSize - (has_transparency ? 1 : 0));
    }
    std::vector<std::uint8_t> lookup(kBinCount, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) lookup[entry_bins[i]] = nearest(out.palette, entries[i].mean);
    // Added after the lookup is built, so no opaque bin can be matched to this black entry.
    if (has_transparency) {
        out.transparent_index = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back({0, 0, 0});
    }

    out.indices = std::move(indices);
    const std::uint8_t transparent = out.transparent_index.value_or(0);
    for_each_row_band(image.height, image.row_bytes(), [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y) {
            const std::uint8_t* pixel = image.row(y);
            std::uint8_t* index = out.indices.data() + std::size_t{y} * image.width;
            for (std::uint32_t x = 0; x < image.width; ++x, pixel += kBytesPerPixel) {
                index[x] = pixel[3] < kOpaqueAlphaThreshold ? transparent : lookup[bin_of(pixel)];
            }
        }
    });
    return out;
}

}  // namespace

IndexedImage quantize_colors(RgbaView image) {
    std::vector<std::uint8_t> indices(std::size_t{image.width} * image.height);
    if (auto exact = index_exactly(image, indices)) return std::move(*exact);
    return index_by_median_cut(image, std::move(indices));
}

}  // namespace korvo::image_export
