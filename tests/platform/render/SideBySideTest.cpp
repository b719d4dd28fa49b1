// The view's pictures of small drawings side by side with those of ezdxf's
// drawing add-on: dashed lines, line weights, points, texts in two styles,
// hatches, dimensions, blocks with attributes, and a linetype whose pattern
// holds a text, each drawn by both at the same view and compared in black
// and white (see side_by_side.py). Skipped where the add-on's plotting
// library is not installed.
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdHatchPatternManager.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrTextEngine.h"
#include "platform/render/CZrOverallWindow.h"
#include "tests/support/FileContents.h"
#include "tests/support/PythonRun.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Host services with a hatch-pattern manager (ANSI31 is built in).
class PatternServices : public OdDbHostAppServices
{
public:
    OdHatchPatternManager* hatchPatternManager() override
    {
        if (manager.isNull())
            manager = OdHatchPatternManager::cast(OdHatchPatternManager::desc()->create());
        return manager.get();
    }
    OdHatchPatternManagerPtr manager;
};

// Texts drawn as the program draws them: by the platform's text engine.
class EngineHook : public CZrDbRootExtension
{
public:
    int GetTtcFaceIndex(const OdString&, const OdTtfDescriptor&) override { return 0; }
    bool FindTrueTypeFont(const OdTtfDescriptor&, OdTtfDescriptor&, OdString&) override { return false; }
    bool drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                  const OdGeVector3d& v, const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                  const OdGeVector3d* extrusion) override
    {
        return CZrTextEngine::Instance()->drawText(geometry, position, u, v, chars, length, raw, style, extrusion);
    }
    bool drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars, int length,
                  const OdGiTextStyle* style, std::uint32_t flags) override
    {
        return CZrTextEngine::Instance()->drawText(draw, position, chars, length, style, flags);
    }
    CZrTextEngine* GetTextEngine() override { return CZrTextEngine::Instance(); }
    bool textBox(const OdChar* chars, int length, bool raw, const OdGiTextStyle* style, double box[4],
                 double* advance) override
    {
        return style && CZrTextEngine::Instance()->Box(chars, length, raw, *style, box, advance);
    }
};

class SideBySide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        SetZrDbRootExtension(&engine);
    }
    void TearDown() override
    {
        SetZrDbRootExtension(nullptr);
        services.manager.release();
        odUninitialize();
    }
    EngineHook engine;
    // The view's picture of the drawing file: (0, 0) to (100, 60) in 500 by
    // 300 pixels, as the script draws it with ezdxf.
    QImage Picture(const QString& path)
    {
        const QByteArray text = ReadAll(path);
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        stream->putBytes(text.constData(), std::uint32_t(text.size()));
        stream->rewind();
        OdDbDatabasePtr db = services.readFile(stream.get());
        CZrOverallWindow view(nullptr, [&db] { return db.get(); });
        view.resize(500, 300);
        view.SetCenterAndScale(OdGePoint3d(50, 30, 0), 5.0);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        return image;
    }

    OdStaticRxObject<PatternServices> services;
};

TEST_F(SideBySide, SmallDrawingsLookAsEzdxfDrawsThem)
{
    const QString script = QStringLiteral(SIDE_BY_SIDE_SCRIPT);
    if (PythonCodePrinted(QStringLiteral("import ezdxf.addons.drawing.matplotlib")).isNull())
        GTEST_SKIP() << "ezdxf's drawing add-on or matplotlib is missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // ORVEL_KEEP_PICTURES=1 keeps the drawings and both pictures of each to look at.
    if (qEnvironmentVariableIntValue("ORVEL_KEEP_PICTURES") == 1) {
        folder.setAutoRemove(false);
        std::printf("pictures in %s\n", qPrintable(folder.path()));
    }
    const QString made = PythonPrinted({script, QStringLiteral("make"), folder.path()}, QString(), 180000);
    ASSERT_FALSE(made.isNull()) << "the script made no drawings";
    const QStringList names = made.split(QLatin1Char('\n')).filter(QStringLiteral("dashed")).value(0).split(' ');
    ASSERT_GE(names.size(), 8) << made.toStdString();
    for (const QString& name : names)
        ASSERT_TRUE(Picture(folder.filePath(name + ".dxf")).save(folder.filePath(name + ".orvel.png")))
            << name.toStdString();
    const QString compared = PythonPrinted({script, QStringLiteral("compare"), folder.path()}, QString(), 180000);
    ASSERT_FALSE(compared.isNull());
    // The most of one picture's ink that may lie away from the other's: two
    // renderers differ in how they round, antialias and place the dots of a
    // pattern; texts differ by their fonts' shapes above all.
    const QMap<QString, double> tolerance{{"dashed", 0.1},  {"lineweights", 0.15}, {"points", 0.1},  {"texts", 0.3},
                                          {"hatches", 0.1}, {"dimensions", 0.2},   {"blocks", 0.15}, {"complex", 0.1}};
    for (const QString& line : compared.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 2 || !tolerance.contains(parts[0]))
            continue;
        EXPECT_LE(parts[1].toDouble(), tolerance[parts[0]]) << line.toStdString();
    }
    EXPECT_EQ(compared.count(QLatin1Char('\n')), 8) << compared.toStdString();
}

} // namespace
