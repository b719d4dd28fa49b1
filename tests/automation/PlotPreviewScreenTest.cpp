// End-to-end under a virtual X server: a client's DisplayPlotPreview shows the
// layout's page in the program's print preview and waits there; a plot asked
// for meanwhile finds the engine busy, says so in a message box unless quiet,
// and fails; closing the preview ends the call, and the next plot succeeds.
// Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/AutomationClient.h"
#include "tests/support/ScreenTest.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <utility>

namespace {

class PlotPreviewScreen : public ScreenTest<AutomationSessionTest>
{
protected:
    QString Xdo(const QStringList& arguments) const { return Tool(QStringLiteral("xdotool"), arguments); }
    // How many pixels of the screen's middle row are paper white.
    int WhiteAcrossTheMiddle(const QString& name) const
    {
        const QImage image = Screenshot(name);
        int white = 0;
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, image.height() / 2) == QColor(Qt::white) ? 1 : 0;
        return white;
    }
};

TEST_F(PlotPreviewScreen, ThePreviewShowsThePageAndAPlotMeanwhileFindsTheEngineBusy)
{
    // A drawing whose model layout plots on the PDF device.
    const QString drawing = Write("work/sheet.dxf", "0\nSECTION\n2\nENTITIES\n"
                                                    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n50\n31\n0\n"
                                                    "0\nENDSEC\n0\nEOF\n");
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo", drawing}, OnTheDisplay()));
    ASSERT_FALSE(MainWindow(1000, 800).isEmpty()) << "no main window";
    const QString saved = Path("work/saved.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13)})), 0);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("none_device", "PDF");
    const QString plotted = Write("work/plotted.dxf", QString::fromLatin1(text));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    doc = ChannelClient::ObjectOf(client.Call(documents, "Open", {Text(plotted)}));
    ASSERT_NE(doc, 0);
    const qint64 plot = ChannelClient::ObjectOf(client.Get(doc, "Plot"));
    ASSERT_NE(plot, 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(plot, "QuietErrorMode", Int(0))), 0);
    // The opened drawing's view, once two shots in a row agree on it.
    int whiteBefore = WhiteAcrossTheMiddle(QStringLiteral("plot-preview-before.png"));
    WaitUntil([&] {
        return std::exchange(whiteBefore, WhiteAcrossTheMiddle(QStringLiteral("plot-preview-before.png"))) ==
               whiteBefore;
    });

    const QJsonObject previewIds =
        client.Request({{"op", "getIDsOfNames"}, {"object", plot}, {"names", QJsonArray{"DisplayPlotPreview"}}});
    const int previewing = client.Send({{"op", "invoke"},
                                        {"object", plot},
                                        {"dispid", previewIds["dispids"].toArray().at(0)},
                                        {"flags", 1},
                                        {"args", QJsonArray{Int(1)}}});
    const QString preview = WindowNamed(QStringLiteral("Print Preview"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview window";
    int whiteShown = 0;
    WaitUntil([&] {
        return (whiteShown = WhiteAcrossTheMiddle(QStringLiteral("plot-preview-screenshot.png"))) > whiteBefore + 100;
    });
    EXPECT_GT(whiteShown, whiteBefore + 100) << "the preview shows no page";

    // A plot while the preview holds the engine: the busy message, then a failure.
    const QString target = Path("work/meanwhile.pdf");
    const QJsonObject plotIds =
        client.Request({{"op", "getIDsOfNames"}, {"object", plot}, {"names", QJsonArray{"PlotToFile"}}});
    const int plotting = client.Send({{"op", "invoke"},
                                      {"object", plot},
                                      {"dispid", plotIds["dispids"].toArray().at(0)},
                                      {"flags", 1},
                                      {"args", QJsonArray{Text(target), Text("Model")}}});
    const QString busy = WindowNamed(QStringLiteral("Job Already In Progress"));
    ASSERT_FALSE(busy.isEmpty()) << "no busy message";
    Xdo({"windowfocus", "--sync", busy});
    Xdo({"key", "Return"});
    const QJsonObject refused = client.Await(plotting);
    EXPECT_EQ(ChannelClient::Hr(refused), ChannelClient::kFail);
    EXPECT_FALSE(ChannelClient::ValueOf(refused).toBool());

    // Quiet: the same failure with no message to answer.
    EXPECT_EQ(ChannelClient::Hr(client.Put(plot, "QuietErrorMode", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(plot, "PlotToFile", {Text(target), Text("Model")})), ChannelClient::kFail);
    EXPECT_FALSE(QFile::exists(target));

    // Closing the preview ends the call; the engine is free again.
    Xdo({"windowfocus", "--sync", preview});
    Xdo({"key", "Escape"});
    EXPECT_EQ(ChannelClient::Hr(client.Await(previewing)), 0);
    const QJsonObject after = client.Call(plot, "PlotToFile", {Text(target), Text("Model")});
    EXPECT_EQ(ChannelClient::Hr(after), 0);
    EXPECT_TRUE(ChannelClient::ValueOf(after).toBool());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    program.kill();
}

} // namespace
