/*
 * Checks what saving a drawing leaves on disk, in the drawing's own file data and with the
 * reactors that listen to it. Most tests put known bytes at the target, call Save, then compare
 * both the content and the full list of files in the temporary folder, so a stray partial file or
 * an unexpected backup shows up. Save takes a target description, or null to save under the
 * drawing's present name, and a flag that suppresses the backup. Failures come back as false, with
 * the reason in m_services.lines or m_services.messages where a test looks for it. Reactors are
 * registered by address and have to be removed before they go out of scope.
 */
#include "tests/support/FileContents.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrSaveEvents.h"
#include "platform/render/CZrEditor.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes part of a drawing and then fails, the way a full disk or a writer
// error would.
class FailingWriter : public DrawingWriter
{
public:
    explicit FailingWriter(bool throwError) : m_throw(throwError) {}
    bool Write(CZrDatabase&, const CZrFileData&, const QString& path) override
    {
        QFile f(path);
        // The file is closed when f is destroyed, on return and on throw alike, so the partial
        // bytes really are at the path when Save has to deal with the failure.
        if (f.open(QIODevice::WriteOnly))
            f.write("0\nSECTION\n2\nHEADER\n");
        // A writer can fail in two ways, by exception or by returning false, and Save has to turn
        // both into a plain false.
        if (m_throw)
            throw OdError(eNotImplementedYet);
        return false;
    }

private:
    bool m_throw;
};

class DatabaseSaveTest : public DatabaseFixture
{
protected:
    // Only names the drawing; nothing is created on disk. A test that needs an earlier file at the
    // path writes it itself.
    CZrDatabaseImpl* DrawingNamed(const QString& path)
    {
        CZrDatabaseImpl* db = NewDatabase();
        db->GetFileData()->SetFileName(CZrString(path));
        return db;
    }

    // Sorted by name, so that tests can compare the whole list without depending on the order in
    // which the file system returns entries.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(DatabaseSaveTest, SavingOverAnExistingDrawingKeepsThePreviousBytesAsBackup)
{
    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    // Set to false first, so that the check of GetDWGTITLED below proves that saving turns it on.
    db->SetTitled(false);

    ASSERT_TRUE(db->Save(nullptr, false));
    EXPECT_EQ(ReadAll(m_dir.filePath("plan.bak")), "previous drawing");
    const QByteArray saved = ReadAll(plan);
    EXPECT_TRUE(saved.contains("HEADER")) << saved.left(200).toStdString();
    // HEADER comes early in a DXF file and EOF ends it, so finding both suggests that the writer
    // got through to the end.
    EXPECT_TRUE(saved.contains("EOF"));
    EXPECT_TRUE(db->GetDWGTITLED());
    // An exact list: the backup and the drawing, with no working file left over.
    EXPECT_EQ(Files(), QStringList({"plan.bak", "plan.dxf"}));
}

// The bytes saved are this drawing's: reopening the file gives back its
// entities, layers and header values, not merely some well-formed file.
TEST_F(DatabaseSaveTest, SavedDrawingReopensWithItsEntitiesLayersAndHeader)
{
    const QString plan = m_dir.filePath("plan.dxf");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(OdString(u"WALLS"));
    const OdDbObjectId wallsId = layers->add(walls);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(30, 40, 0));
    ms->appendOdDbEntity(line);
    line->setLayer(wallsId);
    db->setCLAYER(wallsId);
    db->setLTSCALE(2.5);

    ASSERT_TRUE(db->Save(nullptr, true));

    // The file is read into a separate database, so object ids taken from db mean nothing in it.
    // Objects are found again through the reopened database, and the layer is recognised by its
    // name.
    OdDbDatabasePtr reopened = m_host.readFile(OdString(plan));
    ASSERT_FALSE(reopened.isNull());
    EXPECT_EQ(reopened->getLTSCALE(), 2.5);
    OdDbLayerTableRecordPtr current = OdDbLayerTableRecord::cast(reopened->getCLAYER().openObject());
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current->getName(), OdString(u"WALLS"));
    OdDbBlockTableRecordPtr reopenedMs = OdDbBlockTableRecord::cast(reopened->getModelSpaceId().openObject());
    // An assertion rather than an expectation, because the next line indexes the first entity.
    ASSERT_EQ(reopenedMs->entityIds().size(), 1u);
    OdDbLinePtr reopenedLine = OdDbLine::cast(reopenedMs->entityIds()[0].openObject());
    ASSERT_FALSE(reopenedLine.isNull());
    EXPECT_EQ(reopenedLine->startPoint(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(reopenedLine->endPoint(), OdGePoint3d(30, 40, 0));
    // The current layer was shown above to be WALLS, so equal ids put the line on WALLS too.
    EXPECT_EQ(reopenedLine->layerId(), reopened->getCLAYER());
}

TEST_F(DatabaseSaveTest, NoBackupFlagLeavesNoBackup)
{
    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    ASSERT_TRUE(db->Save(nullptr, true));
    EXPECT_EQ(Files(), QStringList({"plan.dxf"}));
}

TEST_F(DatabaseSaveTest, WriterFailingMidwayLeavesTheDrawingAsItWas)
{
    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    // A fresh drawing is used for each kind of failure. The second pass relies on the first having
    // left the file untouched.
    for (bool throwError : {false, true}) {
        CZrDatabaseImpl* db = DrawingNamed(plan);
        db->SetDrawingWriter(std::make_shared<FailingWriter>(throwError));
        EXPECT_FALSE(db->Save(nullptr, false)) << throwError;
        EXPECT_EQ(ReadAll(plan), "previous drawing");
        EXPECT_EQ(Files(), QStringList({"plan.dxf"})) << throwError;
    }
}

TEST_F(DatabaseSaveTest, FolderThatTakesNoFilesFailsAndKeepsTheDrawing)
{
    const QString folder = m_dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString plan = folder + "/plan.dxf";
    // Written before the folder is locked, since afterwards no new file could be created there.
    WriteAll(plan, "previous drawing");
    // Marked read-only for everybody: refused whatever rights the test runs with.
    ::chmod(QFile::encodeName(folder).constData(), 0500);
    // With mode 0500 the folder can still be listed and entered, so the existing drawing is found,
    // but no entry can be added, renamed or removed.
    CZrDatabaseImpl* db = DrawingNamed(plan);
    EXPECT_FALSE(db->Save(nullptr, false));
    ASSERT_FALSE(m_services.lines.isEmpty());
    EXPECT_TRUE(m_services.lines.back().contains("its folder is read-only")) << m_services.lines.back().toStdString();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The folder's permissions are given back before these checks, which also lets the temporary
    // directory be cleaned up after the test.
    EXPECT_EQ(ReadAll(plan), "previous drawing");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"plan.dxf"}));
}

TEST_F(DatabaseSaveTest, SaveAsAdoptsTheTargetDescription)
{
    CZrDatabaseImpl* db = DrawingNamed(m_dir.filePath("first.dxf"));
    CZrFileDataPtr target = CZrFileData::Create(CZrString(m_dir.filePath("second.dxf")));
    // A target description makes this a save under another name: on success the drawing takes over
    // that path, and DWGNAME holds just the file name without the folder.
    ASSERT_TRUE(db->Save(target.get(), false));
    EXPECT_EQ(db->getFilename(), OdString(m_dir.filePath("second.dxf")));
    EXPECT_EQ(db->GetDWGNAME(), OdString(u"second.dxf"));
    EXPECT_FALSE(db->GetFileData()->IsReadOnly());
    // No first.dxf, because that name was never written, and no backup, because second.dxf did not
    // exist before.
    EXPECT_EQ(Files(), QStringList({"second.dxf"}));
}

TEST_F(DatabaseSaveTest, ReadOnlyDrawingIsNotWrittenOverItself)
{
    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    db->GetFileData()->SetReadOnly(true);
    EXPECT_FALSE(db->Save(nullptr, false));
    // The same drawing spelled differently, with a redundant folder step and in capitals. The
    // read-only rule has to recognise it, so a plain comparison of path strings would not be
    // enough.
    CZrFileDataPtr same = CZrFileData::Create(CZrString(m_dir.path() + "/./PLAN.DXF"));
    EXPECT_FALSE(db->Save(same.get(), false));
    EXPECT_EQ(ReadAll(plan), "previous drawing");
    // Under another name it may be saved, and is no longer read-only.
    CZrFileDataPtr other = CZrFileData::Create(CZrString(m_dir.filePath("copy.dxf")));
    EXPECT_TRUE(db->Save(other.get(), false));
    EXPECT_FALSE(db->GetFileData()->IsReadOnly());
}

TEST_F(DatabaseSaveTest, UnsupportedFormatIsRefusedWithoutTouchingTheTarget)
{
    // The format is judged unsupported from a drawing whose name ends in dwf, and the refusal has
    // to come before the target or a backup is touched.
    const QString plan = m_dir.filePath("plan.dwf");
    WriteAll(plan, "previous drawing");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    EXPECT_FALSE(db->Save(nullptr, false));
    EXPECT_EQ(ReadAll(plan), "previous drawing");
    EXPECT_EQ(Files(), QStringList({"plan.dwf"}));
}

TEST_F(DatabaseSaveTest, UnnamedDrawingIsNotSavedInPlace)
{
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_FALSE(db->Save(nullptr, false));
    // There is no name to save under, so the user gets exactly one line and no file appears.
    EXPECT_EQ(m_services.lines.size(), 1);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(DatabaseSaveTest, TargetOpenInAnotherSessionIsRefusedWithAMessage)
{
    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    CZrFileDataPtr otherSession = CZrFileData::Create(CZrString(plan));
    // The lock is held by a description separate from the one passed to Save, as another session
    // would hold it. otherSession has to stay alive until Save has been refused.
    ASSERT_TRUE(otherSession->Lock(true));

    CZrDatabaseImpl* db = DrawingNamed(m_dir.filePath("mine.dxf"));
    CZrFileDataPtr target = CZrFileData::Create(CZrString(plan));
    EXPECT_FALSE(db->Save(target.get(), false));
    ASSERT_EQ(m_services.messages.size(), 1);
    EXPECT_TRUE(m_services.messages[0].startsWith(plan + " exists and is open\nfor editing"));
    EXPECT_EQ(ReadAll(plan), "previous drawing");
    // A refused save under another name must not adopt the target: the drawing keeps its own name.
    EXPECT_EQ(db->getFilename(), OdString(m_dir.filePath("mine.dxf")));
}

TEST_F(DatabaseSaveTest, EditorHearsBeginAndCompleteOrAbort)
{
    class SaveLog : public OdRxEventReactor
    {
    public:
        void beginSave(OdDbDatabase*, const OdString& name) override { events << "begin " + name.toQString(); }
        void saveComplete(OdDbDatabase*, const OdString&) override { events << "complete"; }
        void abortSave(OdDbDatabase*) override { events << "abort"; }
        QStringList events;
    };
    OdStaticRxObject<SaveLog> log;
    // The reactor lives on the stack and the editor outlives it, hence the removal at the end of
    // the test.
    m_editor->addReactor(static_cast<OdRxEventReactor*>(&log));

    const QString plan = m_dir.filePath("plan.dxf");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    ASSERT_TRUE(db->Save(nullptr, false));
    db->SetDrawingWriter(std::make_shared<FailingWriter>(false));
    EXPECT_FALSE(db->Save(nullptr, false));
    // Each beginSave is paired with exactly one outcome: the first save completes, the one with
    // the failing writer aborts.
    EXPECT_EQ(log.events, QStringList({"begin " + plan, "complete", "begin " + plan, "abort"}));
    m_editor->removeReactor(static_cast<OdRxEventReactor*>(&log));
}

// The program's editor asks its reactors with the format and version about
// to be written; one veto stops the save before anything is written, and the
// next save is asked afresh.
TEST_F(DatabaseSaveTest, AReactorsVetoStopsTheSaveBeforeAnythingIsWritten)
{
    class Vetoing : public CZrEditorReactor
    {
    public:
        void beginSaveEx(OdDbDatabase*, const OdString& name, int type, int version) override
        {
            heard << QStringLiteral("%1 %2 %3").arg(QFileInfo(name.toQString()).fileName()).arg(type).arg(version);
            if (veto) {
                // The veto is given from inside the callback, while the save is asking; true means
                // it was accepted.
                EXPECT_TRUE(VetoSave());
            }
        }
        void abortSave(OdDbDatabase*) override { heard << "abort"; }
        void saveComplete(OdDbDatabase*, const OdString&) override { heard << "complete"; }
        QStringList heard;
        bool veto = true;
    } reactor;
    // Puts the program's own editor in place of the fixture's m_editor, which the last line of the
    // test registers again.
    RegisterProgramEditor();
    CZrEditorPtr editor = ProgramEditor();
    editor->addReactor(reactor.asRxObject());

    const QString plan = m_dir.filePath("plan.dxf");
    WriteAll(plan, "previous drawing");
    CZrDatabaseImpl* db = DrawingNamed(plan);
    // Fixes the version that reactors are told about (23 in the log below) and that ends up in the
    // file as AC1015.
    db->GetFileData()->SetVersion(OdDb::vAC15);
    EXPECT_FALSE(db->Save(nullptr, false));
    EXPECT_EQ(ReadAll(plan), "previous drawing");
    EXPECT_EQ(Files(), QStringList({"plan.dxf"}));
    ASSERT_FALSE(m_services.lines.empty());
    EXPECT_TRUE(m_services.lines.back().contains("refused by an application")) << m_services.lines.back().toStdString();

    reactor.veto = false;
    EXPECT_TRUE(db->Save(nullptr, false));
    // The vetoed save is closed with abort, so a listener hears an end for it too. The second save
    // asks again with the same format and version, which shows that the earlier veto was not
    // remembered.
    EXPECT_EQ(reactor.heard, QStringList({"plan.dxf 1 23", "abort", "plan.dxf 1 23", "complete"}));
    EXPECT_TRUE(ReadAll(plan).contains("AC1015"));

    editor->removeReactor(reactor.asRxObject());
    odedRegisterEditor(m_editor.get());
}

} // namespace
