/*
 * Checks how a hatch pattern manager finds a pattern by name, both with no pattern file at hand
 * and with files in a temporary folder. The fixture creates the manager through its class
 * descriptor and gives it host services that look in that folder alone, so a test decides what can
 * be found by what it writes there first. Each request reports a result code and fills the pattern
 * passed to it.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdHatchPatternManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <numbers>

namespace {
// Host services whose support files are in one folder.
class FolderServices : public OdDbHostAppServices
{
public:
    // Keeps the hint even when nothing is found, so a test can see what kind of file was asked
    // for. An empty string means there is no such file.
    OdString findFile(const OdString& name, OdDbDatabase*, FindFileHint hint) override
    {
        lastHint = hint;
        const QString path = QDir(folder).filePath(name.toQString());
        return QFile::exists(path) ? OdString(path) : OdString();
    }
    QString folder;
    FindFileHint lastHint = OdDbHostAppServicesFind::kDefault;
};

class HatchPatternTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        host.folder = dir.path();
        manager = OdHatchPatternManager::cast(OdHatchPatternManager::desc()->create());
        ASSERT_FALSE(manager.isNull());
        manager->setApplicationService(&host);
    }
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
    // Declared after the folder and before the manager: members are destroyed in reverse order, so
    // the manager goes before the services whose address it was given.
    OdStaticRxObject<FolderServices> host;
    OdHatchPatternManagerPtr manager;
};

TEST_F(HatchPatternTest, DefaultPatternWorksWithoutAnyFile)
{
    OdHatchPattern pattern;
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"ansi31"), OdDb::kEnglish, pattern),
              eOk);
    ASSERT_EQ(pattern.size(), 1u);
    EXPECT_DOUBLE_EQ(pattern[0].angle, std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(pattern[0].patternOffset.y, 0.125);
    // The hint starts as kDefault, so kPatternFile here shows that the host was asked although the
    // pattern came without a file.
    EXPECT_EQ(host.lastHint, OdDbHostAppServicesFind::kPatternFile);
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"SOLID"), OdDb::kMetric, pattern),
              eOk);
    // The same variable still held the one line of ansi31, so an empty pattern also shows that old
    // lines are cleared.
    EXPECT_TRUE(pattern.empty());
}

TEST_F(HatchPatternTest, PatternsComeFromTheirFilesAndBadLinesArePassedOver)
{
    // BRICK has four lines under its heading, of which the text line and the one with x as a
    // coordinate are dropped, leaving two. DOTS comes after them, so a bad line must not end the
    // reading.
    writeFile(QStringLiteral("patterns.pat"), "; a comment line\n"
                                              "*BRICK, Brick wall\n"
                                              "0, 0,0, 0,.25\n"
                                              "90, 0,0, .25,.25, .25,-.25 ; dashed\n"
                                              "not a line at all\n"
                                              "45, x,0, 0,1\n"
                                              "*DOTS\n"
                                              "0, 0,0, .1,.1, 0,-.1\n");
    writeFile(QStringLiteral("MINE.pat"), "*MINE, custom\n30, 1,2, 0,.5\n");
    OdHatchPattern pattern;
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"Brick"), OdDb::kEnglish, pattern),
              eOk);
    ASSERT_EQ(pattern.size(), 2u);
    EXPECT_EQ(pattern[1].dashes, std::vector<double>({0.25, -0.25}));
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"DOTS"), OdDb::kEnglish, pattern),
              eOk);
    EXPECT_EQ(pattern.size(), 1u);
    ASSERT_EQ(manager->retrievePattern(OdHatchPatternType::kCustomDefined, OdString(u"mine"), OdDb::kEnglish, pattern),
              eOk);
    EXPECT_EQ(pattern[0].basePoint, OdGePoint2d(1, 2));

    // With the file there but the name not in it the answer is eKeyNotFound; without a file it is
    // eCantOpenFile.
    EXPECT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"NOPE"), OdDb::kEnglish, pattern),
              eKeyNotFound);
    EXPECT_EQ(
        manager->retrievePattern(OdHatchPatternType::kCustomDefined, OdString(u"NOFILE"), OdDb::kEnglish, pattern),
        eCantOpenFile);
    // Metric drawings read their own file, which is not there.
    EXPECT_EQ(manager->retrievePattern(OdHatchPatternType::kPreDefined, OdString(u"BRICK"), OdDb::kMetric, pattern),
              eCantOpenFile);
}

} // namespace
