// Each encoder on one 8192 x 8192 rendered board, next to the same library driven at its fastest
// documented setting on the same pixels. Output goes to memory, so only encoding is timed.
#include <benchmark/benchmark.h>

#include <memory>

#include <gif_lib.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include "export/byte_sink.hpp"
#include "export/image_encoders.hpp"
#include "synthetic_board.hpp"

namespace {

using korvo::image_export::ByteSink;

constexpr std::uint32_t kSide = 8192;
constexpr int kJpegQuality = 90;

const korvo::image_export::RgbaImage& board() {
    static const auto image = korvo::bench::synthetic_board(kSide, kSide);
    return image;
}

class CountingSink final : public ByteSink {
public:
    bool write(std::span<const std::uint8_t> bytes) override {
        count += bytes.size();
        return true;
    }
    std::size_t count = 0;
};

// Runs `encode` once per iteration on a fresh copy of the board (the export encoders consume
// their canvas, as a finished session does) and reports the output size in MB.
template <typename Encode>
void run(benchmark::State& state, Encode encode) {
    std::size_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        korvo::image_export::RgbaImage image = board();
        state.ResumeTiming();
        CountingSink sink;
        if (!encode(image, sink)) state.SkipWithError("encode failed");
        size = sink.count;
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void Png_Korvo(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) { return korvo::image_export::encode_png(image.view(), sink).has_value(); });
}

// zlib level 1 (Z_BEST_SPEED) with filtering off: the library's fastest setting that still compresses.
void Png_LibraryFastest(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) {
        std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
        spng_set_png_stream(
            ctx.get(),
            [](spng_ctx*, void* user, void* data, std::size_t length) {
                static_cast<ByteSink*>(user)->write({static_cast<const std::uint8_t*>(data), length});
                return 0;
            },
            &sink);
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        spng_ihdr header{image.width, image.height, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
        spng_set_ihdr(ctx.get(), &header);
        return spng_encode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                                 SPNG_ENCODE_FINALIZE) == 0;
    });
}

void Jpeg_Korvo(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) {
        return korvo::image_export::encode_jpeg(image, {0x0f, 0x11, 0x17, 255}, kJpegQuality, sink).has_value();
    });
}

// The RGBA buffer handed straight to the library (no flattening) with the fast DCT and 4:2:0.
void Jpeg_LibraryFastest(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) {
        std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitCompress(), tjDestroy);
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        const int status = tjCompress2(handle.get(), image.pixels.data(), static_cast<int>(image.width), 0,
                                       static_cast<int>(image.height), TJPF_RGBA, &jpeg, &size, TJSAMP_420,
                                       kJpegQuality, TJFLAG_FASTDCT);
        sink.write({jpeg, size});
        tjFree(jpeg);
        return status == 0;
    });
}

void WebP_Korvo(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) { return korvo::image_export::encode_webp(image, sink).has_value(); });
}

// Lossless preset 0 ("fastest") with the library's own RGBA import and default options.
void WebP_LibraryFastest(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) {
        WebPConfig config;
        WebPConfigInit(&config);
        WebPConfigLosslessPreset(&config, 0);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        WebPPictureImportRGBA(&picture, image.pixels.data(), static_cast<int>(image.view().row_bytes()));
        picture.writer = [](const std::uint8_t* data, std::size_t size, const WebPPicture* p) {
            return static_cast<ByteSink*>(p->custom_ptr)->write({data, size}) ? 1 : 0;
        };
        picture.custom_ptr = &sink;
        const bool ok = WebPEncode(&config, &picture);
        WebPPictureFree(&picture);
        return ok;
    });
}

void Gif_Korvo(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) { return korvo::image_export::encode_gif(image.view(), sink).has_value(); });
}

// giflib has no speed settings; its own quantiser (GifQuantizeBuffer) and encoder on the same pixels.
void Gif_Library(benchmark::State& state) {
    run(state, [](korvo::image_export::RgbaImage& image, ByteSink& sink) {
        const std::size_t count = std::size_t{image.width} * image.height;
        std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
        for (std::size_t i = 0; i < count; ++i) {
            red[i] = image.pixels[i * 4];
            green[i] = image.pixels[i * 4 + 1];
            blue[i] = image.pixels[i * 4 + 2];
        }
        int colours = 256;
        GifColorType palette[256];
        if (GifQuantizeBuffer(image.width, image.height, &colours, red.data(), green.data(), blue.data(),
                              indices.data(), palette) == GIF_ERROR) {
            return false;
        }
        int error = 0;
        GifFileType* gif = EGifOpen(
            &sink,
            [](GifFileType* file, const GifByteType* data, int length) {
                static_cast<ByteSink*>(file->UserData)->write({data, static_cast<std::size_t>(length)});
                return length;
            },
            &error);
        ColorMapObject* map = GifMakeMapObject(256, palette);
        bool ok = EGifPutScreenDesc(gif, static_cast<int>(image.width), static_cast<int>(image.height), 8, 0, map) ==
                      GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, static_cast<int>(image.width), static_cast<int>(image.height), false,
                                   nullptr) == GIF_OK;
        for (std::uint32_t y = 0; ok && y < image.height; ++y) {
            ok = EGifPutLine(gif, indices.data() + std::size_t{y} * image.width, static_cast<int>(image.width)) ==
                 GIF_OK;
        }
        GifFreeMapObject(map);
        return EGifCloseFile(gif, &error) == GIF_OK && ok;
    });
}

// Three single encodes each, reported as the median: the first large encode in a process also
// pays for settling the allocator, which would otherwise favour whichever runs later.
void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

// Pairs side by side, so one run gives each encoder and its reference.
BENCHMARK(Png_Korvo)->Apply(configure);
BENCHMARK(Png_LibraryFastest)->Apply(configure);
BENCHMARK(Jpeg_Korvo)->Apply(configure);
BENCHMARK(Jpeg_LibraryFastest)->Apply(configure);
BENCHMARK(WebP_Korvo)->Apply(configure);
BENCHMARK(WebP_LibraryFastest)->Apply(configure);
BENCHMARK(Gif_Korvo)->Apply(configure);
BENCHMARK(Gif_Library)->Apply(configure);

}  // namespace
