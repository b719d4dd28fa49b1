// The name of a drawing's recovery copy: beside the drawing, never an
// existing file, the first drawings folder when the drawing's folder is gone.
#include "services/CrashRecoveryName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates an empty file, which is all a check for existence needs. It returns void because the
// ASSERT macros leave the function with a plain return.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(CrashRecoveryName, IsBuiltBesideTheDrawingAndNeverNamesAnExistingFile)
{
    QTemporaryDir folder;
    const QDate day(2010, 5, 5);
    const QString at = folder.path() + QLatin1Char('/');
    struct Case
    {
        const char* drawing;
        std::vector<const char*> existing;
        const char* expected;
    } cases[] = {
        {"site.dxf", {}, "site_recover_2010-05-05.dxf"},
        {"site.dxf", {"site_recover_2010-05-05.dxf"}, "site_recover_0_2010-05-05.dxf"},
        {"site.dxf", {"site_recover_2010-05-05.dxf", "site_recover_0_2010-05-05.dxf"}, "site_recover_1_2010-05-05.dxf"},
        {"plan.rev.dxf", {}, "plan.rev_recover_2010-05-05.rev.dxf"},
    };
    for (const Case& c : cases) {
        // Qt appends a random part to the name, so each case gets its own folder and files made
        // for one case cannot occupy names in the next.
        QTemporaryDir run(folder.filePath(QStringLiteral("run")));
        const QString runAt = run.path() + QLatin1Char('/');
        for (const char* name : c.existing)
            Touch(runAt + QLatin1String(name));
        // The plain name is tried first, then numbers counting up from 0: with the plain name and
        // number 0 both taken, number 1 is expected.
        EXPECT_EQ(CrashRecoveryFileName(runAt + QLatin1String(c.drawing), {at}, day), runAt + QLatin1String(c.expected))
            << c.drawing;
    }
}

// The drawings folder is never created on disk, so the name is built from the list alone. With an
// empty list the result is an empty string.
TEST(CrashRecoveryName, AVanishedFolderUsesTheFirstDrawingsFolderOrNone)
{
    QTemporaryDir folder;
    const QString drawings = folder.path() + QStringLiteral("/drawings/");
    const QString gone = folder.path() + QStringLiteral("/gone/site.dxf");
    EXPECT_EQ(CrashRecoveryFileName(gone, {drawings, QStringLiteral("/other/")}, QDate(2010, 5, 5)),
              drawings + QStringLiteral("site_recover_2010-05-05.dxf"));
    EXPECT_EQ(CrashRecoveryFileName(gone, {}, QDate(2010, 5, 5)), QString());
}

} // namespace
