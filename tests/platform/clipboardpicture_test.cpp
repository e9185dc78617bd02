// A picture pasted as encoded bytes goes through the same decoder as a picture file: a small
// one arrives whole, a picture bomb is refused.
#include "platform/clipboard.h"
#include "platform/imagecodec.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

void putOnClipboard(const char* type, const QByteArray& bytes)
{
    auto* data = new QMimeData; // the clipboard takes it over
    data->setData(QLatin1String(type), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

} // namespace

TEST(ClipboardPicture, EncodedBytesAreDecodedWithinTheBudget)
{
    QImage small(7, 5, QImage::Format_RGB32);
    small.fill(Qt::red);
    putOnClipboard("image/png", png(small));
    const QImage pasted = platform::clipboardImage();
    EXPECT_EQ(pasted.size(), QSize(7, 5));
    EXPECT_EQ(pasted.pixel(3, 2), qRgb(255, 0, 0));

    QFile bomb(QStringLiteral(TAVELIN_SOURCE_DIR "/tests/model/reliability/png30000.png"));
    ASSERT_TRUE(bomb.open(QIODevice::ReadOnly));
    putOnClipboard("image/png", bomb.readAll());
    EXPECT_TRUE(platform::clipboardImage().isNull());

    putOnClipboard("image/jpeg", QByteArray("not a picture at all"));
    EXPECT_TRUE(platform::clipboardImage().isNull());
    QGuiApplication::clipboard()->clear();
}
