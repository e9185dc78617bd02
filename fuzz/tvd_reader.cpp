// The .tvd reader on any bytes: it either refuses them or gives content that the writer saves
// and the reader takes back unchanged, and that saves to the same bytes every time, in memory
// or handed to a device piece by piece.
#include "fuzzmodel.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ReadTvdTitle(bytes.left(TvdTitleBytes));
    TvdResult first = ReadTvd(bytes, 20);
    auto* content = std::get_if<TvdContent>(&first);
    if (!content)
        return 0;
    const Model model = fuzzing::modelFrom(std::move(*content));
    QString pictureError;
    const QByteArray written = WriteTvd(model, &pictureError);
    if (WriteTvd(model) != written)
        fuzzing::fail("writing the same content twice gave different bytes");
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly);
    if (!WriteTvd(model, streamed).complete || streamed.data() != written)
        fuzzing::fail("writing into a device gave other bytes than writing into memory");
    TvdResult again = ReadTvd(written, 20);
    auto* back = std::get_if<TvdContent>(&again);
    if (!back)
        fuzzing::fail("the reader refused what the writer wrote");
    // Content read back compares as the bytes it saves to: the writer puts every field the
    // reader takes into the file.
    const Model reread = fuzzing::modelFrom(std::move(*back));
    if (WriteTvd(reread) != written)
        fuzzing::fail("content changed on a write and read");
    return 0;
}
