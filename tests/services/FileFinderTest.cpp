/*
 * Runs FileFinder against real files in a temporary folder tree, with a fake context that supplies
 * the folders, the platform's answers and the downloads. A test creates the files it needs with
 * touch, calls FindFile with a hint and compares the returned path, an empty string being a miss.
 * The context records platform requests, downloads and messages, so a test can also see which
 * sources were consulted. The finder keeps its cache between calls, so the order of calls within a
 * test matters; the fixture gives each test a new finder, context and tree.
 */
#include "services/FileFinder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FakeFinderContext : public FileFinderContext
{
public:
    FileSearchLocations SearchLocations() override { return locations; }
    QString ProgramFolder() override { return programFolder; }
    QString WorkingFolder() override { return workingFolder; }
    QString CurrentDrawingFolder() override { return drawingFolder; }
    QString PlatformFindFile(const QString& name, OdRxObject*, int) override
    {
        // Recorded before the lookup, so a name without a prepared answer is still listed; such a
        // name gets an empty string back.
        platformRequests << name;
        return platformAnswers.value(name);
    }
    std::map<QString, QString>* DrawingFindFileData(OdRxObject* database) override
    {
        // The first use of a drawing creates its empty map. std::map never moves its elements, so
        // the pointer stays good when other drawings are added.
        return database ? &drawingData[database] : nullptr;
    }
    OdRxObject* AttachTarget() override { return nullptr; }
    int Download(const QString& url, const QString& localFile) override
    {
        downloads << url;
        QFile file(localFile);
        // Four bytes written means success and 0; a failed open or a short write gives -1.
        return file.open(QIODevice::WriteOnly) && file.write("data") == 4 ? 0 : -1;
    }
    void WriteToCommandWindow(const QString& text) override { messages << text; }
    QStringList TrueTypeFamilyNames() override { return trueType; }

    FileSearchLocations locations;
    QString programFolder, workingFolder, drawingFolder;
    QMap<QString, QString> platformAnswers;
    QStringList platformRequests, downloads, messages, trueType;
    std::map<OdRxObject*, std::map<QString, QString>> drawingData;
};

class FileFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"support", "fonts", "drawing", "working", "program", "xref"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(folder)));
        context.locations.hasProfile = true;
        context.locations.supportPaths = {path("support/")};
        context.locations.fontsPaths = {path("fonts/")};
        context.locations.xrefPath = path("xref/");
        context.programFolder = path("program");
        context.workingFolder = path("working");
        context.drawingFolder = path("drawing/");
    }

    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    QString path(const char* relative) const { return path(QString::fromUtf8(relative)); }
    void touch(const char* relative) const
    {
        // Opening for writing creates an empty file and would truncate an existing one; the
        // destructor closes it.
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    FakeFinderContext context;
    // Declared last because it refers to the context: members are built in this order and
    // destroyed in reverse, so the finder goes before the context and the folder tree.
    FileFinder finder{context};
};

TEST_F(FileFinderTest, AMissIsReportedOnceWhileTheCacheIsOnAndEveryTimeWhileOff)
{
    EXPECT_EQ(finder.FindFile(QStringLiteral("abc.shx"), true, nullptr, kFindCompiledShapeFile), QString());
    EXPECT_EQ(finder.FindFile(QStringLiteral("abc.shx"), true, nullptr, kFindCompiledShapeFile), QString());
    // Both calls asked for a report, yet only the first miss produced a line.
    EXPECT_EQ(context.messages, QStringList{QStringLiteral("\nFile not found - abc.shx\n")});

    // A first miss that was not to be reported still marks the name.
    finder.FindFile(QStringLiteral("quiet.pat"), false, nullptr, kFindPatternFile);
    finder.FindFile(QStringLiteral("quiet.pat"), true, nullptr, kFindPatternFile);
    // Still the single line for abc.shx: the silent miss used up the report for quiet.pat.
    EXPECT_EQ(context.messages.size(), 1);

    finder.SetCacheEnabled(false);
    finder.FindFile(QStringLiteral("abc.shx"), true, nullptr, kFindCompiledShapeFile);
    finder.FindFile(QStringLiteral("abc.shx"), true, nullptr, kFindCompiledShapeFile);
    // With the cache off, each of the two misses adds a line, also for a name already reported: 1
    // + 2 = 3.
    EXPECT_EQ(context.messages.size(), 3);
}

TEST_F(FileFinderTest, WhichMissesAreNeverReported)
{
    // All of these miss, since the tree holds no files, and all ask for a report. The two acad
    // patterns show that neither letter case nor a leading folder brings the message back.
    const struct
    {
        const char* name;
        int hint;
    } cases[] = {
        {"", kFindAnyFile},
        {"acadiso.PAT", kFindPatternFile},
        {"some/folder/ACAD.pat", kFindPatternFile},
        {"Startup.rx", kFindAnyFile},
        {"txt.shx", kFindCompiledShapeFile},
        {"romans", kFindFontFile},        // fonts fall back to substitution
        {"arial", kFindTrueTypeFontFile}, // likewise
    };
    for (const auto& c : cases)
        EXPECT_EQ(finder.FindFile(QString::fromUtf8(c.name), true, nullptr, c.hint), QString()) << c.name;
    EXPECT_TRUE(context.messages.isEmpty()) << context.messages.join(u'|').toStdString();
}

TEST_F(FileFinderTest, TheMessageNamesTheRequestNotTheCandidateWithItsExtension)
{
    finder.FindFile(QStringLiteral("fontmap"), true, nullptr, kFindFontMapFile);
    EXPECT_EQ(context.messages, QStringList{QStringLiteral("\nFile not found - fontmap\n")});
}

TEST_F(FileFinderTest, CodeIsNeverTakenFromTheDrawingOrWorkingFolder)
{
    touch("drawing/tool.lsp");
    touch("working/tool.lsp");
    touch("drawing/Hook.tx");
    // The platform is set up to offer the very file that must be refused, so an empty result below
    // cannot come from the platform having no answer.
    context.platformAnswers[QStringLiteral("tool.lsp")] = path("drawing/tool.lsp");

    EXPECT_EQ(finder.FindFile(QStringLiteral("tool.lsp"), false, nullptr, kFindAnyFile), QString());
    EXPECT_EQ(finder.FindFile(QStringLiteral("Hook.tx"), false, nullptr, kFindAnyFile), QString());
    // Asked for as an application, any name is code.
    touch("drawing/plugin");
    EXPECT_EQ(finder.FindFile(QStringLiteral("plugin"), false, nullptr, kFindApplicationFile), QString());
    // Stronger than discarding the answer: for a code file the platform is not even asked.
    EXPECT_FALSE(context.platformRequests.contains(QStringLiteral("tool.lsp")));

    // Data beside the drawing is found there; code in a support folder is found.
    touch("drawing/hatch.pat");
    touch("support/tool.lsp");
    EXPECT_EQ(finder.FindFile(QStringLiteral("hatch.pat"), false, nullptr, kFindPatternFile),
              path("drawing/hatch.pat"));
    // This same request missed at the top of the test. A remembered miss silences the report but
    // does not stop a later search from finding a file that has appeared since.
    EXPECT_EQ(finder.FindFile(QStringLiteral("tool.lsp"), false, nullptr, kFindAnyFile), path("support/tool.lsp"));
}

TEST_F(FileFinderTest, FontSearchesAddTheExtensionAndTheFontFoldersAndSkipFolders)
{
    touch("fonts/romans.SHX");
    // The request has no extension; the answer carries the one on disk, in its own letter case.
    EXPECT_EQ(finder.FindFile(QStringLiteral("romans"), true, nullptr, kFindFontFile), path("fonts/romans.SHX"));

    // A folder that bears the file's name: the shape file hint passes over it, while kFindAnyFile
    // accepts it.
    ASSERT_TRUE(QDir(path("support")).mkdir(QStringLiteral("x.shx")));
    EXPECT_EQ(finder.FindFile(QStringLiteral("x.shx"), false, nullptr, kFindCompiledShapeFile), QString());
    EXPECT_EQ(finder.FindFile(QStringLiteral("x.shx"), false, nullptr, kFindAnyFile), path("support/x.shx"));
}

TEST_F(FileFinderTest, AMissingAbsoluteFolderEndsTheSearchButARelativeOneIsTriedPerFolder)
{
    touch("support/x.shx");
    // The same file name exists in the support folder, so the empty result shows that the search
    // does not go on with the bare name.
    EXPECT_EQ(finder.FindFile(path("nowhere/x.shx"), false, nullptr, kFindCompiledShapeFile), QString());

    ASSERT_TRUE(QDir(path("support")).mkdir(QStringLiteral("sub")));
    touch("support/sub/x.pat");
    EXPECT_EQ(finder.FindFile(QStringLiteral("sub/x.pat"), false, nullptr, kFindPatternFile),
              path("support/sub/x.pat"));
}

TEST_F(FileFinderTest, AFoundFileIsAnsweredFromTheCacheUntilItDisappears)
{
    touch("support/a.pat");
    EXPECT_EQ(finder.FindFile(QStringLiteral("a.pat"), false, nullptr, kFindPatternFile), path("support/a.pat"));
    // The list changes; the cached answer still exists and stands.
    touch("drawing/a.pat");
    // The changed letter case still reaches the entry stored for a.pat.
    EXPECT_EQ(finder.FindFile(QStringLiteral("A.PAT"), false, nullptr, kFindPatternFile), path("support/a.pat"));

    // A cached path is used only while its file exists; once it is gone, the next call searches
    // again and finds the copy beside the drawing.
    ASSERT_TRUE(QFile::remove(path("support/a.pat")));
    EXPECT_EQ(finder.FindFile(QStringLiteral("a.pat"), false, nullptr, kFindPatternFile), path("drawing/a.pat"));
}

TEST_F(FileFinderTest, AReferenceThePlatformFoundIsRememberedPerDrawingByFileName)
{
    touch("xref/part.dxf");
    // Serves only as a map key and must not be dereferenced, as there is no object behind it.
    auto* drawing = reinterpret_cast<OdRxObject*>(quintptr(0x40));
    context.platformAnswers[QStringLiteral("part.dxf")] = path("xref/part.dxf");
    EXPECT_EQ(finder.FindFile(QStringLiteral("part.dxf"), true, drawing, kFindXRefDrawing), path("xref/part.dxf"));

    context.platformRequests.clear();
    // The folder differs and so does the letter case, but the file name alone leads to the path
    // remembered for this drawing.
    EXPECT_EQ(finder.FindFile(QStringLiteral("/elsewhere/PART.dxf"), true, drawing, kFindXRefDrawing),
              path("xref/part.dxf"));
    // The list was cleared before the second call, so being empty means the answer came from the
    // drawing's own data.
    EXPECT_TRUE(context.platformRequests.isEmpty());
}

TEST_F(FileFinderTest, AReferenceFallsBackToTheReferenceFolder)
{
    touch("xref/base.dxf");
    EXPECT_EQ(finder.FindFile(QStringLiteral("base.dxf"), true, nullptr, kFindXRefDrawing), path("xref/base.dxf"));
    EXPECT_TRUE(context.messages.isEmpty());
}

TEST_F(FileFinderTest, OnlyDataIsDownloadedAndOnlyOverHttp)
{
    // The upper-case scheme must be accepted like http.
    const QString image = QStringLiteral("HTTP://example.test/pics/a.png");
    const QString local = finder.FindFile(image, false, nullptr, kFindAnyFile);
    ASSERT_FALSE(local.isEmpty());
    EXPECT_TRUE(local.endsWith(QStringLiteral("/a.png")));
    // The file keeps its name from the address but lies in a folder below the temporary one, not
    // directly in it.
    EXPECT_FALSE(local.startsWith(QDir::tempPath() + QStringLiteral("/a.png")));
    // The repeated request returns the same local path, and the list below holds one download.
    EXPECT_EQ(finder.FindFile(image, false, nullptr, kFindAnyFile), local);
    EXPECT_EQ(context.downloads, QStringList{image});

    finder.FindFile(QStringLiteral("http://example.test/tool.lsp"), false, nullptr, kFindAnyFile);
    finder.FindFile(QStringLiteral("ftp://example.test/b.png"), false, nullptr, kFindAnyFile);
    // Three refusals for different reasons: a code file, a scheme other than http, and a last
    // segment that is no file name. The count stays at 1.
    finder.FindFile(QStringLiteral("http://example.test/.."), false, nullptr, kFindAnyFile);
    EXPECT_EQ(context.downloads.size(), 1);
}

TEST_F(FileFinderTest, DownloadedFilesGoWithTheFinder)
{
    QString local;
    {
        FileFinder scoped(context);
        local = scoped.FindFile(QStringLiteral("http://example.test/b.png"), false, nullptr, kFindAnyFile);
        ASSERT_TRUE(QFile::exists(local));
    }
    EXPECT_FALSE(QFile::exists(local));
}

TEST_F(FileFinderTest, CanWriteFileLeavesNothingBehind)
{
    touch("support/ro.txt");
    QFile(path("support/ro.txt")).setPermissions(QFileDevice::ReadOwner);
    // An existing read-only file also gives true, so the answer says nothing about that file's own
    // permissions.
    EXPECT_TRUE(FileFinder::CanWriteFile(path("support/ro.txt")));

    EXPECT_TRUE(FileFinder::CanWriteFile(path("support/new.txt")));
    // The probe for a new file must not leave one behind, and below, a missing folder must not be
    // created.
    EXPECT_FALSE(QFile::exists(path("support/new.txt")));

    EXPECT_FALSE(FileFinder::CanWriteFile(path("missing/new.txt")));
    EXPECT_FALSE(QDir(path("missing")).exists());
}

TEST_F(FileFinderTest, FontNamesListShapeFilesPerFolderThenTrueTypeFamilies)
{
    touch("fonts/b.shx");
    touch("fonts/a.shx");
    touch("fonts/c.ttf");
    context.trueType = {QStringLiteral("Serif")};
    // 0 asks for both kinds, 1 for shape files only and 2 for TrueType families only. Shape files
    // come out sorted although b.shx was created first. The file c.ttf appears in none of the
    // lists, because family names come from the context.
    EXPECT_EQ(finder.GetFontNames(0),
              (QStringList{QStringLiteral("a.shx"), QStringLiteral("b.shx"), QStringLiteral("Serif")}));
    EXPECT_EQ(finder.GetFontNames(1), (QStringList{QStringLiteral("a.shx"), QStringLiteral("b.shx")}));
    context.trueType.clear();
    EXPECT_TRUE(finder.GetFontNames(2).isEmpty());
}

} // namespace

namespace {

TEST_F(FileFinderTest, BackslashNamesFromDrawingsResolveButTheMessageKeepsThem)
{
    ASSERT_TRUE(QDir(path("support")).mkdir(QStringLiteral("sub")));
    touch("support/sub/x.pat");
    EXPECT_EQ(finder.FindFile(QStringLiteral("sub\\x.pat"), true, nullptr, kFindPatternFile),
              path("support/sub/x.pat"));

    // The lookup above succeeded and left no message, so the one line expected here belongs to
    // this miss and repeats its backslashes unchanged.
    finder.FindFile(QStringLiteral("C:\\nowhere\\y.pat"), true, nullptr, kFindPatternFile);
    EXPECT_EQ(context.messages, QStringList{QStringLiteral("\nFile not found - C:\\nowhere\\y.pat\n")});
}

} // namespace
