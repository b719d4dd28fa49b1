// End-to-end: a PDF underlay in a drawing opened by the real program is drawn
// from its page, as the PDF module renders it and the program's colour key
// turns it into a raster image: what is printed covers the drawing, faded as
// the underlay says, and the page's paper lets the drawing's own paper show.
#include "tests/support/AutomationClient.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A page two inches across and one high, its left half printed black.
void WriteHalfPrintedPage(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(2, 1), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 72, 72), Qt::black);
}

QString UnderlayEntry(const QStringList& groups)
{
    return groups.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The page placed at the origin ten units an inch (20 × 10), faded by `fade`.
QString UnderlayDrawing(const QString& pdf, int fade)
{
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") +
           UnderlayEntry({"0",   "PDFUNDERLAY",
                          "5",   "F40",
                          "100", "AcDbEntity",
                          "8",   "0",
                          "100", "AcDbUnderlayReference",
                          "340", "F30",
                          "10",  "0",
                          "20",  "0",
                          "30",  "0",
                          "41",  "10",
                          "42",  "10",
                          "43",  "10",
                          "50",  "0",
                          "280", "2",
                          "281", "100",
                          "282", QString::number(fade)}) +
           QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n") +
           UnderlayEntry({"0", "PDFDEFINITION", "5", "F30", "100", "AcDbUnderlayDefinition", "1", pdf, "2", "1"}) +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

class PdfUnderlayEndToEnd : public AutomationProgramTest
{
protected:
    void SetUp() override { ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0); }
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }

    // The drawing exported as a picture by a client of the running program.
    QImage Exported(const QString& drawing, const QString& name)
    {
        Start({"-nologo", drawing});
        ChannelClient client;
        EXPECT_TRUE(client.Connect(PublicChannel()));
        const qint64 app = client.ActiveApplication();
        const qint64 doc = WaitForActiveDocument(client, app);
        EXPECT_NE(doc, 0);
        const QString target = Path(QStringLiteral("work/") + name);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Export", {Text(target), Text("PNG"), Missing()})), 0);
        program.terminate();
        program.waitForFinished();
        return QImage(target + QStringLiteral(".png"));
    }
};

TEST_F(PdfUnderlayEndToEnd, ThePrintedPartOfThePageShowsFadedAndItsPaperIsTransparent)
{
    const QString pdf = Path("work/page.pdf");
    WriteHalfPrintedPage(pdf);
    struct Case
    {
        int fade;
        int printed; // the grey of the printed half on white paper
    };
    // Faded by 60 % towards the white paper: 0.6 × 255.
    const Case cases[] = {{0, 0}, {60, 153}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        const QString name = QStringLiteral("underlay%1").arg(c.fade);
        const QImage picture =
            Exported(Write(QStringLiteral("work/%1.dxf").arg(name), UnderlayDrawing(pdf, c.fade)), name);
        ASSERT_FALSE(picture.isNull());
        // The 20 × 10 page fills the sheet inside its 5 % margins, centred.
        const double innerWidth = picture.width() * 0.9;
        const double innerHeight = picture.height() * 0.9;
        const double scale = std::min(innerWidth / 20, innerHeight / 10);
        const QPointF centre(picture.width() / 2.0, picture.height() / 2.0);
        const auto at = [&](double x, double y) {
            return picture.pixel(int(centre.x() + (x - 10) * scale), int(centre.y() - (y - 5) * scale));
        };
        EXPECT_NEAR(qGray(at(5, 5)), c.printed, 3) << "the printed half";
        EXPECT_EQ(at(15, 5), qRgb(255, 255, 255)) << "the page's paper keyed out, not its own white";
    }
}

} // namespace
