// A drawing read on a thread ahead of its open: the open that takes it over
// gives what the open would have read, tells the editor the same events in
// the same order, says the same warnings and fails as that read fails; the
// file is read once, as it was when the read began; what is no DXF text is
// left to the open; and a read nobody takes goes with its thread.
#include "DrawingTestSupport.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxEventReactor.h"
#include "platform/drawing/db/DrawingReadInAdvance.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

class ReadEvents : public OdRxEventReactor
{
public:
    void addRef() override {}
    void release() override {}
    void databaseConstructed(OdDbDatabase*) override { log << QStringLiteral("constructed"); }
    void beginDxfIn(OdDbDatabase*) override { log << QStringLiteral("beginIn"); }
    void abortDxfIn(OdDbDatabase*) override { log << QStringLiteral("abortIn"); }
    void dxfInComplete(OdDbDatabase*) override { log << QStringLiteral("inComplete"); }
    QStringList log;
};

// What one open of a file gave: the drawing written back as text (empty when
// it threw), the error code and line it threw, the editor's events and the
// warnings said.
struct Opened
{
    QByteArray text;
    int error = 0;
    int line = 0;
    QStringList events;
    std::vector<QString> warnings;
};

class DrawingReadInAdvanceTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        odrxEvent()->addReactor(&events);
    }
    void TearDown() override
    {
        odrxEvent()->removeReactor(&events);
        DrawingTest::TearDown();
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QSaveFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.commit());
        return path;
    }

    // Starts reading `path` ahead, as the program's start does, on a database
    // of the services' class; `beforeRead` hears the thread it runs on.
    void StartAhead(DrawingReadInAdvance& ahead)
    {
        OdDbDatabasePtr db = OdDbDatabase::cast(services.databaseClass()->create());
        ahead.Start(db, [this](OdDbDatabase*) { readOn = std::this_thread::get_id(); });
    }

    // Opens `path` as the program's open does: a file read ahead by `ahead`
    // is taken over, from the file the read opened.
    OdDbDatabasePtr ReadFile(const QString& path, DrawingReadInAdvance* ahead)
    {
        if (!ahead || !ahead->IsFor(OdString(path)))
            return services.readFile(OdString(path));
        const OdStreamBufPtr stream(ahead->Stream());
        OdDbDatabasePtr db = takeOverReadInAdvance(&services, *ahead);
        return db.isNull() ? services.readFile(stream.get()) : db;
    }

    Opened Open(const QString& path, DrawingReadInAdvance* ahead = nullptr)
    {
        events.log.clear();
        services.warnings.clear();
        Opened opened;
        try {
            OdDbDatabasePtr db = ReadFile(path, ahead);
            opened.events = events.log; // before the write tells its own
            opened.text = dxfOf(db.get());
        } catch (const OdError_DxfRead& e) {
            opened.error = e.code();
            opened.line = e.line();
        } catch (const OdError& e) {
            opened.error = e.code();
        }
        if (opened.events.isEmpty())
            opened.events = events.log;
        opened.warnings = services.warnings;
        return opened;
    }

    QTemporaryDir folder;
    ReadEvents events;
    std::thread::id readOn;
};

// Two lines, one with a colour that does not fit its group (the read warns
// of it and keeps the default).
QByteArray TwoLines()
{
    return QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n"
                      "0\nLINE\n5\n2A\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"
                      "0\nLINE\n5\n2B\n8\n0\n62\n99999\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
                      "0\nENDSEC\n0\nEOF\n");
}

TEST_F(DrawingReadInAdvanceTest, TheOpenThatTakesTheReadGivesWhatItsOwnReadGives)
{
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    const Case cases[] = {
        {"a drawing with a warning", TwoLines()},
        {"a drawing of the default contents", dxfOf(newDrawing().get())},
        {"a text cut short", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n")},
        {"a group code out of range", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n5000\n0\n0\nENDSEC\n0\nEOF\n")},
        {"a file that is not a drawing", QByteArray("hello\n")},
        {"a DWG file", QByteArray("AC1027\0\0\0\0\0\0\0\0\0\0\0\0", 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("drawing.dxf"), c.text);
        const Opened read = Open(path);
        DrawingReadInAdvance ahead(path);
        ASSERT_TRUE(ahead.Readable());
        StartAhead(ahead);
        const Opened taken = Open(path, &ahead);
        EXPECT_FALSE(ahead.IsFor(OdString(path))) << "the read is taken once";
        EXPECT_EQ(taken.text, read.text);
        EXPECT_EQ(taken.error, read.error);
        EXPECT_EQ(taken.line, read.line);
        EXPECT_EQ(taken.events, read.events);
        EXPECT_EQ(taken.warnings, read.warnings);
    }
    // The drawing was read on a thread of its own, and its warning said.
    EXPECT_NE(readOn, std::this_thread::get_id());
    const QString path = Write(QStringLiteral("drawing.dxf"), TwoLines());
    DrawingReadInAdvance ahead(path);
    StartAhead(ahead);
    const Opened taken = Open(path, &ahead);
    ASSERT_EQ(taken.warnings.size(), 1u);
    EXPECT_TRUE(taken.warnings[0].contains(u"99999")) << taken.warnings[0].toStdString();
    EXPECT_EQ(taken.events.join(u','), QStringLiteral("constructed,beginIn,inComplete"));
}

TEST_F(DrawingReadInAdvanceTest, TheFileIsReadOnceAsItWasWhenTheReadBegan)
{
    ASSERT_TRUE(folder.isValid());
    const QString path = Write(QStringLiteral("plan.dxf"), TwoLines());
    DrawingReadInAdvance ahead(path);
    StartAhead(ahead);
    // Saved over while the program starts: the open takes what was read.
    Write(QStringLiteral("plan.dxf"), dxfOf(newDrawing().get()));
    OdDbDatabasePtr db = ReadFile(path, &ahead);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    ASSERT_FALSE(space.isNull());
    EXPECT_EQ(space->entityIds().size(), 2u);
    // The next open of the file reads it as it is now.
    OdDbDatabasePtr again = ReadFile(path, &ahead);
    space = OdDbBlockTableRecord::cast(again->getModelSpaceId().openObject());
    EXPECT_TRUE(space->entityIds().empty());
}

TEST_F(DrawingReadInAdvanceTest, AReadNobodyTakesGoesWithItsThread)
{
    ASSERT_TRUE(folder.isValid());
    QByteArray many("0\nSECTION\n2\nENTITIES\n");
    for (int i = 0; i < 20000; ++i)
        many += "0\nLINE\n8\n0\n10\n" + QByteArray::number(i) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    many += "0\nENDSEC\n0\nEOF\n";
    const QString path = Write(QStringLiteral("many.dxf"), many);
    const QString other = Write(QStringLiteral("other.dxf"), TwoLines());
    {
        DrawingReadInAdvance ahead(path);
        StartAhead(ahead);
        // Another file's open reads that file and leaves the read alone.
        EXPECT_FALSE(ahead.IsFor(OdString(other)));
        EXPECT_EQ(
            OdDbBlockTableRecord::cast(ReadFile(other, &ahead)->getModelSpaceId().openObject())->entityIds().size(),
            2u);
        EXPECT_TRUE(ahead.IsFor(OdString(path)));
        ahead.Drop();
        EXPECT_FALSE(ahead.IsFor(OdString(path)));
    }
    // Neither a folder named like a drawing nor a file of another kind is read ahead.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("folder.dxf")));
    EXPECT_FALSE(DrawingReadInAdvance(folder.filePath(QStringLiteral("folder.dxf"))).Readable());
    EXPECT_FALSE(DrawingReadInAdvance(Write(QStringLiteral("plan.dwg"), TwoLines())).Readable());
    EXPECT_FALSE(DrawingReadInAdvance(QString()).Readable());
}

} // namespace
