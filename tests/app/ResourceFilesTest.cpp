/*
 * Checks the built resource file and the names the program goes by: one test registers the .rcc
 * file and looks up its images through Qt's resource paths, the other compares the strings a
 * CZrResources returns.
 */
#include "platform/resources/CZrResources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QResource>

namespace {

// The program's resource file is built beside the program; the tests run from
// the build tree, whose program folder is <build>/bin.
QString resourceFile()
{
    return QStringLiteral(ORVEL_BUILD_BIN_DIR "/resource.rcc");
}

TEST(ResourceFiles, ProgramResourceFileHoldsIconAndSplash)
{
    ASSERT_TRUE(QFile::exists(resourceFile())) << resourceFile().toStdString();
    // The ":/" paths below look into registered resources, so this comes first, and a failure ends
    // the test here.
    ASSERT_TRUE(QResource::registerResource(resourceFile()));
    for (const char* icon : {":/icon/program-16.png", ":/icon/program-32.png", ":/icon/program-48.png"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(icon))) << icon;
    EXPECT_TRUE(QFile::exists(":/images/splash.png"));
    QFile splash(":/images/splash.png");
    ASSERT_TRUE(splash.open(QIODevice::ReadOnly));
    // The \x89 escape stops at P, which is no hex digit, so four bytes are compared: 0x89, then
    // PNG, as every PNG file begins.
    EXPECT_TRUE(splash.read(8).startsWith("\x89PNG"));
    QResource::unregisterResource(resourceFile());
}

TEST(ResourceFiles, NamesAreTheProgramsOwn)
{
    const CZrResources resources;
    EXPECT_EQ(resources.getProgramName(), "Orvel");
    EXPECT_FALSE(resources.getManufacturer().isEmpty());
    EXPECT_TRUE(resources.getCrashScriptUrl().isEmpty()) << "nothing is uploaded";
    EXPECT_TRUE(resources.getCrashReportEmail().isEmpty());
    // The extension is expected with its leading dot.
    EXPECT_EQ(resources.getLegacyFormatExtension(), ".vkr");
    EXPECT_FALSE(resources.getVersion().isEmpty());
}

} // namespace
