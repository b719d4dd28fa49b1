// Opening a drawing through the host services: the reader by extension, the
// failure messages in the user's words, and recovery with its audit report.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "database/CZrDatabaseImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrFileData.h"
#include "tests/support/FileContents.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {
// Makes the host create databases of the program's own class. The tests rely on it when they cast
// a result to CZrDatabase and ask for its file data.
class ProgramHost : public CZrHostAppServicesImpl
{
public:
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
};

// What the user saw: each box as "caption|flags|text", each line as "line|text".
struct Seen
{
    // Boxes and lines go into one list in the order they appeared, so a test can check the
    // sequence as well as the wording.
    QStringList log;
    int answer = 7; // No
    bool tryRecovery = true;
};

const QByteArray kGoodDxf("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                          "0\nENDSEC\n0\nEOF\n");
// A bad group in the middle: the plain read refuses it, recovery skips it.
const QByteArray kDamagedDxf("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                             "0\nCIRCLE\n8\n0\n10\nnot a number\n20\n0\n30\n0\n40\n1\n"
                             "0\nLINE\n8\n0\n10\n2\n20\n2\n30\n0\n11\n3\n21\n3\n31\n0\n0\nENDSEC\n0\nEOF\n");

class DrawingFileReadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The platform is started before the program's database class is registered with it, and
        // TearDown undoes the two in reverse order.
        odInitialize(&system);
        CZrDatabaseImpl::rxInit();
        // The callbacks read the answer and the preference when they are called, so a test may
        // change either between two reads on the same host.
        host.SetDrawingReadUi({
            [this](const CZrString& text, const CZrString& caption, int flags) {
                // Flags are written in hexadecimal, so the expected strings contain forms such as
                // 0x30.
                seen.log
                    << QStringLiteral("%1|0x%2|%3").arg(caption.toQString()).arg(flags, 0, 16).arg(text.toQString());
                return seen.answer;
            },
            [this](const CZrString& line) { seen.log << QStringLiteral("line|") + line.toQString(); },
            [this] { return seen.tryRecovery; },
        });
    }
    void TearDown() override
    {
        CZrDatabaseImpl::rxUninit();
        odUninitialize();
        odSetSystemServices(nullptr); // this test's services end with it
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        WriteAll(path, bytes);
        return path;
    }
    OdDbDatabasePtr read(const QString& path)
    {
        return host.readFile(OdString(path), true, false, 0, OdString(u"secret"));
    }

    // Members are destroyed from the last to the first, so the host goes before the log its
    // callbacks write to, and the system services go last of all.
    OdStaticRxObject<OdRxSystemServices> system;
    QTemporaryDir dir;
    Seen seen;
    OdStaticRxObject<ProgramHost> host;
};

TEST_F(DrawingFileReadingTest, UnsupportedNamesGiveOneBoxAndNothing)
{
    // Both files hold a good DXF, so the refusal rests on the name alone. In the second, only the
    // last suffix counts: "bak" decides, not the "dwg" before it.
    for (const char* name : {"plan", "plan.dwg.bak"}) {
        seen.log.clear();
        const QString path = write(QString::fromUtf8(name), kGoodDxf);
        EXPECT_TRUE(read(path).isNull());
        EXPECT_EQ(seen.log,
                  QStringList{
                      QStringLiteral("Unsupported file type|0x30|Cannot open selected file type:\n\"%1\"").arg(path)});
    }
}

TEST_F(DrawingFileReadingTest, ADxfOpensWithItsFileDescriptionFilledAndLocked)
{
    // The mixed case of "Dxf" is deliberate, as the extension has to be matched without regard to
    // case.
    OdDbDatabasePtr db = read(write(QStringLiteral("plan.Dxf"), kGoodDxf));
    ASSERT_FALSE(db.isNull());
    EXPECT_TRUE(seen.log.isEmpty()) << seen.log.join(u'\n').toStdString();
    CZrFileData* data = CZrDatabase::cast(db.get())->GetFileData();
    EXPECT_EQ(data->GetFileType(), CZrFileData::kDXF);
    EXPECT_FALSE(data->IsReadOnly());
    EXPECT_TRUE(data->IsLocked());
    EXPECT_EQ(data->GetFileName().toQString(), dir.filePath(QStringLiteral("plan.Dxf")));
}

// A text placed by its alignment point gets its position from it wherever
// it stands: after a run of lines as much as alone.
TEST_F(DrawingFileReadingTest, TextsAfterOtherEntitiesAreAlignedAsTextsAlone)
{
    const QByteArray line("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n");
    // Centred text, group 72 with value 1, aligned at (10, 5) and given no position of its own.
    // Unless the reader computes the position, it stays at the origin.
    const QByteArray text("0\nTEXT\n8\n0\n40\n1\n1\nAB\n72\n1\n11\n10\n21\n5\n31\n0\n");
    const auto drawing = [](const QByteArray& entities) {
        return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    const auto positions = [](const OdDbDatabasePtr& db) {
        std::vector<OdGePoint3d> found;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (const OdDbObjectId& id : space->entityIds())
            if (OdDbTextPtr t = OdDbText::cast(id.openObject()); !t.isNull())
                found.push_back(t->position());
        return found;
    };
    OdDbDatabasePtr alone = read(write(QStringLiteral("alone.dxf"), drawing(text)));
    // The texts stand third and fifth among the entities, so both come after lines and each must
    // end up where the lone text did.
    OdDbDatabasePtr mixed = read(write(QStringLiteral("mixed.dxf"), drawing(line + line + text + line + text)));
    ASSERT_FALSE(alone.isNull());
    ASSERT_FALSE(mixed.isNull());
    const std::vector<OdGePoint3d> expected = positions(alone);
    ASSERT_EQ(expected.size(), 1u);
    // Without this check the comparison below would pass even if no text were aligned, since all
    // positions would then be the origin.
    EXPECT_NE(expected[0], OdGePoint3d()) << "the text was not aligned at all";
    EXPECT_EQ(positions(mixed), std::vector<OdGePoint3d>(2, expected[0]));
}

// Three ways to fail, each with its own messages. The DWG content is given with an explicit length
// of 10 because it contains zero bytes, where a plain C string would end.
TEST_F(DrawingFileReadingTest, EveryFailureIsToldInItsOwnWords)
{
    // A drawing format this build does not read: no recovery question.
    EXPECT_TRUE(read(write(QStringLiteral("plan.dwg"), QByteArray("AC1032\0\0\0\0", 10))).isNull());
    // Taken from the host, so the expected text follows the program's name if that changes.
    const QString program = host.program().toQString();
    EXPECT_EQ(seen.log, (QStringList{program + QStringLiteral("|0x10|DWG drawings cannot be read by ") + program +
                                         QStringLiteral("; save the drawing as DXF in the program that made it."),
                                     QStringLiteral("Open Drawing|0x10|Unable to open file")}));

    // A damaged file: the error's line, the question, and No.
    seen.log.clear();
    EXPECT_TRUE(read(write(QStringLiteral("p.dxf"), kDamagedDxf)).isNull());
    // Must stop on failure, as the three entries are read by index below.
    ASSERT_EQ(seen.log.size(), 3) << seen.log.join(u'\n').toStdString();
    EXPECT_TRUE(seen.log[0].startsWith(QStringLiteral("line|Unable to open file. Error ")))
        << seen.log[0].toStdString();
    EXPECT_EQ(seen.log[1],
              QStringLiteral("Open Drawing|0x34|Drawing file requires recovery.\nDo you want to proceed?"));
    // The prepared answer is No, so recovery is not tried and the closing box is the same as for
    // the DWG.
    EXPECT_EQ(seen.log[2], QStringLiteral("Open Drawing|0x10|Unable to open file"));

    // Without the preference nobody is asked.
    seen.log.clear();
    seen.tryRecovery = false;
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("p.dxf"))).isNull());
    // The error line and the closing box remain, and only the question drops out.
    EXPECT_EQ(seen.log.size(), 2);
    // Neither the declined recovery nor the one that was never offered may leave an audit report
    // behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("p.adt"))));
}

TEST_F(DrawingFileReadingTest, RecoveryWritesTheAuditReportOnlyWhenAuditctlAsks)
{
    const QString path = write(QStringLiteral("p.dxf"), kDamagedDxf);
    const QString report = dir.filePath(QStringLiteral("p.adt"));
    seen.answer = 6; // Yes
    // The order matters: 0 has to come first, because a report written in the pass with 1 would
    // still lie in the folder and make the check for its absence fail.
    for (short auditctl : {0, 1}) {
        SCOPED_TRACE(auditctl);
        host.setAUDITCTL(auditctl);
        OdDbDatabasePtr db = read(path);
        ASSERT_FALSE(db.isNull()) << seen.log.join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(report), auditctl == 1);
        // A recovered drawing has its file description filled in just like one that was read
        // normally.
        EXPECT_EQ(CZrDatabase::cast(db.get())->GetFileData()->GetFileType(), CZrFileData::kDXF);
    }
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The circle whose centre does not read is kept, and its value reported.
    EXPECT_TRUE(f.readAll().contains("not a number in CIRCLE"));
}

// A lone active viewport is reset in full: its corner goes from 0.2,0 to 0,0 and its render mode
// from 3 to 0. With two records both values come through as written.
TEST_F(DrawingFileReadingTest, OneActiveViewportFillsTheWindowAgainTwoStay)
{
    const QByteArray record("0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0.2\n20\n0\n11\n1\n21\n1\n281\n3\n");
    const auto drawing = [&](int records) {
        QByteArray dxf("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n");
        for (int i = 0; i < records; ++i)
            dxf += record;
        return dxf + "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    };
    const auto firstActive = [](OdDbDatabase* db) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
        // Looks at the first record only. front() needs at least one, which each of the drawings
        // built here supplies.
        OdDbViewportTableRecordPtr r = OdDbViewportTableRecord::cast(table->recordIds().front().openObject());
        return QStringLiteral("%1,%2-%3,%4 %5")
            .arg(r->lowerLeftCorner().x)
            .arg(r->lowerLeftCorner().y)
            .arg(r->upperRightCorner().x)
            .arg(r->upperRightCorner().y)
            .arg(r->renderMode());
    };
    OdDbDatabasePtr one = read(write(QStringLiteral("one.dxf"), drawing(1)));
    ASSERT_FALSE(one.isNull()) << seen.log.join(u'\n').toStdString();
    EXPECT_EQ(firstActive(one), QStringLiteral("0,0-1,1 0"));
    // Two "*ACTIVE" records are a tiled arrangement, left as it is.
    OdDbDatabasePtr two = read(write(QStringLiteral("two.dxf"), drawing(2)));
    ASSERT_FALSE(two.isNull()) << seen.log.join(u'\n').toStdString();
    EXPECT_EQ(firstActive(two), QStringLiteral("0.2,0-1,1 3"));
}

TEST_F(DrawingFileReadingTest, ATableStyleIsMadeCurrentWithoutUndoAndRecordingComesBack)
{
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kEnglish);
    // Recording is off while the style is cleared, so this preparation leaves nothing in the undo
    // history, and it is on again before the call under test.
    db->disableUndoRecording(true);
    // An empty name leaves the drawing without a current table style, the state the call has to
    // repair.
    db->setCTABLESTYLE(OdString());
    db->disableUndoRecording(false);
    db->startUndoRecord();
    CZrHostAppServicesImpl::EnsureCurrentTableStyle(db);
    EXPECT_EQ(db->getCTABLESTYLE(), OdString(u"Standard"));
    // The function must give recording back as it found it. Left switched off, the user's next
    // edits could not be undone.
    EXPECT_FALSE(db->isUndoRecordingDisabled());
}

TEST_F(DrawingFileReadingTest, RecoveryOfOtherTypesGivesNothingSilentlyAndAFailureSaysSo)
{
    OdStreamBufPtr dwf = odSystemServices()->createFile(OdString(write(QStringLiteral("p.dwf"), "DWF V06.00")));
    // A type that recovery does not handle gives a null database and no box, so the caller has to
    // check the result itself.
    EXPECT_TRUE(host.recoverFile(dwf.get()).isNull());
    EXPECT_TRUE(seen.log.isEmpty());

    // This one has a supported extension, in capitals, but breaks off inside its first section, so
    // there is nothing to recover and the user is told so in a single box.
    OdStreamBufPtr empty = odSystemServices()->createFile(OdString(write(QStringLiteral("e.DXF"), "0\nSECTION\n")));
    EXPECT_TRUE(host.recoverFile(empty.get()).isNull());
    EXPECT_EQ(seen.log, QStringList{QStringLiteral("Recover Drawing|0x0|Unable to recover drawing file")});

    OdStreamBufPtr damaged = odSystemServices()->createFile(OdString(write(QStringLiteral("d.dxf"), kDamagedDxf)));
    // The prepared answer is still No, yet a database comes back: recovery called directly does
    // not ask first, unlike the recovery offered by readFile.
    OdDbDatabasePtr db = host.recoverFile(damaged.get());
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(CZrDatabase::cast(db.get())->GetFileData()->GetFileType(), CZrFileData::kDXF);
}

} // namespace
