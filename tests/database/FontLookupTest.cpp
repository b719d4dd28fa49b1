// Which TrueType file and face a text style means, and where the program's
// own fonts are.
#include "database/CZrDbExtensionImpl.h"

#include "platform/kernel/CZrTTFDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Installs a font database of the given faces for one test.
class FontLookup : public ::testing::Test
{
protected:
    void Install(std::vector<CZrTTFStyle> styles)
    {
        auto database = std::make_unique<CZrTTFDatabase>();
        for (const CZrTTFStyle& style : styles)
            database->addStyle(style);
        CZrTTFDatabase::install(std::move(database));
    }
    void TearDown() override { CZrTTFDatabase::uninstall(); }

    CZrDbRootExtensionImpl root;
};

OdTtfDescriptor Descriptor(const char16_t* typeface, const char16_t* file, bool bold = false)
{
    return OdTtfDescriptor(OdString(typeface), OdString(file), bold);
}

TEST_F(FontLookup, FaceIndexComesFromTheCollectionTheFileNames)
{
    // Without a font database, and for any file that is no collection, 0.
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"cjk.ttc"), Descriptor(u"Song", u"cjk.ttc", true)), 0);
    Install({CZrTTFStyle("/fonts/cjk.ttc", 0, "Song", "Regular", false, false),
             CZrTTFStyle("/fonts/cjk.ttc", 1, "Song", "Bold", true, false),
             CZrTTFStyle("/fonts/cjk.ttc", 2, "Hei", "Regular", false, false),
             CZrTTFStyle("/other/hei.ttf", 0, "Hei", "Bold", true, false)});
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"ARIAL.TTF"), Descriptor(u"Song", u"cjk.ttc", true)), 0);
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"CJK.TTC"), Descriptor(u"Song", u"cjk.ttc", true)), 1);
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"cjk.ttc"), Descriptor(u"Song", u"", false)), 0);
    // The descriptor names a face of another file first; the look-up within
    // the collection decides.
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"cjk.ttc"), Descriptor(u"Hei", u"hei.ttf", true)), 2);
    EXPECT_EQ(root.GetTtcFaceIndex(OdString(u"cjk.ttc"), Descriptor(u"Kai", u"", false)), 0);
}

TEST_F(FontLookup, AStyleNamingOnlyAFileIsRetriedByTheTypefaceItsNameGives)
{
    Install({CZrTTFStyle("/fonts/other.ttc", 3, "cjkfont", "Regular", false, false),
             CZrTTFStyle("/fonts/Plain.ttf", 0, "Plain Sans", "Regular", false, false)});
    struct Case
    {
        const char16_t* typeface;
        const char16_t* file;
        bool found;
        const char* outFile;
        const char* outTypeface;
    } cases[] = {
        {u"", u"cjkfont.ttc", true, "other.ttc", "cjkfont"},
        {u"", u"CJKFONT.TTF", true, "other.ttc", "cjkfont"},
        {u"", u"cjkfont", true, "other.ttc", "cjkfont"},
        {u"", u"font.otf", false, "", ""},
        {u"", u"plain.TTF", true, "Plain.ttf", "Plain Sans"}, // found by its file at once
        {u"plain sans", u"", true, "Plain.ttf", "Plain Sans"},
        {u"Missing", u"cjkfont.ttc", false, "", ""}, // a typeface not found: no retry
        {u"", u"", false, "", ""},
    };
    for (const Case& c : cases) {
        OdTtfDescriptor out = Descriptor(u"untouched", u"untouched");
        OdString path(u"untouched");
        const OdTtfDescriptor in = Descriptor(c.typeface, c.file, true);
        EXPECT_EQ(root.FindTrueTypeFont(in, out, path), c.found) << QString::fromUtf16(c.file).toStdString();
        if (c.found) {
            EXPECT_EQ(out.fileName().toQString(), QString::fromLatin1(c.outFile));
            EXPECT_EQ(out.typeface().toQString(), QString::fromLatin1(c.outTypeface));
            EXPECT_TRUE(out.isBold()); // the rest of the descriptor is the one asked for
            EXPECT_TRUE(path.toQString().startsWith(QStringLiteral("/fonts/")));
        } else {
            EXPECT_EQ(out.typeface().toQString(), QStringLiteral("untouched"));
            EXPECT_EQ(path.toQString(), QStringLiteral("untouched"));
        }
    }
    // Without a font database nothing is found.
    CZrTTFDatabase::uninstall();
    OdTtfDescriptor out;
    OdString path;
    EXPECT_FALSE(root.FindTrueTypeFont(Descriptor(u"Plain Sans", u""), out, path));
}

// The start installs the database's maker: the faces are listed the first
// time text asks, once, whichever of the drawing threads asks first.
TEST_F(FontLookup, AnInstalledMakerMakesTheDatabaseOnceAtTheFirstAsk)
{
    std::atomic<int> made{0};
    CZrTTFDatabase::installMaker([&made] {
        ++made;
        auto database = std::make_unique<CZrTTFDatabase>();
        database->addStyle(CZrTTFStyle("/fonts/plain.ttf", 0, "Plain Sans", "Regular", false, false));
        return database;
    });
    EXPECT_EQ(made, 0);
    std::vector<CZrTTFDatabase*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CZrTTFDatabase::instance(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(made, 1);
    ASSERT_NE(seen.front(), nullptr);
    for (CZrTTFDatabase* database : seen)
        EXPECT_EQ(database, seen.front());
    OdTtfDescriptor out;
    OdString path;
    ASSERT_TRUE(root.FindTrueTypeFont(Descriptor(u"plain sans", u""), out, path));
    EXPECT_EQ(path.toQString(), QStringLiteral("/fonts/plain.ttf"));
    EXPECT_EQ(made, 1);

    // Uninstalled before it was asked for, a maker never runs; a database
    // installed over a maker is the one found.
    CZrTTFDatabase::installMaker([&made] {
        ++made;
        return std::make_unique<CZrTTFDatabase>();
    });
    CZrTTFDatabase::uninstall();
    EXPECT_EQ(CZrTTFDatabase::instance(), nullptr);
    CZrTTFDatabase::installMaker([&made] {
        ++made;
        return std::make_unique<CZrTTFDatabase>();
    });
    Install({CZrTTFStyle("/fonts/other.ttf", 0, "Other Sans", "Regular", false, false)});
    ASSERT_NE(CZrTTFDatabase::instance(), nullptr);
    EXPECT_EQ(CZrTTFDatabase::instance()->size(), 1u);
    EXPECT_EQ(made, 1);
}

TEST(FontsFolder, LiesBesideTheProgramFolder)
{
    EXPECT_EQ(FontsFolderOf(QStringLiteral("/opt/app/bin")).toQString(), QStringLiteral("/opt/app/Fonts"));
    EXPECT_EQ(FontsFolderOf(QStringLiteral("/opt/app/bin/")).toQString(), QStringLiteral("/opt/app/Fonts"));
}

// The system's TrueType faces come from fontconfig; the program's own fonts
// folder comes first.
TEST(FontDatabase, TheProgramsFontsComeBeforeTheSystemsFaces)
{
    const std::unique_ptr<CZrTTFDatabase> system = CZrTTFDatabase::fromSystem(QString());
    if (system->size() == 0)
        GTEST_SKIP() << "no TrueType fonts are installed";
    const CZrTTFStyle* any =
        system->findByDescriptor(OdTtfDescriptor(OdString(system->getFamilyNames().front()), OdString()), false);
    ASSERT_NE(any, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(any->fontPath().toQString(), folder.filePath(QStringLiteral("Mine.ttf"))));
    const std::unique_ptr<CZrTTFDatabase> withOwn = CZrTTFDatabase::fromSystem(folder.path());
    EXPECT_GT(withOwn->size(), system->size());
    const CZrTTFStyle* found = withOwn->findByDescriptor(OdTtfDescriptor(any->family().typeface, OdString()), false);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isFromFile(OdString(u"mine.TTF")));
    EXPECT_TRUE(found->isFromFile(OdString(folder.filePath(QStringLiteral("Mine.ttf")))));
}

} // namespace
