// End-to-end: a client of the real program zooms and shades the current
// drawing's view through the Application, and regenerates, purges, loads a
// shape file, imports and exports through a Document.
#include "tests/support/AutomationClient.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

constexpr qint64 kViewsFalse = 1;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A DXF table entry or entity: its type line and its groups.
QString Entry(const QString& type, const QStringList& groups)
{
    return QStringLiteral("0\n") + type + QLatin1Char('\n') + groups.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

class ViewsAndDrawingEndToEnd : public AutomationSessionTest
{
protected:
    // Each test starts the program with a drawing of its own.
    void SetUp() override {}
    void StartWith(const QString& drawing) { StartSession({"-nologo", drawing}); }

    // The centre and height the drawing's view shows.
    QJsonArray Centre() { return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("VIEWCTR")})).toArray(); }
    double Size() { return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("VIEWSIZE")})).toDouble(); }

    // The drawing as the program saves it now.
    QString Saved(const QString& name)
    {
        const QString path = Path("work/" + name);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(path), Int(13)})), 0);
        return QString::fromUtf8(Bytes(path)).remove(QLatin1Char('\r'));
    }
};

TEST_F(ViewsAndDrawingEndToEnd, TheZoomFamilyMovesTheViewAndZoomPreviousTakesItBack)
{
    StartWith(Write("work/lines.dxf",
                    QStringLiteral("0\nSECTION\n2\nENTITIES\n") +
                        Entry("LINE", {"8", "0", "10", "0", "20", "0", "30", "0", "11", "100", "21", "40", "31", "0"}) +
                        QStringLiteral("0\nENDSEC\n0\nEOF\n")));
    // A centre given as text; the view is Magnify high around it.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomCenter", {Text("10,20"), Real(50)})), 0);
    EXPECT_NEAR(Centre().at(0).toDouble(), 10, 1e-6);
    EXPECT_NEAR(Centre().at(1).toDouble(), 20, 1e-6);
    EXPECT_NEAR(Size(), 50, 1e-6);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomCenter", {Int(3), Real(50)})), ChannelClient::kInvalidArgument);

    // A window is fitted with a margin around it.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomWindow", {Doubles({0, 0, 0}), Doubles({100, 40, 0})})), 0);
    EXPECT_NEAR(Centre().at(0).toDouble(), 50, 1e-6);
    EXPECT_NEAR(Centre().at(1).toDouble(), 20, 1e-6);
    EXPECT_GE(Size(), 40 * 1.02 - 1e-6);

    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomPrevious")), 0);
    EXPECT_NEAR(Centre().at(0).toDouble(), 10, 1e-6);
    EXPECT_NEAR(Size(), 50, 1e-6);

    // Absolute scaling shows a part of the view; the relative kinds are not provided.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomScaled", {Real(2), Int(0)})), 0);
    EXPECT_NEAR(Size(), 25, 1e-6);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomScaled", {Real(2), Int(1)})), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomScaled", {Real(2), Int(7)})), ChannelClient::kInvalidArgument);
    EXPECT_NEAR(Size(), 25, 1e-6);

    // Extents: the line's box with the margin, centred on it.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomExtents")), 0);
    EXPECT_NEAR(Centre().at(0).toDouble(), 50, 1e-6);
    EXPECT_NEAR(Centre().at(1).toDouble(), 20, 1e-6);

    // The shade mode is kept with the drawing's view.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(3)})), 0);
    EXPECT_TRUE(Saved("shaded.dxf").contains(QRegularExpression(QStringLiteral("\\n\\s*281\\s*\\n\\s*3\\s*\\n"))));

    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Update")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Regen", {Int(1)})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Regen", {Int(0)})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Regen", {Int(2)})), ChannelClient::kInvalidArgument);

    // Without a drawing nothing is zoomed.
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(documents, "Close")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomCenter", {Text("1,1"), Real(5)})), kViewsFalse);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomPrevious")), kViewsFalse);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(1)})), kViewsFalse);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomPickWindow")), kViewsFalse) << "nothing is asked";
    program.terminate();
}

TEST_F(ViewsAndDrawingEndToEnd, PurgeShapeFilesImportAndExportWorkOnTheDrawing)
{
    // An unused layer, and a block used only by another unused block.
    const QString tables = QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n") +
                           Entry("LAYER", {"2", "Spare", "70", "0", "62", "1", "6", "CONTINUOUS"}) +
                           QStringLiteral("0\nENDTAB\n0\nENDSEC\n");
    const QString blocks = QStringLiteral("0\nSECTION\n2\nBLOCKS\n") +
                           Entry("BLOCK", {"8", "0", "2", "Inner", "70", "0", "10", "0", "20", "0", "30", "0"}) +
                           Entry("LINE", {"8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1", "31", "0"}) +
                           Entry("ENDBLK", {"8", "0"}) +
                           Entry("BLOCK", {"8", "0", "2", "Outer", "70", "0", "10", "0", "20", "0", "30", "0"}) +
                           Entry("INSERT", {"8", "0", "2", "Inner", "10", "0", "20", "0", "30", "0"}) +
                           Entry("ENDBLK", {"8", "0"}) + QStringLiteral("0\nENDSEC\n");
    StartWith(Write("work/parts.dxf",
                    tables + blocks + QStringLiteral("0\nSECTION\n2\nENTITIES\n") +
                        Entry("LINE", {"8", "0", "10", "0", "20", "0", "30", "0", "11", "10", "21", "5", "31", "0"}) +
                        QStringLiteral("0\nENDSEC\n0\nEOF\n")));
    const QString before = Saved("before.dxf");
    ASSERT_TRUE(before.contains(QStringLiteral("\nSpare\n")));
    ASSERT_TRUE(before.contains(QStringLiteral("\nOuter\n")));

    // One pass: what only the purged block used stays until the next.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "PurgeAll")), 0);
    const QString purged = Saved("purged.dxf");
    EXPECT_FALSE(purged.contains(QStringLiteral("\nSpare\n")));
    EXPECT_FALSE(purged.contains(QStringLiteral("\nOuter\n")));
    EXPECT_TRUE(purged.contains(QStringLiteral("\nInner\n")));
    EXPECT_TRUE(purged.contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s*\\n0\\n")))) << "layer 0 stays";
    EXPECT_TRUE(purged.contains(QStringLiteral("\nStandard\n")));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "PurgeAll")), 0);
    EXPECT_FALSE(Saved("again.dxf").contains(QStringLiteral("\nInner\n")));

    // An audit of a sound drawing changes nothing.
    const qsizetype lines = Saved("unaudited.dxf").count(QStringLiteral("\nLINE\n"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "AuditInfo", {Int(-1)})), 0);
    EXPECT_EQ(Saved("audited.dxf").count(QStringLiteral("\nLINE\n")), lines);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "AuditInfo", {Text("often")})), 0x80020005);

    // A shape file is found first; the style keeps the name as it was given.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "LoadShapeFile", {Text(Path("work/nowhere.shx"))})),
              ChannelClient::kInvalidArgument);
    const QString shapes = Write("work/symbols.shx", QStringLiteral("shapes"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "LoadShapeFile", {Text(shapes)})), 0);
    EXPECT_TRUE(Saved("shapes.dxf").contains(QStringLiteral("\n") + shapes + QStringLiteral("\n")));

    // Import reads a drawing's model space into this one at the scale given.
    const QString circle =
        Write("work/circle.dxf", QStringLiteral("0\nSECTION\n2\nENTITIES\n") +
                                     Entry("CIRCLE", {"8", "0", "10", "50", "20", "0", "30", "0", "40", "3"}) +
                                     QStringLiteral("0\nENDSEC\n0\nEOF\n"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Import", {Text(circle), Int(4), Real(2)})),
              ChannelClient::kInvalidArgument);
    EXPECT_EQ(
        ChannelClient::Hr(client.Call(doc, "Import", {Text(Path("work/notes.txt")), Doubles({0, 0, 0}), Real(2)})),
        ChannelClient::kInvalidArgument);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Import", {Text(circle), Doubles({0, 0, 0}), Real(2)})), 0);
    const QString imported = Saved("imported.dxf");
    EXPECT_TRUE(imported.contains(QRegularExpression(QStringLiteral("\\n\\s*10\\s*\\n100(\\.0+)?\\s*\\n"))));
    EXPECT_TRUE(imported.contains(QRegularExpression(QStringLiteral("\\n\\s*40\\s*\\n6(\\.0+)?\\s*\\n"))));

    // Export writes the current layout's view in the format named.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(Path("work/view")), Text("PDF"), Missing()})), 0);
    EXPECT_TRUE(Bytes(Path("work/view.pdf")).startsWith("%PDF"));
    // A raster is drawn by the host's bitmap device: the drawing in black on white paper.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(Path("work/view")), Text("PNG"), Missing()})), 0);
    const QImage raster(Path("work/view.png"));
    ASSERT_FALSE(raster.isNull());
    int dark = 0, paper = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            (qGray(raster.pixel(x, y)) < 128 ? dark : paper) += 1;
    EXPECT_GT(dark, 20);
    EXPECT_GT(paper, dark);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(Path("work/copy.dxf")), Text("dxf"), Missing()})), 0);
    EXPECT_TRUE(Bytes(Path("work/copy.dxf")).contains("CIRCLE"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(Path("work/view")), Text("XYZ"), Missing()})),
              ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(""), Text("PDF"), Missing()})),
              ChannelClient::kInvalidArgument);
    program.terminate();
}

TEST_F(ViewsAndDrawingEndToEnd, MSpaceMovesBetweenTheSheetAndItsFloatingViewport)
{
    // A sheet with its overall viewport and one floating viewport.
    StartWith(Write("work/sheet.dxf", QStringLiteral("0\nSECTION\n2\nENTITIES\n") +
                                          Entry("VIEWPORT", {"8", "0", "67", "1", "10", "6", "20", "4.5", "30", "0",
                                                             "40", "12", "41", "9", "68", "1", "69", "1"}) +
                                          Entry("VIEWPORT", {"8", "0", "67", "1", "10", "5", "20", "5", "30", "0", "40",
                                                             "4", "41", "3", "68", "2", "69", "2"}) +
                                          QStringLiteral("0\nENDSEC\n0\nEOF\n")));
    // Model space has no floating viewport to go through.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "MSpace")).toBool(), false);
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "MSpace", Int(-1))), 0x80004005);

    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveSpace", Int(0))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "MSpace")).toBool(), false);
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "MSpace", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "MSpace")).toBool(), true);
    // Only VARIANT_TRUE counts as true: 1 goes back to the sheet.
    ASSERT_EQ(ChannelClient::Hr(client.Put(doc, "MSpace", Int(1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "MSpace")).toBool(), false);
    program.terminate();
}

// A client's SaveAs writes the version its save type names, or, for a type
// the type library does not list, the version the drawing was read from. A
// type naming a release older than any this program writes is refused: the
// file already under that name stays as it was, instead of a newer drawing
// being written there and reported as saved.
TEST_F(ViewsAndDrawingEndToEnd, SaveAsWritesTheVersionItsTypeNamesOrNothing)
{
    StartWith(Write("work/r2000.dxf",
                    QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                                   "0\nSECTION\n2\nENTITIES\n") +
                        Entry("LINE", {"8", "0", "10", "0", "20", "0", "30", "0", "11", "5", "21", "5", "31", "0"}) +
                        QStringLiteral("0\nENDSEC\n0\nEOF\n")));
    struct Case
    {
        int type;
        const char* version; // null: refused
    };
    const Case cases[] = {
        {13, "AC1015"}, {1, "AC1009"},  {25, "AC1018"}, {37, "AC1021"},
        {60, "AC1015"}, {-1, "AC1015"}, {-5, nullptr},  {-4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString target = Write(QStringLiteral("work/type%1.dxf").arg(c.type), QStringLiteral("kept"));
        const qint64 hr = ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(target), Int(c.type)}));
        if (c.version) {
            EXPECT_EQ(hr, 0);
            EXPECT_EQ(PrivateProgramHome::DxfHeaderValue(target, QStringLiteral("$ACADVER")), QLatin1String(c.version));
        } else {
            EXPECT_EQ(hr, ChannelClient::kFail);
            EXPECT_EQ(Bytes(target), QByteArray("kept"));
        }
    }
    program.terminate();
}

} // namespace
