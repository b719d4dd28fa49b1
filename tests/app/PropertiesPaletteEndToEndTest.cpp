// End-to-end: the properties palette of the real `orvel` under Xvfb. A line
// selected at the prompt shows its layer in the palette; the frame's menu
// hides and shows the palette; choosing another layer there changes the
// drawing, and one UNDO takes the change back. The screenshot of the frame
// with the palette is kept beside the build files.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/VirtualDisplay.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class PropertiesPaletteOnScreen : public ::testing::Test, protected PrivateProgramHome
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        if (const QString why = xvfb.StartForScreenTest(display); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        xvfb.Stop();
        odUninitialize();
    }

    // A line on layer RED (colour 1); layer WALLS (colour 3) is unused.
    QString Drawing()
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbObjectId redId;
        for (const auto& [name, color] : {std::pair{u"RED", 1}, std::pair{u"WALLS", 3}}) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
            layer->setName(OdString(name));
            layer->setColorIndex(std::int16_t(color));
            const OdDbObjectId id = layers->add(layer);
            if (color == 1)
                redId = id;
        }
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, 0, 0));
        line->setEndPoint(OdGePoint3d(100, 40, 0));
        model->appendOdDbEntity(line);
        line->setLayer(redId);
        OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
        db->writeFile(bytes.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        QFile file(Path("work/line.dxf"));
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes->bytes().data()), qint64(bytes->bytes().size()));
        return file.fileName();
    }

    // The layer of the drawing's first line, empty when there is none.
    QString LineLayer(const QString& drawing)
    {
        try {
            OdDbDatabasePtr db = host.readFile(OdString(drawing));
            OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
            for (OdDbObjectId id : model->entityIds())
                if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
                    return line->layer().toQString();
        } catch (const OdError&) {
        }
        return {};
    }

    QProcessEnvironment OnDisplay() const
    {
        QProcessEnvironment environment = ProgramEnvironment(true);
        environment.insert("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        environment.insert("DISPLAY", display);
        return environment;
    }
    QString Tool(const QString& name, const QStringList& arguments) const
    {
        return VirtualDisplay::RunTool(display, OnDisplay(), name, arguments);
    }
    void TypeLine(const QString& text) const
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QThread::msleep(700);
    }
    QImage Screenshot(const QString& file) const
    {
        QFile::remove(file);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        return QImage(file);
    }

    // The centre of the first solid pure-red square of at least 8 x 8 pixels
    // right of `fromX`: the colour swatch of layer RED in the palette (the
    // line itself is too thin to hold such a square).
    static QPoint RedSwatch(const QImage& image, int fromX)
    {
        const auto red = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 240 && c.green() < 20 && c.blue() < 20;
        };
        for (int y = 0; y + 8 < image.height(); ++y)
            for (int x = fromX; x + 8 < image.width(); ++x) {
                bool solid = true;
                for (int dy = 0; dy < 8 && solid; ++dy)
                    for (int dx = 0; dx < 8 && solid; ++dx)
                        solid = red(x + dx, y + dy);
                if (solid)
                    return QPoint(x + 4, y + 4);
            }
        return QPoint(-1, -1);
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    VirtualDisplay xvfb;
    QString display;
    QProcess program;
};

TEST_F(PropertiesPaletteOnScreen, ALayerChosenInThePaletteChangesTheLineAndUndoRestoresIt)
{
    const QString drawing = Drawing();
    program.setProcessEnvironment(OnDisplay());
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {QStringLiteral("-nologo"), drawing});
    const QString window = Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                             QStringLiteral("^Orvel")})
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("0"),
                                      QStringLiteral("0")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), window,
                                      QStringLiteral("1200"), QStringLiteral("900")});
    QThread::msleep(1500);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

    TypeLine(QStringLiteral("SETVAR LOGFILEMODE 1"));
    TypeLine(QStringLiteral("SETVAR FILEDIA 0"));
    // Selecting at the prompt fills the pick-first set the palette follows.
    TypeLine(QStringLiteral("_PSELECT"));
    TypeLine(QStringLiteral("C"));
    TypeLine(QStringLiteral("40,10"));
    TypeLine(QStringLiteral("60,30"));
    TypeLine(QString());
    QThread::msleep(800);

    // The frame's menu (a right click on the menu bar) shows and hides the
    // palette with its first entry.
    const auto toggleFirstDock = [&] {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1100"),
                                          QStringLiteral("10")});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
        QThread::msleep(700);
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QThread::msleep(800);
    };
    toggleFirstDock();
    const QString shot = QStringLiteral(ORVEL_BUILD_BIN_DIR "/../properties-palette-screenshot.png");
    const QImage selected = Screenshot(shot);
    ASSERT_FALSE(selected.isNull()) << "no screenshot";
    ASSERT_GE(RedSwatch(selected, selected.width() / 2).x(), 0) << "the palette shows no layer RED for the line";
    toggleFirstDock();
    const QImage hidden = Screenshot(Path("work/hidden.png"));
    EXPECT_LT(RedSwatch(hidden, hidden.width() / 2).x(), 0) << "the palette is still shown";
    toggleFirstDock();
    const QImage shown = Screenshot(Path("work/shown.png"));
    const QPoint swatch = RedSwatch(shown, shown.width() / 2);
    ASSERT_GE(swatch.x(), 0) << "the palette did not come back";

    // The layer list opens on a click; typing picks WALLS, Return chooses it.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(swatch.x()),
                                      QString::number(swatch.y())});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(700);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("W")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(800);
    // Over the drawing again, typed keys go to the command line.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("300"),
                                      QStringLiteral("400")});
    QThread::msleep(300);

    const QString changed = Path("work/changed.dxf");
    const QString undone = Path("work/undone.dxf");
    TypeLine(QStringLiteral("_SAVE ") + changed);
    TypeLine(QStringLiteral("_UNDO 1"));
    TypeLine(QStringLiteral("_SAVE ") + undone);
    TypeLine(QStringLiteral("_EXIT"));
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(LineLayer(changed), QStringLiteral("WALLS")) << CommandLog().toStdString();
    EXPECT_EQ(LineLayer(undone), QStringLiteral("RED")) << CommandLog().toStdString();
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Undo PROPERTIES"))) << CommandLog().toStdString();
}

} // namespace
