// End-to-end: CLIPCOPY of the real `orvel` puts the drawing on the X
// clipboard as an embedded drawing too: a token for its storage, the object
// descriptor, and the picture in both metafile forms, which another program
// reads and can play.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/DrawingFile.h"
#include "tests/support/VirtualDisplay.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Runs the real program on a private X display, has it copy a drawing of four lines, and checks
// the clipboard from a separate process. The fixture brings up the drawing library and the
// display, writes the source drawing, and turns the reader program's output into a map from format
// name to bytes. One test reads the clipboard while the copying program is still open; the other
// lets it exit with a clipboard manager running and reads afterwards. Reader, copier and manager
// must all get the environment from OnDisplay(), since a clipboard belongs to one display.
class OleCopyOnScreen : public ::testing::Test, protected PrivateProgramHome
{
protected:
    void SetUp() override
    {
        // Comes before the possible skip because googletest calls TearDown() after a skipped
        // SetUp() too, so odUninitialize() there always has its counterpart.
        odInitialize(nullptr);
        // An empty answer means the display is up and `display` can be used; otherwise the text is
        // the reason shown for the skip.
        if (const QString why = xvfb.StartWhenInstalled(display); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    void TearDown() override
    {
        // The first test leaves the program running on purpose, so it is ended here, before the
        // display it is connected to goes away.
        if (copier.state() != QProcess::NotRunning) {
            copier.kill();
            copier.waitForFinished();
        }
        xvfb.Stop();
        odUninitialize();
    }
    // A drawing of a 100 by 50 rectangle of four lines.
    QString RectangleDrawing()
    {
        // Declared before the database so that it is destroyed after it.
        OdStaticRxObject<OdDbHostAppServices> host;
        OdDbDatabasePtr db = host.createDatabase(true);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        const OdGePoint3d corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        for (int i = 0; i < 4; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(corners[i]);
            // The modulo closes the outline: for i = 3 the line runs from (0, 50) back to corner
            // 0.
            line->setEndPoint(corners[(i + 1) % 4]);
            model->appendOdDbEntity(line);
        }
        return WriteDxfFile(*db, Path(QStringLiteral("work/rectangle.dxf")));
    }
    QProcessEnvironment OnDisplay() const { return VirtualDisplay::ShowingOn(ProgramEnvironment(true), display); }
    // The clipboard's entries of `formats`, as another program reads them.
    QMap<QString, QByteArray> ReadClipboard(const QStringList& formats)
    {
        QProcess reader;
        reader.setProcessEnvironment(OnDisplay());
        reader.start(QStringLiteral(ORVEL_CLIPBOARD_READER), formats);
        reader.waitForFinished(kPatientMs);
        QMap<QString, QByteArray> entries;
        // The reader prints one line per format: the name, a tab, then the data in base64.
        for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            // A "-" stands for a format that could not be had. It gets no entry, so contains() is
            // false and a lookup gives empty bytes. The empty piece after the last newline has a
            // single part and is dropped here too.
            if (parts.size() == 2 && parts[1] != "-")
                entries.insert(QString::fromUtf8(parts[0]), QByteArray::fromBase64(parts[1]));
        }
        return entries;
    }

    VirtualDisplay xvfb;
    QString display;
    // A member rather than a local, so that TearDown() can end the process even when an ASSERT
    // leaves the test early.
    QProcess copier;
};

// Reads little-endian UTF-16 from byte `at` up to a zero unit or the end of the data; a lone last
// byte is ignored.
QString Utf16At(const QByteArray& bytes, int at)
{
    QString text;
    for (int i = at; i + 1 < bytes.size(); i += 2) {
        // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the other
        // half of the unit.
        const char16_t unit = char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (!unit)
            break;
        text.append(QChar(unit));
    }
    return text;
}

TEST_F(OleCopyOnScreen, TheCopyCarriesTheEmbeddedDrawingItsDescriptorAndAPlayablePicture)
{
    const QString source = RectangleDrawing();
    const QString script =
        Write(QStringLiteral("work/copy.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_CLIPCOPY ALL\n\n"));
    // The copying program stays open: the clipboard's data lives in it.
    copier.setProcessEnvironment(OnDisplay());
    copier.setWorkingDirectory(Path("work"));
    copier.start(OrvelProgramPath(), {"-nologo", "-b", script, source});
    // The wait's outcome is not looked at; the ASSERT after it repeats the condition and prints
    // the log if the message never came.
    WaitUntil([&] { return CommandLog().contains(QStringLiteral("4 entities copied.")); });
    ASSERT_TRUE(CommandLog().contains(QStringLiteral("4 entities copied."))) << CommandLog().toStdString();

    const QMap<QString, QByteArray> entries = ReadClipboard(
        {"Embed Source", "Object Descriptor", "Windows Metafile", "Enhanced Metafile", "Orvel.Drawing.5"});
    EXPECT_TRUE(entries.contains("Orvel.Drawing.5"));
    // A token of the copying process, never an address.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(QString::fromLatin1(entries["Embed Source"]))
                    .hasMatch())
        << entries["Embed Source"].toStdString();

    const QByteArray descriptor = entries["Object Descriptor"];
    // Fatal on a mismatch, because the reads below use fixed offsets up to the end of these 120
    // bytes.
    ASSERT_EQ(descriptor.size(), 120);
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData()), 120u);
    EXPECT_EQ(descriptor.mid(4, 16).toHex(), QByteArray("8edc2e9eb3811642a4ce17792193f738"));
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData() + 20), 1u);    // content aspect
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData() + 40), 0x20u); // status
    // Offsets of the two names. Each is 16 characters and a zero, 34 bytes in UTF-16, so the first
    // runs from 52 to 86 and the second from 86 to 120, the full size.
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData() + 44), 52u);
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData() + 48), 86u);
    EXPECT_EQ(Utf16At(descriptor, 52), QStringLiteral("ORVELQT.Document"));
    EXPECT_EQ(Utf16At(descriptor, 86), QStringLiteral("ORVELQT.Document"));

    const QByteArray windows = entries["Windows Metafile"];
    const QByteArray enhanced = entries["Enhanced Metafile"];
    ASSERT_FALSE(windows.isEmpty());
    ASSERT_EQ(enhanced.size(), windows.size() + 1);
    EXPECT_EQ(enhanced.at(enhanced.size() - 1), '\0');
    EXPECT_EQ(enhanced.left(windows.size()), windows);

    // The picture plays: the rectangle's lines come out dark on white.
    QPicture picture;
    picture.setData(windows.constData(), uint(windows.size()));
    const QRect bounds = picture.boundingRect();
    // The width is a divisor in the next line.
    ASSERT_GT(bounds.width(), 0);
    // Keeps the picture's proportions: bounds twice as wide as high give 400 by 201. The added 1
    // keeps the height above zero for a flat picture.
    QImage image(400, 400 * bounds.height() / bounds.width() + 1, QImage::Format_RGB32);
    // Red counts neither as white nor as dark (its lightness is 127), so both counts below can
    // only come from what the picture paints.
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        painter.scale(double(image.width()) / bounds.width(), double(image.height()) / bounds.height());
        painter.drawPicture(0, 0, picture);
    }
    int white = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            white += colour == Qt::white;
            dark += colour.lightness() < 100;
        }
    EXPECT_GT(white, image.width() * image.height() / 2);
    EXPECT_GT(dark, 0);
}

// The copy outlives the program that made it: as the program ends, with its
// embedded-drawing server revoked, the desktop's clipboard manager is handed
// every entry, and another program still reads the drawing, its descriptor
// and its picture afterwards.
TEST_F(OleCopyOnScreen, TheCopyOutlivesTheProgramThroughTheClipboardManager)
{
#ifndef ORVEL_CLIPBOARD_MANAGER
    GTEST_SKIP() << "the clipboard manager needs the X protocol library (libxcb)";
#else
    QProcess manager;
    manager.setProcessEnvironment(OnDisplay());
    manager.start(QStringLiteral(ORVEL_CLIPBOARD_MANAGER));
    // The manager must be running before the copier starts, or nobody would be there to take the
    // entries over when it exits.
    ASSERT_TRUE(manager.waitForReadyRead(kPatientMs));
    ASSERT_TRUE(manager.readLine().startsWith("ready"));

    const QString source = RectangleDrawing();
    const QString script =
        Write(QStringLiteral("work/copy.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_CLIPCOPY ALL\n\n_EXIT\n"));
    copier.setProcessEnvironment(OnDisplay());
    copier.setWorkingDirectory(Path("work"));
    copier.start(OrvelProgramPath(), {"-nologo", source, "-b", script});
    ASSERT_TRUE(copier.waitForFinished(60000)) << CommandLog().toStdString();
    EXPECT_EQ(copier.exitCode(), 0);
    ASSERT_TRUE(CommandLog().contains(QStringLiteral("4 entities copied."))) << CommandLog().toStdString();
    QByteArray said = manager.readAll();
    // Waits up to 50 times 200 ms, about ten seconds. The output is accumulated because the word
    // may arrive split over two reads.
    for (int i = 0; i < 50 && !said.contains("saved"); ++i) {
        manager.waitForReadyRead(200);
        said += manager.readAll();
    }
    EXPECT_TRUE(said.contains("saved")) << said.toStdString();

    // Read before the manager is killed: with the copier gone, the manager is what holds the data.
    const QMap<QString, QByteArray> entries =
        ReadClipboard({"Orvel.Drawing.5", "Object Descriptor", "Windows Metafile", "Enhanced Metafile"});
    manager.kill();
    manager.waitForFinished();
    EXPECT_EQ(entries.value("Object Descriptor").size(), 120);
    EXPECT_FALSE(entries.value("Windows Metafile").isEmpty());
    EXPECT_EQ(entries.value("Enhanced Metafile").size(), entries.value("Windows Metafile").size() + 1);
    // The drawing itself: the rectangle's four lines.
    OdStaticRxObject<OdDbHostAppServices> host;
    const QByteArray drawing = entries.value("Orvel.Drawing.5");
    ASSERT_FALSE(drawing.isEmpty());
    OdMemoryStreamPtr bytes = OdMemoryStream::createNew();
    bytes->putBytes(drawing.constData(), std::uint32_t(drawing.size()));
    // Writing left the position at the end; readFile() has to start from the first byte.
    bytes->rewind();
    OdDbDatabasePtr pasted = host.readFile(bytes.get());
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(pasted->getModelSpaceId().openObject());
    int lines = 0;
    // The cast gives null for an entity of another kind, so only lines are counted.
    for (OdDbObjectId id : model->entityIds())
        lines += !OdDbLine::cast(id.openObject()).isNull();
    EXPECT_EQ(lines, 4);
#endif
}

} // namespace
