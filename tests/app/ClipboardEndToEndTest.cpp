// End-to-end: CLIPCOPY and CLIPPASTE of the real `orvel`. Under Xvfb one
// program copies and another pastes the same entities with their layer and
// block; data that is not a drawing, and an empty clipboard, add nothing.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/DrawingFile.h"
#include "tests/support/VirtualDisplay.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/DrawingContents.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// What a pasted drawing holds, read back from its DXF.
struct PastedContents
{
    QStringList entities; // "LINE x1,y1 x2,y2 layer" or "INSERT x,y block"
    // Contents looks only for WALLS here and only for DOOR in blocks, so each list holds that one
    // name or nothing. Other layers and blocks in the drawing do not show up and do not fail a
    // comparison.
    QStringList layers;
    QStringList blocks;
};

// The fixture is itself one program home, used by the copying side, and `pasting` is a second one.
// A plain CommandLog() therefore reads the copier's log, and pasting.CommandLog() the log of the
// program that pastes.
class ClipboardProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override
    {
        // The copier's script has no _EXIT, so that program runs until it is killed here. A
        // process that a test never started is in the state NotRunning and is passed over.
        for (QProcess* process : {&copier, &owner})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        odUninitialize();
    }

    // A drawing with a line on layer WALLS and an insert of block DOOR.
    QString SourceDrawing()
    {
        OdDbDatabasePtr db = host.createDatabase(true);
        const OdDbObjectId wallsId = AddLayer(*db, OdString(u"WALLS"), 3);
        OdDbBlockTableRecordPtr door = NewBlockDefinition(*db, OdString(u"DOOR"));
        // The insert refers to its block by this id, so the definition has to be in the database
        // before the insert is made.
        const OdDbObjectId doorId = door->objectId();
        OdDbLinePtr leaf = OdDbLine::createObject();
        leaf->setEndPoint(OdGePoint3d(0, 2, 0));
        door->appendOdDbEntity(leaf);
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr wall = OdDbLine::createObject();
        wall->setStartPoint(OdGePoint3d(1, 1, 0));
        wall->setEndPoint(OdGePoint3d(9, 1, 0));
        model->appendOdDbEntity(wall);
        wall->setLayer(wallsId);
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(doorId);
        insert->setPosition(OdGePoint3d(4, 0, 0));
        model->appendOdDbEntity(insert);
        return WriteDrawing(db, QStringLiteral("work/source.dxf"));
    }
    QString WriteDrawing(OdDbDatabase* db, const QString& name) { return WriteDxfFile(*db, Path(name)); }

    PastedContents Contents(const QString& drawing)
    {
        PastedContents contents;
        OdDbDatabasePtr db;
        try {
            db = host.readFile(OdString(drawing));
        } catch (const OdError&) {
            // A file that readFile refuses with an OdError gives three empty lists instead of
            // ending the test with an exception.
            return contents;
        }
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectId id : model->entityIds()) {
            // Entities are listed in the order of the model space, which the tests compare too.
            // One that is neither a line nor an insert goes in under its class name, so an
            // unexpected entity changes the list instead of vanishing from it.
            if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
                contents.entities << QStringLiteral("LINE %1,%2 %3,%4 %5")
                                         .arg(line->startPoint().x)
                                         .arg(line->startPoint().y)
                                         .arg(line->endPoint().x)
                                         .arg(line->endPoint().y)
                                         .arg(line->layer().toQString());
            else if (OdDbBlockReferencePtr insert = OdDbBlockReference::cast(id.openObject()); !insert.isNull()) {
                OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject());
                // The last number counts the entities in the block's definition: "DOOR of 1" means
                // the door came over with its one line, "DOOR of 0" would be a definition without
                // content. An insert whose block cannot be opened gives an empty name and 0.
                contents.entities << QStringLiteral("INSERT %1,%2 %3 of %4")
                                         .arg(insert->position().x)
                                         .arg(insert->position().y)
                                         .arg(block.isNull() ? QString() : block->getName().toQString())
                                         .arg(block.isNull() ? 0 : int(block->entityIds().size()));
            } else if (OdDbObjectPtr other = id.openObject(); !other.isNull())
                contents.entities << other->isA()->name().toQString();
        }
        if (db->getSymbolTableRecordId(db->getLayerTableId(), OdString(u"WALLS")).isValid())
            contents.layers << QStringLiteral("WALLS");
        if (db->getSymbolTableRecordId(db->getBlockTableId(), OdString(u"DOOR")).isValid())
            contents.blocks << QStringLiteral("DOOR");
        return contents;
    }

    // Runs a program of `home` to its end: a script, then drawings to open.
    static bool RunToEnd(const PrivateProgramHome& home, const QProcessEnvironment& environment, const QString& script,
                         const QStringList& drawings = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.Path("work"));
        process.start(OrvelProgramPath(), QStringList{"-nologo", "-b", script} + drawings);
        // The script must end the program itself. One still running after 60 seconds is killed and
        // counts as a failure, as does an exit code other than 0.
        const bool finished = process.waitForFinished(60000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        return finished && process.exitCode() == 0;
    }

    static bool WaitForText(const std::function<QString()>& read, const QString& text)
    {
        // The text is fetched through a function so that each test of the condition reads the log
        // afresh.
        return WaitUntil([&] { return read().contains(text); });
    }

    // A paste that finds no drawing asks for no point.
    static QString PasteScript(const PrivateProgramHome& home, const QString& out, bool expectDrawing)
    {
        // With a drawing expected the line reads "_CLIPPASTE 100,50", otherwise the command stands
        // alone. Logging is switched on before the paste because the tests look for its message in
        // the command log. The save follows in either case, so there is a drawing to read back
        // even when nothing was pasted.
        return home.Write(QStringLiteral("work/paste.scr"),
                          QStringLiteral("SETVAR LOGFILEMODE 1\n_CLIPPASTE%1\n_SAVE %2\n_EXIT\n")
                              .arg(expectDrawing ? QStringLiteral(" 100,50") : QString(), out));
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    PrivateProgramHome pasting;
    // The processes are members, not locals, so that TearDown still reaches them when a failed
    // ASSERT leaves the test body early.
    QProcess copier;
    QProcess owner;
};

TEST_F(ClipboardProgram, WithAnEmptyClipboardThePasteSaysSoAndAddsNothing)
{
    const QString out = pasting.Path("work/out.dxf");
    ASSERT_TRUE(RunToEnd(pasting, pasting.ProgramEnvironment(true), PasteScript(pasting, out, false)));
    EXPECT_TRUE(pasting.CommandLog().contains(QStringLiteral("The clipboard holds no drawing.")))
        << pasting.CommandLog().toStdString();
    EXPECT_TRUE(Contents(out).entities.isEmpty());
}

class ClipboardOnScreen : public ClipboardProgram
{
protected:
    void SetUp() override
    {
        ClipboardProgram::SetUp();
        // An empty answer means the display is up. GoogleTest runs TearDown after a skip as well,
        // so the base SetUp comes first to give its odUninitialize a matching odInitialize.
        if (const QString why = xvfb.StartWhenInstalled(display); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    void TearDown() override
    {
        // The programs are ended while their display still exists, and only then is the server
        // stopped.
        ClipboardProgram::TearDown();
        xvfb.Stop();
    }
    QProcessEnvironment OnDisplay(const PrivateProgramHome& home) const
    {
        // Both homes get the same display, and with it the same clipboard, while their files stay
        // apart.
        return VirtualDisplay::ShowingOn(home.ProgramEnvironment(true), display);
    }

    VirtualDisplay xvfb;
    QString display;
};

TEST_F(ClipboardOnScreen, OneProgramCopiesAndAnotherPastesTheEntitiesWithTheirLayerAndBlock)
{
    const QString source = SourceDrawing();
    // The copying program stays open: the clipboard's data lives in it.
    const QString copy =
        Write(QStringLiteral("work/copy.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_CLIPCOPY ALL\n\n"));
    copier.setProcessEnvironment(OnDisplay(*this));
    copier.setWorkingDirectory(Path("work"));
    copier.start(OrvelProgramPath(), {"-nologo", "-b", copy, source});
    // The paste may start only once this message is logged, or it could find the clipboard still
    // empty. The two entities are the wall and the insert; the door's own line belongs to the
    // block and is not counted.
    ASSERT_TRUE(WaitForText([this] { return CommandLog(); }, QStringLiteral("2 entities copied.")))
        << CommandLog().toStdString();

    const QString out = pasting.Path("work/out.dxf");
    ASSERT_TRUE(RunToEnd(pasting, OnDisplay(pasting), PasteScript(pasting, out, true)));
    const PastedContents pasted = Contents(out);
    // Pasting at 100,50 moves everything by exactly that much: the wall from 1,1 to 101,51 and the
    // insert from 4,0 to 104,50. The point is thus measured from the origin of the source drawing;
    // measured from the leftmost copied entity, the wall would start at x = 100.
    EXPECT_EQ(pasted.entities,
              (QStringList{QStringLiteral("LINE 101,51 109,51 WALLS"), QStringLiteral("INSERT 104,50 DOOR of 1")}))
        << pasting.CommandLog().toStdString();
    EXPECT_EQ(pasted.layers, QStringList{QStringLiteral("WALLS")});
    EXPECT_EQ(pasted.blocks, QStringList{QStringLiteral("DOOR")});
    EXPECT_TRUE(pasting.CommandLog().contains(QStringLiteral("2 entities pasted.")));
}

TEST_F(ClipboardOnScreen, DataThatIsNoDrawingIsRefusedWithAMessage)
{
    // The text begins as a DXF entities section does, but group 10 of the line, a coordinate,
    // holds "x" and the file breaks off there.
    const QString junk =
        Write(QStringLiteral("work/junk.bin"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx"));
    owner.setProcessEnvironment(OnDisplay(*this));
    // The junk is offered under a drawing's format name, so the paste gets as far as reading it
    // and reports unreadable data, not a clipboard without a drawing.
    owner.start(QStringLiteral(ORVEL_CLIPBOARD_OWNER), {QStringLiteral("Orvel.Drawing.5"), junk});
    // The owner's first output is the signal to go on with the paste.
    ASSERT_TRUE(owner.waitForReadyRead(kPatientMs));

    const QString out = pasting.Path("work/out.dxf");
    ASSERT_TRUE(RunToEnd(pasting, OnDisplay(pasting), PasteScript(pasting, out, false)));
    EXPECT_TRUE(pasting.CommandLog().contains(
        QStringLiteral("The drawing on the clipboard cannot be read; nothing was pasted.")))
        << pasting.CommandLog().toStdString();
    EXPECT_TRUE(Contents(out).entities.isEmpty());
}

} // namespace
