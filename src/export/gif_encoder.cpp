/*
 * Encodes an image as a single-frame GIF through giflib. The pixels are first reduced to a palette
 * and indices, then written as screen descriptor, optional transparency block, image descriptor
 * and rows. giflib sends its output through a callback to the caller's sink, and a small context
 * shared with that callback records whether the sink itself failed.
 */
#include <memory>

#include <gif_lib.h>

#include "export/color_quantizer.hpp"
#include "export/image_encoders.hpp"

namespace korvo::image_export {
namespace {

// Reached through the encoder's UserData pointer, so it must outlive the encoder.
struct SinkContext {
    ByteSink* sink;
    bool failed = false;
};

// giflib treats a count other than the requested length as a write error, so 0 stops the encode.
int write_to_sink(GifFileType* gif, const GifByteType* data, int length) {
    auto* context = static_cast<SinkContext*>(gif->UserData);
    if (!context->sink->write({data, static_cast<std::size_t>(length)})) {
        context->failed = true;
        return 0;
    }
    return length;
}

// GIF colour tables hold a power of two entries, at least two.
int table_size(std::size_t colours) {
    // Five colours need a table of 8, and a full palette of 256 fits exactly.
    int size = 2;
    while (static_cast<std::size_t>(size) < colours) size *= 2;
    return size;
}

std::string gif_error(int code) {
    // giflib returns null for codes it does not know.
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

int write_image(GifFileType* gif, RgbaView image, IndexedImage& indexed) {
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colour_map(
        GifMakeMapObject(table_size(indexed.palette.size()), nullptr), GifFreeMapObject);
    if (!colour_map) return E_GIF_ERR_NOT_ENOUGH_MEM;
    for (std::size_t i = 0; i < indexed.palette.size(); ++i) {
        colour_map->Colors[i] = {indexed.palette[i][0], indexed.palette[i][1], indexed.palette[i][2]};
    }

    // Must precede the screen descriptor, which writes the version header. Transparency needs
    // GIF89a.
    EGifSetGifVersion(gif, indexed.transparent_index.has_value());
    if (EGifPutScreenDesc(gif, width, height, 8, 0, colour_map.get()) == GIF_ERROR) return gif->Error;
    // The control block applies to the image that follows it, so it goes before the image
    // descriptor.
    if (indexed.transparent_index) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = *indexed.transparent_index;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) {
            return gif->Error;
        }
    }
    // The null map makes the image use the global colour table.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) return gif->Error;
    for (int y = 0; y < height; ++y) {
        // giflib takes a mutable row, which is why the indexed image is not const.
        GifPixelType* row = indexed.indices.data() + std::size_t(y) * image.width;
        if (EGifPutLine(gif, row, width) == GIF_ERROR) return gif->Error;
    }
    return E_GIF_SUCCEEDED;
}

}  // namespace

EncodeOutcome encode_gif(RgbaView image, ByteSink& sink) {
    IndexedImage indexed = quantize_colors(image);

    SinkContext context{&sink};
    int error = 0;
    GifFileType* gif = EGifOpen(&context, write_to_sink, &error);
    if (!gif) return std::unexpected(gif_error(error));
    const int write_error = write_image(gif, image, indexed);
    // Closing writes the trailer and frees the encoder, also after a failure.
    int close_error = 0;
    const bool closed = EGifCloseFile(gif, &close_error) == GIF_OK;
    // Checked first because a sink failure also surfaces as a giflib error, and this message names
    // the real cause.
    if (context.failed) return std::unexpected("the output could not be written");
    if (write_error != E_GIF_SUCCEEDED) return std::unexpected(gif_error(write_error));
    if (!closed) return std::unexpected(gif_error(close_error));
    return {};
}

}  // namespace korvo::image_export
