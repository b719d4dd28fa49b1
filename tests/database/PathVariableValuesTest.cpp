/*
 * Checks two path variables against real folders in a temporary directory, since the results
 * depend on what exists on disk. One gives a single folder and the other a joined list; both give
 * an empty string when no folder qualifies.
 */
#include "database/PathVariableValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(PathVariableValues, DrawingPrefixFallsBackToTheFirstDrawingsPath)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("drawings"));
    ASSERT_TRUE(QDir(root.path()).mkpath("other"));
    const QString drawing = root.filePath("drawings/plan.dxf");
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Canonical form, because the temporary directory may itself be reached through a link; the
    // expected value also ends in a separator.
    const QString drawings = QDir(root.filePath("drawings")).canonicalPath() + QDir::separator();
    const QString other = QDir(root.filePath("other")).canonicalPath() + QDir::separator();

    EXPECT_EQ(GetDWGPREFIXValue(true, drawing, {root.filePath("other")}), drawings);
    EXPECT_EQ(GetDWGPREFIXValue(false, drawing, {root.filePath("other")}), other);
    // A named drawing whose file does not exist counts like an unnamed one, so the first drawings
    // path is used.
    EXPECT_EQ(GetDWGPREFIXValue(true, root.filePath("drawings/gone.dxf"), {root.filePath("other")}), other);
    EXPECT_EQ(GetDWGPREFIXValue(false, drawing, {}), QString());
    EXPECT_EQ(GetDWGPREFIXValue(false, drawing, {root.filePath("missing")}), QString());
}

TEST(PathVariableValues, SupportPrefixListsOnlyExistingFolders)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("support"));
    ASSERT_TRUE(QDir(root.path()).mkpath("drivers"));
    const QString support = root.filePath("support") + "/";
    const QString drivers = root.filePath("drivers") + "/";
    // The missing and empty entries leave no stray semicolons, and support folders come before
    // driver folders.
    EXPECT_EQ(GetACADPREFIXValue({support, root.filePath("missing/"), QString()}, {drivers}), support + ";" + drivers);
    EXPECT_EQ(GetACADPREFIXValue({root.filePath("missing/")}, {}), QString());
}
