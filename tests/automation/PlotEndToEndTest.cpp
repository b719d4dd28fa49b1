// End-to-end: a client of the real program plots a drawing's layouts through
// its Plot object, to a PDF whose pages the client can count.
#include "tests/support/AutomationClient.h"
#include "tests/support/PythonRun.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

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
        const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
        return ChannelClient::ObjectOf(client.Call(documents, "Open", {Text(plotted)}));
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
    // A layout that names a device not configured here plots nothing (one
    // that names none plots to the PDF device).
    const qint64 elsewhere = DrawingPlottedOn("NoSuchPlotter");
    ASSERT_NE(elsewhere, 0);
    const QJsonObject unconfigured = client.Call(PlotOf(elsewhere), "PlotToFile", {Text(target), Empty()});
    EXPECT_EQ(ChannelClient::Hr(unconfigured), ChannelClient::kFail);
    EXPECT_FALSE(Success(unconfigured));
    EXPECT_FALSE(QFile::exists(target));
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
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    const qint64 opened = ChannelClient::ObjectOf(client.Call(documents, "Open", {Text(drawing)}));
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

} // namespace
