/*
 * Checks which folder a file dialog starts in, how a chosen path is remembered, and which
 * extension goes with the open filter. RememberedFolders keeps its state in named variables behind
 * a source interface, which is replaced here by an in-memory fake. Storing under a kind number
 * writes variables, and asking for the same kind reads them back or falls back to the profile's
 * locations. Kind 6, used for saving, also looks at the drawing it is given.
 */
#include "services/RememberedFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

namespace {

class FakeFolderSource : public RememberedFolderSource
{
public:
    // A lookup does not add the name to the map, so a name found there later was put there by
    // SetVariable. An unknown name reads as an empty string.
    QString Variable(const char* name) override { return variables.value(QString::fromLatin1(name)); }
    void SetVariable(const char* name, const QString& value) override { variables[QString::fromLatin1(name)] = value; }
    int OpenFilterIndex() override { return filterIndex; }
    FileSearchLocations Locations() override { return locations; }
    bool UseDefaultFileLocationSetting() override { return useDefault; }
    QString LegacyFormatExtension() override { return legacy; }

    QMap<QString, QString> variables;
    int filterIndex = 0;
    FileSearchLocations locations;
    bool useDefault = false;
    QString legacy;
};

class RememberedFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.locations.hasProfile = true;
        // Two drawing folders are given so that the tests show the first one being used.
        source.locations.drawingsPaths = {QStringLiteral("/drawings/"), QStringLiteral("/more/")};
        source.locations.supportPaths = {QStringLiteral("/support/")};
        source.locations.xrefPath = QStringLiteral("/xref/");
    }
    FakeFolderSource source;
    RememberedFolders folders{source};
};

TEST_F(RememberedFoldersTest, EmptyVariablesFallBackToTheProfileFolderOfTheKind)
{
    const std::pair<int, const char*> cases[] = {{0, "/drawings/"}, {1, "/xref/"},    {2, "/drawings/"},
                                                 {3, "/support/"},  {4, "/support/"}, {5, "/support/"}};
    for (const auto& [kind, expected] : cases) {
        // A marker value: the call must overwrite it for a kind it knows, and a folder left alone
        // can be told from one set to empty.
        QString folder = QStringLiteral("untouched");
        folders.GetFolderPath(kind, folder, nullptr);
        EXPECT_EQ(folder, QString::fromUtf8(expected)) << kind;
    }
    QString folder = QStringLiteral("untouched");
    // Kind 9 has no folder, and kind 6 gets no drawing here, so both leave the caller's string as
    // it was.
    folders.GetFolderPath(9, folder, nullptr);
    folders.GetFolderPath(6, folder, nullptr);
    EXPECT_EQ(folder, QStringLiteral("untouched"));
}

TEST_F(RememberedFoldersTest, StoringRemembersTheAbsoluteFolderWithASeparator)
{
    folders.StoreFolderPath(3, QStringLiteral("/work/lib/arrow.shp"));
    EXPECT_EQ(source.variables.value(QStringLiteral("LASTSHAPEFOLDER")), QStringLiteral("/work/lib/"));
    QString folder;
    folders.GetFolderPath(3, folder, nullptr);
    EXPECT_EQ(folder, QStringLiteral("/work/lib/"));

    // An empty path is stored as an empty value and not skipped, which clears what was remembered
    // for that kind.
    folders.StoreFolderPath(1, QString());
    EXPECT_TRUE(source.variables.contains(QStringLiteral("LASTATTACHFOLDER")));
    EXPECT_EQ(source.variables.value(QStringLiteral("LASTATTACHFOLDER")), QString());
}

TEST_F(RememberedFoldersTest, SavingRemembersTheFolderAndTheNameForTheNextUnsavedDrawing)
{
    // Saving writes two variables: the folder part goes to LASTOPENFOLDER and the full path to
    // SAVENAME.
    folders.StoreFolderPath(6, QStringLiteral("/projects/a/plan.dxf"));
    EXPECT_EQ(source.variables.value(QStringLiteral("LASTOPENFOLDER")), QStringLiteral("/projects/a/"));
    EXPECT_EQ(source.variables.value(QStringLiteral("SAVENAME")), QStringLiteral("/projects/a/plan.dxf"));

    const DrawingForFolder unsaved{true, QString()};
    QString folder;
    folders.GetFolderPath(6, folder, &unsaved);
    EXPECT_EQ(folder, QStringLiteral("/projects/a/"));

    // The default-location setting outranks the remembered folder, so the answer moves from
    // /projects/a/ to the first drawings path.
    source.useDefault = true;
    folders.GetFolderPath(6, folder, &unsaved);
    EXPECT_EQ(folder, QStringLiteral("/drawings/"));
}

TEST_F(RememberedFoldersTest, ASavedDrawingWhoseFolderWasDeletedGetsItBack)
{
    QTemporaryDir root;
    // Only a path inside the temporary folder; nothing has created the directory yet.
    const QString gone = QDir(root.path()).filePath(QStringLiteral("gone"));
    const DrawingForFolder saved{false, gone + QStringLiteral("/plan.dxf")};
    QString folder;
    // Asking for the folder has a side effect here: the missing directory is created. The result
    // also has no trailing separator, unlike the remembered folders above.
    folders.GetFolderPath(6, folder, &saved);
    EXPECT_EQ(folder, gone);
    EXPECT_TRUE(QDir(gone).exists());
}

TEST_F(RememberedFoldersTest, OpenFilterExtensions)
{
    // Index 5 depends on the legacy extension, which is empty in this loop, so it gives .dwg like
    // the out-of-range 7 and -1. Once the extension is set below, index 5 returns it.
    const std::pair<int, const char*> cases[] = {{0, ".dwg"}, {1, ".dxf"}, {2, ".dwf"}, {3, ".dwt"},
                                                 {4, ".shp"}, {5, ".dwg"}, {7, ".dwg"}, {-1, ".dwg"}};
    for (const auto& [index, expected] : cases) {
        source.filterIndex = index;
        EXPECT_EQ(folders.GetOpenFilterExtension(), QString::fromUtf8(expected)) << index;
    }
    source.filterIndex = 5;
    source.legacy = QStringLiteral(".vkr");
    EXPECT_EQ(folders.GetOpenFilterExtension(), QStringLiteral(".vkr"));
}

} // namespace
