/*
 * Puts pictures into the collection under a name and through a file path, then looks them up,
 * removes one and counts what is left. The test works on one collection from start to end, so each
 * expectation builds on the entries made before it.
 */
#include "platform/kernel/CZrImages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QImage Filled(QRgb colour)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ImageCollection, PicturesAreKeptByNameWithoutRegardToCaseAndFilesAreReadOnce)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("slide.png"));
    ASSERT_TRUE(Filled(qRgb(0, 0, 255)).save(file));

    CZrImages images;
    EXPECT_FALSE(images.Add(QString(), Filled(qRgb(1, 2, 3))));
    EXPECT_FALSE(images.Add(QStringLiteral("empty"), QImage()));
    ASSERT_TRUE(images.Add(QStringLiteral("Icon"), Filled(qRgb(255, 0, 0))));
    ASSERT_NE(images.Find(QStringLiteral("ICON")), nullptr);
    EXPECT_EQ(images.Find(QStringLiteral("icon"))->pixel(0, 0), qRgb(255, 0, 0));

    // A file is read at its first use and kept: removing the file keeps the picture.
    const QImage* slide = images.Find(file);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->pixel(1, 1), qRgb(0, 0, 255));
    QFile::remove(file);
    // The same address comes back, so the second lookup uses the stored picture and does not touch
    // the file, which is gone by now.
    EXPECT_EQ(images.Find(file), slide);
    QStringList names = images.Names(); // as given, not folded
    names.sort();
    EXPECT_EQ(names, QStringList({file, QStringLiteral("Icon")}));

    EXPECT_EQ(images.Find(QDir(folder.path()).filePath(QStringLiteral("missing.png"))), nullptr);
    EXPECT_TRUE(images.Remove(QStringLiteral("icon")));
    EXPECT_FALSE(images.Remove(QStringLiteral("icon")));
    // The slide alone is left: the two refused Add calls and the failed lookup of missing.png made
    // no entry.
    EXPECT_EQ(images.Count(), 1);
}

} // namespace
