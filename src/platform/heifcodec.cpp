#include "platform/heifcodec.h"

#include <libheif/heif.h>

#include <memory>

namespace platform {

namespace {

DecodedImage failed(ImageFailure failure, QSize size = QSize())
{
    return {QImage(), imageFailureMessage(failure, size), failure};
}

// Malformed input and a file libheif cannot read alike come back as errors; only a kind of file
// it does not know at all is a format we do not read, the rest is a damaged picture.
ImageFailure failureOf(const heif_error& error)
{
    return error.code == heif_error_Unsupported_filetype ? ImageFailure::UnknownFormat
                                                         : ImageFailure::Damaged;
}

void initialiseOnce()
{
    // Counted by libheif; never undone, as pictures are read until the program ends.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

} // namespace

bool looksLikeHeif(const QByteArray& bytes)
{
    if (bytes.size() < 12)
        return false;
    const heif_filetype_result type =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
    return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

DecodedImage decodeHeif(const QByteArray& bytes, int maxSide)
{
    initialiseOnce();
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    if (!context)
        return failed(ImageFailure::Damaged);
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                                  size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok)
        return failed(failureOf(error));
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok)
        return failed(failureOf(error));
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, heif_image_handle_release);

    // The handle gives the size with rotation applied; either way round it is the same count.
    const QSize own(heif_image_handle_get_width(handle.get()),
                    heif_image_handle_get_height(handle.get()));
    if (own.isEmpty())
        return failed(ImageFailure::Damaged);
    if (qint64(own.width()) * own.height() * 4 > qint64(ImageAllocationLimitMB) * 1024 * 1024)
        return failed(ImageFailure::TooLarge, own);

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    // The default, stated: a phone records how it was held as a rotation for the reader to apply.
    options->ignore_transformations = 0;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              options.get());
    if (error.code != heif_error_Ok)
        return failed(failureOf(error));
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage,
                                                                           heif_image_release);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || w <= 0 || h <= 0)
        return failed(ImageFailure::Damaged);
    // A view of libheif's buffer; the conversion (or scaling) below makes the copy we keep.
    const QImage view(pixels, w, h, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QSize target = fittedWithin(view.size(), maxSide);
    DecodedImage result;
    result.image = target == view.size()
                       ? view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                       : view.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.image.isNull())
        return failed(ImageFailure::TooLarge, own);
    return result;
}

} // namespace platform
