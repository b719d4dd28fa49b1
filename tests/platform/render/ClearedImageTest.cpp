#include "platform/render/ClearedImage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool AllClear(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype i = 0; i < qsizetype(image.width()) * 4; ++i)
            if (line[i] != 0)
                return false;
    }
    return true;
}

// Every picture starts transparent, also in memory that an earlier picture
// of the same size left full of pixels.
TEST(ClearedImageTest, ANewImageIsTransparentEvenInMemoryUsedBefore)
{
    for (const QSize size : {QSize(1, 1), QSize(37, 5), QSize(1280, 1024)}) {
        for (int round = 0; round < 3; ++round) {
            QImage image = NewClearedImage(size);
            ASSERT_FALSE(image.isNull()) << size.width();
            EXPECT_EQ(image.size(), size);
            EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(AllClear(image)) << size.width() << "x" << size.height() << " round " << round;
            image.fill(0xff123456);
        }
    }
    EXPECT_TRUE(NewClearedImage(QSize(0, 0)).isNull());
    EXPECT_TRUE(NewClearedImage(QSize(-3, 5)).isNull());
}

// It is an ordinary image: painted on, copied, and a copy keeps its pixels
// when the original is painted again.
TEST(ClearedImageTest, ItPaintsAndCopiesLikeAnyImage)
{
    QImage image = NewClearedImage(QSize(37, 5));
    {
        QPainter painter(&image);
        painter.fillRect(QRect(36, 4, 1, 1), QColor(255, 0, 0));
    }
    EXPECT_EQ(image.pixel(36, 4), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    const QImage copy = image;
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 255));
    }
    EXPECT_EQ(copy.pixel(36, 4), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(copy.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
}

} // namespace
