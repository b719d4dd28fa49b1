// End-to-end: a client of the real program plots a drawing's layouts through
// its Plot object, to a PDF whose pages the client can count.
#include "tests/support/AutomationClient.h"
#include "tests/support/PythonRun.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>

#include <cmath>

namespace {

QJsonObject Names(const QStringList& names)
{
    QJsonArray items;
    for (const QString& name : names)
        items.append(name);
    return {{"vt", 0x2008}, {"v", items}};
}

QJsonObject Empty()
{
    return {{"vt", 0}};
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPages(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

class PlotEndToEnd : public AutomationSessionTest
{
protected:
    qint64 PlotOf(qint64 document) { return ChannelClient::ObjectOf(client.Get(document, "Plot")); }
    bool Success(const QJsonObject& reply) { return ChannelClient::ValueOf(reply).toBool(); }

    // The new drawing saved, its layouts set to plot on the given device, and
    // opened again as the current drawing.
    qint64 DrawingPlottedOn(const QString& device)
    {
        const QString saved = Path("work/sheets.dxf");
        if (ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})) != 0)
            return 0;
        QByteArray text = FileBytes(saved);
        text.replace("none_device", device.toLatin1());
        const QString plotted = Path("work/plotted.dxf");
        QFile out(plotted);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return 0;
        out.close();
        return Opened(plotted);
    }
    // The drawing at `path` opened through the Documents collection; 0 when it did not open.
    qint64 Opened(const QString& path)
    {
        const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
        return ChannelClient::ObjectOf(client.Call(documents, "Open", {Text(path)}));
    }
    // The Plot object of that drawing; 0 when the drawing or its plot object did not come.
    qint64 PlotOfDrawingOn(const QString& device)
    {
        const qint64 drawing = DrawingPlottedOn(device);
        return drawing == 0 ? 0 : PlotOf(drawing);
    }
};

TEST_F(PlotEndToEnd, SettingsKeepTheirRulesAndBadRequestsPlotNothing)
{
    const qint64 plot = PlotOf(doc);
    ASSERT_NE(plot, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "QuietErrorMode")).toBool(), true);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "NumberOfCopies")).toInt(), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "BatchPlotProgress")).toBool(), false);

    // Only VARIANT_TRUE itself sets a flag.
    EXPECT_EQ(ChannelClient::Hr(client.Put(plot, "QuietErrorMode", Int(1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "QuietErrorMode")).toBool(), false);
    EXPECT_EQ(ChannelClient::Hr(client.Put(plot, "QuietErrorMode", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "QuietErrorMode")).toBool(), true);
    EXPECT_EQ(ChannelClient::Hr(client.Put(plot, "NumberOfCopies", Int(0))), ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(plot, "NumberOfCopies")).toInt(), 1);
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "StartBatchMode", {Int(5)})), 0);

    const QString target = Path("work/refused.pdf");
    const QJsonObject omitted = client.Call(plot, "PlotToFile", {Text(target), Missing()});
    EXPECT_EQ(ChannelClient::Hr(omitted), ChannelClient::kInvalidArgument);
    EXPECT_FALSE(Success(omitted));
    const QJsonObject numbers{{"vt", 0x2003}, {"v", QJsonArray{1, 2}}};
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "SetLayoutsToPlot", {numbers})), ChannelClient::kInvalidArgument);
    // A layout that names a device not configured here (a drawing from
    // another program) plots on the default PDF device, and the command
    // window says so (one that names none plots there too, unsaid).
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LOGFILEMODE"), Int(1)})), 0);
    const qint64 elsewhere = DrawingPlottedOn("NoSuchPlotter");
    ASSERT_NE(elsewhere, 0);
    const QJsonObject unconfigured = client.Call(PlotOf(elsewhere), "PlotToFile", {Text(target), Empty()});
    EXPECT_EQ(ChannelClient::Hr(unconfigured), 0);
    EXPECT_TRUE(Success(unconfigured));
    EXPECT_TRUE(FileBytes(target).startsWith("%PDF"));
    // The drawing's window shows what was said for it once a command of its own runs there.
    ASSERT_EQ(ChannelClient::Hr(client.Call(elsewhere, "SendCommand", {Text("SETVAR USERI1 5\n")})), 0);
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("USERI1")); }));
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("The layout Model names the plot device NoSuchPlotter, which "
                                                     "this program does not have; it is plotted on PDF instead.")))
        << CommandLog().toStdString();
    program.terminate();
}

TEST_F(PlotEndToEnd, NamedLayoutsPlotToOnePdfAndEveryPlotEmptiesTheList)
{
    const qint64 plot = PlotOfDrawingOn("PDF");
    ASSERT_NE(plot, 0);

    const QString target = Path("work/sheets.pdf");
    ASSERT_EQ(ChannelClient::Hr(client.Put(plot, "NumberOfCopies", Int(2))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(plot, "SetLayoutsToPlot", {Names({"Model", "Layout1"})})), 0);
    const QJsonObject plotted = client.Call(plot, "PlotToFile", {Text(target), Missing()});
    EXPECT_EQ(ChannelClient::Hr(plotted), 0);
    EXPECT_TRUE(Success(plotted));
    const QByteArray pdf = FileBytes(target);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 2); // the last layout to the same name, in two copies

    // The list was emptied: an omitted configuration is refused again.
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(target), Missing()})),
              ChannelClient::kInvalidArgument);

    // An unknown name fails after the layouts before it, and empties the list too.
    const QString second = Path("work/second.pdf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(plot, "SetLayoutsToPlot", {Names({"Layout1", "Nowhere"})})), 0);
    const QJsonObject unknown = client.Call(plot, "PlotToFile", {Text(second), Missing()});
    EXPECT_EQ(ChannelClient::Hr(unknown), ChannelClient::kFail);
    EXPECT_FALSE(Success(unknown));
    EXPECT_TRUE(FileBytes(second).startsWith("%PDF"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(second), Missing()})),
              ChannelClient::kInvalidArgument);

    // A name given as the configuration plots that layout alone.
    const QString single = Path("work/single.pdf");
    ASSERT_EQ(ChannelClient::Hr(client.Put(plot, "NumberOfCopies", Int(1))), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(single), Text("Layout1")})), 0);
    EXPECT_EQ(PdfPages(FileBytes(single)), 1);

    // The first drawing is no longer the current one: its plots are refused.
    EXPECT_EQ(ChannelClient::Hr(client.Call(PlotOf(doc), "PlotToDevice", {Empty()})), ChannelClient::kFail);
    program.terminate();
}

TEST_F(PlotEndToEnd, DeviceOutputGoesBesideTheDrawingAsPng)
{
    const qint64 plot = PlotOfDrawingOn("PNG");
    ASSERT_NE(plot, 0);
    const QJsonObject plotted = client.Call(plot, "PlotToDevice", {Text("Layout1")});
    EXPECT_EQ(ChannelClient::Hr(plotted), 0);
    EXPECT_TRUE(Success(plotted));
    EXPECT_TRUE(FileBytes(Path("work/plotted-Layout1.png")).startsWith("\x89PNG"));
    program.terminate();
}

TEST_F(PlotEndToEnd, ASheetPlotsWhatItsViewportShowsOfTheModel)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf makes the drawing";
    // A circle in the model, and a sheet whose one viewport looks at it, the
    // circle in the middle of the viewport; both plot to the PNG device.
    const QString drawing = Path("work/viewed.dxf");
    ASSERT_FALSE(PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                  "d = ezdxf.new('R2018')\n"
                                                  "d.modelspace().add_circle((50, 25), 10)\n"
                                                  "sheet = d.layout('Layout1')\n"
                                                  "sheet.add_viewport(center=(150, 100), size=(200, 150),\n"
                                                  "                   view_center_point=(50, 25), view_height=60)\n"
                                                  "for layout in d.layouts:\n"
                                                  "    layout.dxf_layout.dxf.plot_configuration_file = 'PNG'\n"
                                                  "d.saveas(sys.argv[1])\n"),
                                   {drawing})
                     .isNull());
    const qint64 opened = Opened(drawing);
    ASSERT_NE(opened, 0);
    const QJsonObject plotted = client.Call(PlotOf(opened), "PlotToDevice", {Text("Layout1")});
    ASSERT_EQ(ChannelClient::Hr(plotted), 0);
    const QImage sheet(Path("work/viewed-Layout1.png"));
    ASSERT_FALSE(sheet.isNull());

    // The viewport's frame fills the page's height, at a tenth of the width
    // from either side or further out: between, the middle row crosses only
    // the circle, twice.
    int dark = 0;
    const int middle = sheet.height() / 2;
    for (int x = sheet.width() / 10; x < sheet.width() * 9 / 10; ++x)
        dark += qGray(sheet.pixel(x, middle)) < 128 ? 1 : 0;
    EXPECT_GE(dark, 2) << "the viewport shows nothing of the model";
    program.terminate();
}

TEST_F(PlotEndToEnd, APdfPageTakesTheLayoutsPaperTurnAndScale)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf makes the drawing";
    // One sheet a case, each holding the same 100 by 50 box with its lower
    // left corner at (10, 10) and set up on its own paper.
    const QString drawing = Path("work/papers.dxf");
    ASSERT_FALSE(
        PythonCodePrinted(
            QStringLiteral("import sys, ezdxf\n"
                           "d = ezdxf.new('R2018')\n"
                           "def sheet(name, **setup):\n"
                           "    s = d.layouts.new(name)\n"
                           "    s.page_setup(device='PDF', **setup)\n"
                           "    for v in s.viewports():\n"
                           "        s.delete_entity(v)\n"
                           "    s.add_lwpolyline([(10, 10), (110, 10), (110, 60), (10, 60)], close=True)\n"
                           "    return s.dxf_layout.dxf\n"
                           "sheet('Across', size=(420, 297), margins=(0, 0, 0, 0), scale=(1, 1))\n"
                           "sheet('Turned', size=(420, 297), margins=(0, 0, 0, 0), scale=(1, 1), rotation=1)\n"
                           "sheet('Half', size=(420, 297), margins=(10, 10, 10, 10), scale=(1, 2))\n"
                           "fit = sheet('Fitted', size=(420, 297), margins=(10, 10, 10, 10), scale=0)\n"
                           "fit.plot_layout_flags |= 16\n"
                           "sheet('Inches', size=(11, 8.5), units='inch', margins=(0, 0, 0, 0), scale=(1, 25.4))\n"
                           "named = sheet('Named', size=(210, 297), margins=(0, 0, 0, 0), scale=(1, 1))\n"
                           "named.paper_width = named.paper_height = 0\n"
                           "named.paper_size = 'ISO_A4_(210.00_x_297.00_MM)'\n"
                           "none = sheet('Unnamed', size=(210, 297), margins=(0, 0, 0, 0), scale=(1, 1))\n"
                           "none.paper_width = none.paper_height = 0\n"
                           "none.paper_size = ''\n"
                           "d.saveas(sys.argv[1])\n"),
            {drawing})
            .isNull());
    const qint64 opened = Opened(drawing);
    ASSERT_NE(opened, 0);
    const qint64 plot = PlotOf(opened);
    ASSERT_NE(plot, 0);

    // The page in millimetres and where the box lands on it, from the top left.
    struct Case
    {
        const char* layout;
        QSizeF page;
        QRectF box;
    };
    const Case cases[] = {
        {"Across", {420, 297}, QRectF(QPointF(10, 237), QPointF(110, 287))},
        // Turned a quarter counter-clockwise: the paper's bottom edge is on the right.
        {"Turned", {297, 420}, QRectF(QPointF(237, 310), QPointF(287, 410))},
        // Half size, from the printable area's corner 10 mm in.
        {"Half", {420, 297}, QRectF(QPointF(15, 257), QPointF(65, 282))},
        // Fitted into the printable area and centred there.
        {"Fitted", {420, 297}, QRectF(QPointF(10, 48.5), QPointF(410, 248.5))},
        // A millimetre a drawing unit on Letter across, the scale given in inches.
        {"Inches", {279.4, 215.9}, QRectF(QPointF(10, 155.9), QPointF(110, 205.9))},
        // No size filed: the media's name gives it.
        {"Named", {210, 297}, QRectF(QPointF(10, 237), QPointF(110, 287))},
        // No paper at all: A4 across, the drawing fitted inside a twentieth of the page.
        {"Unnamed", {297, 210}, QRectF(QPointF(14.85, 38.2), QPointF(282.15, 171.8))},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.layout);
        const QString target = Path(QStringLiteral("work/%1.pdf").arg(QLatin1String(item.layout)));
        const QJsonObject plotted = client.Call(plot, "PlotToFile", {Text(target), Text(item.layout)});
        ASSERT_EQ(ChannelClient::Hr(plotted), 0);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None);
        ASSERT_EQ(pdf.pageCount(), 1);
        const QSizeF points = pdf.pagePointSize(0);
        EXPECT_NEAR(points.width(), item.page.width() * 72 / 25.4, 1.0);
        EXPECT_NEAR(points.height(), item.page.height() * 72 / 25.4, 1.0);

        // Four pixels a millimetre; the box is all that is drawn.
        const QImage page = pdf.render(0, (item.page * 4).toSize());
        ASSERT_FALSE(page.isNull());
        QRect dark;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                if (qAlpha(pixel) > 128 && qGray(pixel) < 160)
                    dark |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(dark.isEmpty()) << "nothing is drawn";
        const QRectF found(dark.left() / 4.0, dark.top() / 4.0, dark.width() / 4.0, dark.height() / 4.0);
        EXPECT_NEAR(found.left(), item.box.left(), 1.5);
        EXPECT_NEAR(found.right(), item.box.right(), 1.5);
        EXPECT_NEAR(found.top(), item.box.top(), 1.5);
        EXPECT_NEAR(found.bottom(), item.box.bottom(), 1.5);
    }
    program.terminate();
}

} // namespace
