// Drawings written by an independent DXF library: every version it writes
// opens, complex entities keep their sub-entities, and what the model does
// not interpret comes back unchanged on save, so that library's audit of our
// output finds nothing to fix.
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {
// An unset and an empty variable both fall back to the folder compiled in; "/dxf" is appended in
// either case.
QString dataFolder()
{
    const QString data = qEnvironmentVariable("ORVEL_TEST_DATA");
    return (data.isEmpty() ? QStringLiteral(DRAWING_DB_TEST_DATA) : data) + QStringLiteral("/dxf");
}

// Returns what the process printed. A crash or a non-zero exit code puts "FAILED " in front, so a
// caller can test for that prefix and still show the output.
QString runPython(const QString& python, const QStringList& args)
{
    QProcess p;
    // Error output is merged in so that a Python traceback ends up in the text the tests log.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, args);
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("FAILED ") + out;
    return out;
}

// Counts the entities directly in a block by DXF name. Sub-entities appear here only if they were
// wrongly placed in the block itself.
std::map<QString, int> kindsIn(OdDbObjectId blockId)
{
    std::map<QString, int> kinds;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    for (OdDbObjectId id : block->entityIds())
        ++kinds[id.openObject()->dxfName().toQString()];
    return kinds;
}

// Returns the first entity, in block order, that casts to T, or a null pointer if there is none.
// The cast also accepts classes derived from T.
template <typename T>
OdSmartPtr<T> firstIn(OdDbObjectId blockId)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    for (OdDbObjectId id : block->entityIds()) {
        OdSmartPtr<T> found = T::cast(id.openObject());
        if (!found.isNull())
            return found;
    }
    return OdSmartPtr<T>();
}
} // namespace

// Each test gets its own temporary folder, which a Python script fills with drawings before the
// test body runs. Tests open these by file name through open().
class OtherWritersDxfTest : public DrawingTest
{
protected:
    // The steps depend on each other: without an interpreter the test is skipped, and the folder
    // must be valid before the script writes to it. A skip or a fatal failure here keeps the test
    // body from running.
    void SetUp() override
    {
        DrawingTest::SetUp();
        python = pythonWithDxfLibrary();
        if (python.isEmpty())
            GTEST_SKIP() << "python3 with the ezdxf module is not installed";
        ASSERT_TRUE(dir.isValid());
        const QString out =
            runPython(python, {dataFolder() + QStringLiteral("/make_other_writer_drawings.py"), dir.path()});
        ASSERT_FALSE(out.startsWith(QStringLiteral("FAILED"))) << out.toStdString();
    }

    // An OdError becomes a test failure naming the file, and the caller gets a null pointer
    // instead of an exception.
    OdDbDatabasePtr open(const char* name)
    {
        try {
            return services.readFile(OdString(dir.filePath(QString::fromUtf8(name))));
        } catch (const OdError& e) {
            ADD_FAILURE() << name << ": " << e.description().toUtf8().c_str();
            return OdDbDatabasePtr();
        }
    }

    QString python;
    QTemporaryDir dir;
};

TEST_F(OtherWritersDxfTest, AttributesAndVerticesAreOwnedByTheirEntityInFileOrder)
{
    OdDbDatabasePtr db = open("rich_r2018.dxf");
    OdDbBlockReferencePtr ref = firstIn<OdDbBlockReference>(db->getModelSpaceId());
    ASSERT_FALSE(ref.isNull());
    ASSERT_EQ(ref->attributeIds().size(), 2u);
    QStringList values;
    for (OdDbObjectId id : ref->attributeIds()) {
        OdDbAttributePtr attribute = OdDbAttribute::cast(id.openObject());
        ASSERT_FALSE(attribute.isNull());
        EXPECT_EQ(attribute->ownerId(), ref->objectId());
        values << attribute->tag().toQString() + u'=' + attribute->textString().toQString();
    }
    // Joining the values in the order of attributeIds() checks their sequence as well as their
    // content.
    EXPECT_EQ(values.join(u','), QStringLiteral("NO=A-17,ROOM=Kitchen"));
    EXPECT_FALSE(OdDbSequenceEnd::cast(ref->sequenceEndId().openObject()).isNull());

    // Nothing that belongs to an entity stands loose in model space.
    std::map<QString, int> kinds = kindsIn(db->getModelSpaceId());
    // Absence is tested with count(), since operator[] would add the missing key with a zero.
    EXPECT_EQ(kinds.count(QStringLiteral("ATTRIB")), 0u);
    EXPECT_EQ(kinds.count(QStringLiteral("VERTEX")), 0u);
    EXPECT_EQ(kinds.count(QStringLiteral("SEQEND")), 0u);
    // The three polylines share one DXF name although their classes differ; the loop below tells
    // them apart by class name.
    EXPECT_EQ(kinds[QStringLiteral("POLYLINE")], 3);

    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::map<QString, int> polylines;
    for (OdDbObjectId id : ms->entityIds()) {
        OdDbComplexPolylinePtr polyline = OdDbComplexPolyline::cast(id.openObject());
        if (polyline.isNull())
            continue;
        // Keyed by class, so a second polyline of the same class would replace the first count.
        // With three polylines and three classes expected, each has its own entry.
        polylines[polyline->isA()->name().toQString()] = static_cast<int>(polyline->vertexIds().size());
        for (OdDbObjectId v : polyline->vertexIds())
            EXPECT_EQ(v.openObject()->ownerId(), polyline->objectId());
    }
    EXPECT_EQ(polylines[QStringLiteral("OdDb2dPolyline")], 3);
    EXPECT_EQ(polylines[QStringLiteral("OdDb3dPolyline")], 3);
    EXPECT_EQ(polylines[QStringLiteral("OdDbPolyFaceMesh")], 5); // four corners and one face
}

TEST_F(OtherWritersDxfTest, EverythingComesBackOnSaveAndTheLibraryAuditFindsNothing)
{
    OdDbDatabasePtr db = open("rich_r2018.dxf");
    const QString saved = dir.filePath(QStringLiteral("saved.dxf"));
    {
        // The inner scope closes the file, and so flushes it, before Python opens it.
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dxfOf(db));
    }
    // Loading through recover also audits the drawing. Each result is printed after a label that
    // the expectations below search for. Entity kinds are sorted, so their order in model space
    // does not matter. If an entity looked up here is missing, the script raises an error and the
    // output starts with "FAILED ".
    const QString script = QStringLiteral(R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print('ERRORS', len(auditor.errors), [str(e.message) for e in auditor.errors])
print('FIXES', len(auditor.fixes), [str(e.message) for e in auditor.fixes])
msp = doc.modelspace()
print('KINDS', ','.join(sorted(e.dxftype() for e in msp)))
ref = msp.query('INSERT').first
print('ATTRIBS', ','.join(a.dxf.tag + '=' + a.dxf.text for a in ref.attribs))
for p in msp.query('POLYLINE'):
    print('POLYLINE', p.get_mode(), len(p.vertices), p.is_closed)
line = [l for l in msp.query('LINE') if l.has_xdata('ORVELTEST')][0]
print('XDATA', [tuple(t) for t in line.get_xdata('ORVELTEST')])
xrecord = line.get_extension_dict()['MYDATA']
print('XRECORD', [tuple(t) for t in xrecord.tags])
print('TEXT', msp.query('TEXT').first.dxf.text)
print('MTEXT', msp.query('MTEXT').first.text)
print('HATCH', msp.query('HATCH').first.dxf.pattern_name)
print('ELLIPSE', msp.query('ELLIPSE').first.dxf.ratio)
print('SPLINE', len(msp.query('SPLINE').first.fit_points))
print('DIMENSION', msp.query('DIMENSION').first.dxf.geometry in doc.blocks)
print('CLASS', 'ORVEL_WIDGET' in [c.dxf.name for c in doc.classes])
)");
    // With -c the script text is the program, and the saved file's path becomes sys.argv[1].
    const QString out = runPython(python, {QStringLiteral("-c"), script, saved});
    const std::string log = out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ERRORS 0 "))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("FIXES 0 "))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral(
        "KINDS DIMENSION,ELLIPSE,HATCH,INSERT,LINE,MTEXT,ORVEL_WIDGET,POLYLINE,POLYLINE,POLYLINE,SPLINE,TEXT")))
        << log;
    EXPECT_TRUE(out.contains(QStringLiteral("ATTRIBS NO=A-17,ROOM=Kitchen"))) << log;
    // The fields are the mode, the number of vertices and whether the polyline is closed. The 5
    // for the mesh below is four corners plus one face record, as the other test counts it in the
    // model.
    EXPECT_TRUE(out.contains(QStringLiteral("POLYLINE AcDb2dPolyline 3 True"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("POLYLINE AcDb3dPolyline 3 False"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("POLYLINE AcDbPolyFaceMesh 5 False"))) << log;
    // Each pair is a group code and its value; a string, an integer and a real number are covered.
    EXPECT_TRUE(out.contains(QStringLiteral("XDATA [(1000, 'kept'), (1070, 7), (1040, 2.5)]"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("XRECORD [(1, 'payload'), (40, 3.25), (70, 9)]"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("TEXT Ärger café"))) << log;
    // The doubled backslash is one character in the output: \P is the paragraph break in MTEXT
    // content.
    EXPECT_TRUE(out.contains(QStringLiteral("MTEXT Line one\\PLine two"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("HATCH ANSI31"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("ELLIPSE 0.5"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("SPLINE 4"))) << log;
    EXPECT_TRUE(out.contains(QStringLiteral("DIMENSION True"))) << log;
    // ORVEL_WIDGET is checked twice: as an entity in KINDS above, and here for its entry in the
    // CLASSES section.
    EXPECT_TRUE(out.contains(QStringLiteral("CLASS True"))) << log;

    // Our own output reads back to the same bytes.
    const QByteArray ours = dxfOf(db);
    // The comparison is between two of our own writes, not with the file the library wrote, whose
    // layout may differ.
    EXPECT_EQ(dxfOf(readDxf(ours)), ours);
}

TEST_F(OtherWritersDxfTest, OlderVersionsOpenWithCodePageTextAndAttributes)
{
    for (const char* name : {"plain_r12.dxf", "plain_r2000.dxf"}) {
        // Adds the file name to any failure below, as both versions run through the same checks.
        SCOPED_TRACE(name);
        OdDbDatabasePtr db = open(name);
        // open() has already reported the error if this is null; stopping here avoids using the
        // null pointer.
        ASSERT_FALSE(db.isNull());
        OdDbTextPtr text;
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        // Comparing isA() with desc() accepts only plain text entities, because the cast alone
        // would also let derived classes through.
        for (OdDbObjectId id : ms->entityIds())
            if (OdDbTextPtr t = OdDbText::cast(id.openObject()); !t.isNull() && t->isA() == OdDbText::desc())
                text = t;
        ASSERT_FALSE(text.isNull());
        // The accented letters must come out the same from both files, whichever way each one
        // stores its text.
        EXPECT_EQ(text->textString(), OdString(u"Ärger café"));
        OdDbBlockReferencePtr ref = firstIn<OdDbBlockReference>(db->getModelSpaceId());
        ASSERT_FALSE(ref.isNull());
        ASSERT_EQ(ref->attributeIds().size(), 1u);
        EXPECT_EQ(OdDbAttribute::cast(ref->attributeIds().front().openObject())->textString(), OdString(u"A-17"));
        // The block definition must be found by name in the block table.
        EXPECT_FALSE(db->getSymbolTableRecordId(db->getBlockTableId(), OdString(u"TAG")).isNull());
        std::map<QString, int> kinds = kindsIn(db->getModelSpaceId());
        EXPECT_EQ(kinds[QStringLiteral("LINE")], 1);
        EXPECT_EQ(kinds[QStringLiteral("POLYLINE")], 1);
        // The polyline's vertices must belong to it and not stand beside it in model space.
        EXPECT_EQ(kinds.count(QStringLiteral("VERTEX")), 0u);
        // The model space of the file is the drawing's model space, not a block.
        EXPECT_TRUE(db->getSymbolTableRecordId(db->getBlockTableId(), OdString(u"$MODEL_SPACE")).isNull());
    }
}
