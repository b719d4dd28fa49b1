/*
 * Writes drawings as DXF and reads DXF back, and checks that objects, handles, header values and
 * text come through unchanged. Many tests build a drawing or hand-made DXF bytes, pass them
 * through the fixture's dxfOf and readDxf, and then compare fields, pieces of the output, or the
 * bytes of a second write with those of the first. Hand-made input uses bare line feeds and
 * unpadded codes in places, while the output checks expect padded codes and CRLF. Further tests
 * cover older versions, the binary encoding, broken and cut input, editor events, and files
 * exchanged with an outside DXF library.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxEventReactor.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/DxfCodePage.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdDbXrecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "tests/support/DrawingContents.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringList>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {
// The default mode is for reading. A caller that appends entities has to ask for kForWrite, as the
// tests below do.
OdDbBlockTableRecordPtr modelSpace(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
    return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(mode));
}

// Every resident object's handle with its DXF name and field image.
std::map<std::uint64_t, std::pair<QString, DxfItemList>> snapshot(OdDbDatabase* db)
{
    // Keyed by handle, since object ids belong to one database while handles are what the file
    // carries. Two databases can therefore be matched entry by entry, and the map's order keeps
    // the failure text steady.
    std::map<std::uint64_t, std::pair<QString, DxfItemList>> all;
    for (OdDbObjectId id : db->allObjectIds()) {
        OdDbObjectPtr obj = id.openObject();
        // An id with no object behind it gets no entry, so differences() reports its handle as
        // missing or extra when the other drawing does hold an object there.
        if (!obj.isNull())
            all[id.getHandle().value()] = {obj->dxfName().toQString(), obj->fieldImage()};
    }
    return all;
}

// The handles whose objects differ, named, for a readable failure.
std::string differences(OdDbDatabase* a, OdDbDatabase* b)
{
    // Compares the two snapshots in two passes and returns the findings as text. An empty string
    // means that both drawings hold the same handles with equal DXF names and field images.
    // Handles are printed in decimal, so the object filed as 2A shows up as 42.
    const auto sa = snapshot(a), sb = snapshot(b);
    std::string out;
    // This pass finds what b lacks and what differs. The pair compare covers the DXF name as well
    // as the fields, so an object that came back as another kind is a difference even if its
    // fields match.
    for (const auto& [handle, entry] : sa) {
        auto it = sb.find(handle);
        if (it == sb.end())
            out += " missing " + std::to_string(handle) + " " + entry.first.toStdString();
        else if (it->second != entry)
            out += " differs " + std::to_string(handle) + " " + entry.first.toStdString();
    }
    // Handles on both sides were compared above, so this pass looks just for those that a does not
    // have, such as objects the reader made on its own.
    for (const auto& [handle, entry] : sb)
        if (!sa.count(handle))
            out += " extra " + std::to_string(handle) + " " + entry.first.toStdString();
    return out;
}
} // namespace

// Fixture for the round trips. It adds one rich sample drawing, which several tests write in
// different versions and encodings.
class DxfRoundTripTest : public DrawingTest
{
protected:
    // A drawing with every kind the reader and writer must carry: lines,
    // circles, arcs, a polyline with bulges and widths, text, a layer of its
    // own, a block with a reference to it, and header values off their
    // defaults.
    OdDbDatabasePtr sampleDrawing()
    {
        OdDbDatabasePtr db = newDrawing();
        // The layer name has a letter outside ASCII, so names in the symbol tables go through the
        // text encoding as well as text values do.
        const OdDbObjectId wallsId = AddLayer(*db, OdString(u"Wälle"), 3);

        OdDbBlockTableRecordPtr ms = modelSpace(db, OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0.1, 0.2, 0.3));
        // One third has no finite decimal form and 2e-9 is very small, so a writer that rounds to
        // a fixed number of places would change the field image and fail the comparison.
        line->setEndPoint(OdGePoint3d(1.0 / 3.0, 2e-9, -7.25));
        ms->appendOdDbEntity(line);
        line->setLayer(wallsId);
        line->setColorIndex(1);

        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(5, 5, 0));
        circle->setRadius(2.5);
        ms->appendOdDbEntity(circle);

        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(OdGePoint3d(1, 1, 0));
        arc->setRadius(3);
        arc->setStartAngle(0.3);
        arc->setEndAngle(2.1);
        ms->appendOdDbEntity(arc);

        OdDbPolylinePtr pline = OdDbPolyline::createObject();
        pline->addVertexAt(0, OdGePoint2d(0, 0));
        // The middle vertex carries bulge 0.5, start width 0.1 and end width 0.2, while its
        // neighbours keep the defaults. Values that slip to the wrong vertex therefore show. The
        // R12 test also looks for this 0.5 under group 42.
        pline->addVertexAt(1, OdGePoint2d(10, 0), 0.5, 0.1, 0.2);
        pline->addVertexAt(2, OdGePoint2d(10, 10));
        pline->setClosed(true);
        ms->appendOdDbEntity(pline);

        OdDbTextPtr text = OdDbText::createObject();
        text->setPosition(OdGePoint3d(2, 3, 0));
        text->setHeight(0.5);
        text->setTextString(OdString(u"Grüße, Plan 1"));
        text->setRotation(0.7);
        ms->appendOdDbEntity(text);

        // The door block holds one line of its own, which must stay in the block when read and not
        // land in model space. The block's id is kept for the reference made below.
        OdDbBlockTableRecordPtr door = NewBlockDefinition(*db, OdString(u"DOOR"));
        const OdDbObjectId doorId = door->objectId();
        OdDbLinePtr leaf = OdDbLine::createObject();
        leaf->setEndPoint(OdGePoint3d(0, 0.9, 0));
        door->appendOdDbEntity(leaf);

        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(doorId);
        insert->setPosition(OdGePoint3d(4, 0, 0));
        // Scale and rotation are set away from their defaults, so a reference that loses them
        // differs from the original.
        insert->setScaleFactors(OdGeVector3d(2, 2, 1));
        insert->setRotation(1.5);
        ms->appendOdDbEntity(insert);

        // Angles kept in degrees in the file must come back digit for digit.
        OdDbTextStyleTableRecordPtr style =
            OdDbTextStyleTableRecord::cast(db->getTextStyleStandardId().openObject(OdDb::kForWrite));
        // The angle is set in radians: 0.3 is about 17.19 degrees. It is converted once on writing
        // and once on reading, and the digits filed have to be enough to give exactly 0.3 again.
        style->setObliquingAngle(0.3);
        OdDbViewportTableRecordPtr vp =
            OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
        vp->setSnapAngle(0.7);

        // A group of two entities and application data on the line.
        OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId().openObject(OdDb::kForWrite));
        OdDbGroupPtr group = OdDbGroup::createObject();
        groups->setAt(OdString(u"OUTLINE"), group);
        // The group refers to entities that already have ids from being appended above. After
        // reading, its references must lead to objects with the same handles.
        group->append(line->objectId());
        group->append(circle->objectId());
        // The extension dictionary has to exist before it can be opened for the record below. This
        // gives a chain of ownership from the line to its dictionary to the xrecord, and each link
        // has to be filed and resolved again.
        line->createExtensionDictionary();
        OdDbDictionaryPtr ext = OdDbDictionary::cast(line->extensionDictionary().openObject(OdDb::kForWrite));
        OdDbXrecordPtr record = OdDbXrecord::createObject();
        record->setFromRbChain(OdResBuf::newRb(1, OdString(u"tag")));
        ext->setAt(OdString(u"NOTES"), record);

        // These values live in the header and not in an object, so differences() does not see
        // them. The first test checks them one by one.
        db->setLTSCALE(2.5);
        db->setCLAYER(wallsId);
        db->setLIMMAX(OdGePoint2d(100, 50));
        db->setMENU(OdString(u"custom"));
        return db;
    }
};

// The basic promise: write, read, compare each object by handle, then write again and compare the
// bytes.
TEST_F(DxfRoundTripTest, WrittenDrawingReadsBackWithSameObjectsHandlesAndHeader)
{
    OdDbDatabasePtr original = sampleDrawing();
    const QByteArray first = dxfOf(original);
    OdDbDatabasePtr copy = readDxf(first);

    // Compared as a string with the empty string, so that a failure prints which handles are
    // missing, extra or different.
    EXPECT_EQ(differences(original, copy), "");
    EXPECT_EQ(copy->getLTSCALE(), 2.5);
    EXPECT_EQ(copy->getLIMMAX(), OdGePoint2d(100, 50));
    EXPECT_EQ(copy->getMENU(), OdString(u"custom"));
    // The current layer is compared by handle, because the ids of two databases are not
    // comparable.
    EXPECT_EQ(copy->getCLAYER().getHandle(), original->getCLAYER().getHandle());
    // An equal seed means that reading used up no handles beyond those in the file. An extra
    // object made while reading would push the seed up.
    EXPECT_EQ(copy->handseed(), original->handseed());
    EXPECT_EQ(copy->originalFileVersion(), OdDb::kDHL_CURRENT);

    // The entities are in model space in their order, and the text kept its
    // characters outside ASCII.
    OdDbBlockTableRecordPtr ms = modelSpace(copy);
    // An ASSERT, since the code below indexes entries 4 and 5 and must not run on a shorter list.
    ASSERT_EQ(ms->entityIds().size(), 6u);
    OdDbTextPtr text = OdDbText::cast(ms->entityIds()[4].openObject());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->textString(), OdString(u"Grüße, Plan 1"));
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(ms->entityIds()[5].openObject());
    ASSERT_FALSE(insert.isNull());
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject());
    ASSERT_FALSE(door.isNull());
    // The reference must lead to the block itself with its name, and the block must still hold its
    // one line.
    EXPECT_EQ(door->getName(), OdString(u"DOOR"));
    EXPECT_EQ(door->entityIds().size(), 1u);

    // Writing what was read gives the same bytes.
    EXPECT_EQ(dxfOf(copy), first);
}

// Pins the text layout byte by byte: codes padded to three columns, CRLF after each line, the
// header first and the EOF mark last.
TEST_F(DxfRoundTripTest, TextFormatIsRightAlignedCodesWithCrLf)
{
    const QByteArray dxf = dxfOf(newDrawing());
    EXPECT_TRUE(dxf.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1024\r\n"));
    EXPECT_TRUE(dxf.endsWith("  0\r\nEOF\r\n"));
    // With CRLF endings two line feeds cannot be adjacent, so a match would mean a bare line feed
    // was written. An empty value gives a line feed, a carriage return and a line feed, which
    // passes.
    EXPECT_FALSE(dxf.contains("\n\n"));
    for (const char* section : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
        EXPECT_TRUE(dxf.contains(QByteArray("  2\r\n") + section + "\r\n")) << section;
}

// Writes the sample drawing as an older version, in which text is stored in the drawing's code
// page and not in UTF-8.
TEST_F(DxfRoundTripTest, OlderFormatEscapesTextOutsideAscii)
{
    OdDbDatabasePtr db = sampleDrawing();
    const QByteArray dxf = dxfOf(db, OdDb::vAC15);
    // In the expected text below, the literal is cut after \xdf because the next letter, e, is a
    // hex digit. In one piece, the compiler would take it as part of the escape.
    EXPECT_TRUE(dxf.contains("AC1015"));
    // The drawing's code page is Windows-1252: its letters are bytes, the rest escaped.
    EXPECT_TRUE(dxf.contains("Gr\xfc\xdf"
                             "e, Plan 1"));
    // The reader has to turn the code page bytes back into the same characters and remember the
    // version the file came in.
    OdDbDatabasePtr copy = readDxf(dxf);
    OdDbTextPtr text = OdDbText::cast(modelSpace(copy)->entityIds()[4].openObject());
    EXPECT_EQ(text->textString(), OdString(u"Grüße, Plan 1"));
    EXPECT_EQ(copy->originalFileVersion(), OdDb::vAC15);
}

// Text goes to the file character by character: a line break never splits
// the group, and text outside ASCII, wherever it starts in the value, is
// UTF-8 in the current format and escaped in the older one.
TEST_F(DxfRoundTripTest, TextValuesAreWrittenOnOneLineInEachFormat)
{
    // Each row gives a text and its bytes in both formats. The euro sign, for example, is the
    // three bytes E2 82 AC in UTF-8 and the one byte 80 in the older file, while U+0416, which
    // that page lacks, becomes the seven characters \U+0416. A character beyond U+FFFF is escaped
    // as its two UTF-16 halves, which the reader must join again.
    const struct
    {
        std::u16string text;
        QByteArray current;
        QByteArray older;
        // Both a carriage return and a line feed are written as ^J, so the file cannot tell them
        // apart, and a row with a carriage return needs its own expected result.
        std::u16string readBack = {}; // when not the text: a carriage return reads back as a line feed
    } cases[] = {
        {u"Line 1\nLine 2", "Line 1^JLine 2", "Line 1^JLine 2"},
        // Older files are in the drawing's code page (Windows-1252 here): its letters are bytes, the
        // rest escaped.
        {u"Ma\u00df 3\n\u20ac \u0416", "Ma\xc3\x9f 3^J\xe2\x82\xac \xd0\x96", "Ma\xdf 3^J\x80 \\U+0416"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9", "\xe9t\xe9"},
        {u"\U0001F600 smile", "\xf0\x9f\x98\x80 smile", "\\U+D83D\\U+DE00 smile"},
        // Plain ASCII goes four units at a time: a break or a letter outside
        // ASCII in any place of a later four, including letters whose low byte
        // is a line break's (U+010D) or a plain letter's (U+0141).
        {u"abcdefg\rhij", "abcdefg^Jhij", "abcdefg^Jhij", u"abcdefg\nhij"},
        {u"abcdefgh\nijkl", "abcdefgh^Jijkl", "abcdefgh^Jijkl"},
        {u"abcde\u00e9gh", "abcde\xc3\xa9gh", "abcde\xe9gh"},
        {u"abcd\u010dfgh",
         "abcd\xc4\x8d"
         "fgh",
         "abcd\\U+010Dfgh"},
        {u"abc\u0141efgh",
         "abc\xc5\x81"
         "efgh",
         "abc\\U+0141efgh"},
    };
    for (const auto& c : cases) {
        for (const int version : {int(OdDb::kDHL_CURRENT), int(OdDb::vAC15)}) {
            // A new drawing for each row and version, so that the text is the last entity of model
            // space and back() finds it below.
            OdDbDatabasePtr db = newDrawing();
            OdDbTextPtr text = OdDbText::createObject();
            text->setTextString(OdString(c.text));
            modelSpace(db, OdDb::kForWrite)->appendOdDbEntity(text);
            const QByteArray dxf = dxfOf(db, version);
            const QByteArray& expected = version == OdDb::vAC15 ? c.older : c.current;
            // The code line before and the line end after the value are part of the search. A
            // value that is split over two lines or has anything added to it does not match.
            EXPECT_TRUE(dxf.contains("\r\n  1\r\n" + expected + "\r\n")) << expected.toStdString();
            OdDbTextPtr copy = OdDbText::cast(modelSpace(readDxf(dxf))->entityIds().back().openObject());
            ASSERT_FALSE(copy.isNull());
            // An empty readBack stands for "same as the text", so just the rows that change on the
            // way need to fill it in.
            EXPECT_EQ(copy->textString(), OdString(c.readBack.empty() ? c.text : c.readBack)) << expected.toStdString();
        }
    }
}

// Reading fills a drawing with objects and header values, and none of that may count as a change
// by the user.
TEST_F(DxfRoundTripTest, ReadingANewDrawingLeavesItUnmodified)
{
    OdDbDatabasePtr copy = readDxf(dxfOf(newDrawing(OdDb::kMetric)));
    EXPECT_FALSE(copy->isModified());
    // The metric limits, 420 by 297, must come from the file into the drawing read back.
    EXPECT_EQ(copy->getLIMMAX(), OdGePoint2d(420, 297));
    EXPECT_FALSE(copy->findLayoutNamed(OdString(u"Layout1")).isNull());
}

// Data the platform cannot interpret has to survive a read and a write, in its order and with its
// number formats.
TEST_F(DxfRoundTripTest, ObjectsOfUnknownClassesAndTableStyleGroupsAreKeptAsFiled)
{
    // A drawing with an object of a class this platform does not know and a
    // table style carrying groups it does not interpret.
    const QByteArray dxf("0\nSECTION\n2\nOBJECTS\n"
                         "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n"
                         "3\nACAD_TABLESTYLE\n350\n20\n3\nMY_DATA\n350\n30\n"
                         "0\nDICTIONARY\n5\n20\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nStandard\n350\n21\n"
                         "0\nTABLESTYLE\n5\n21\n330\n20\n100\nAcDbTableStyle\n280\n0\n3\nMine\n70\n0\n71\n0\n"
                         "40\n0.06\n41\n0.06\n280\n0\n281\n0\n7\nStandard\n140\n0.18\n170\n2\n62\n0\n"
                         "0\nFANCYOBJECT\n5\n30\n330\nC\n100\nAcDbFancy\n1\nkeep me\n90\n42\n10\n1\n20\n2\n30\n3\n"
                         "11\n5\n21\n6\n"
                         "0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    // The input is short and lacks most sections, so the output cannot be compared with it as a
    // whole. The checks look for pieces, and the last one compares two writes.
    const QByteArray written = dxfOf(db.get());
    // The object is reached from the root dictionary's MY_DATA entry, handle 30. Integers stay
    // integers (90 holds 42) and reals get a decimal point (5 becomes 5.0). Codes 10, 20 and 30
    // come back as a point of three coordinates, and 11 and 21 as one of two.
    EXPECT_TRUE(written.contains("FANCYOBJECT\r\n  5\r\n30\r\n330\r\nC\r\n100\r\nAcDbFancy\r\n  1\r\nkeep me\r\n"
                                 " 90\r\n42\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n3.0\r\n"
                                 " 11\r\n5.0\r\n 21\r\n6.0\r\n  0\r\n")); // two coordinates stay two
    EXPECT_TRUE(written.contains("  3\r\nMine\r\n"));
    EXPECT_TRUE(written.contains("  7\r\nStandard\r\n140\r\n0.18\r\n170\r\n2\r\n 62\r\n0\r\n"));
    // Writing what the first write gave must change nothing more, so kept groups neither pile up
    // nor move with each save.
    EXPECT_EQ(dxfOf(readDxf(written)), written);
}

// Groups are spliced into a written file right after a subclass marker, and must still stand right
// after that marker when written again.
TEST_F(DxfRoundTripTest, ViewportAndPlotSettingsGroupsOfOtherWritersAreKept)
{
    QByteArray dxf = dxfOf(newDrawing());
    // Another writer's viewport carries a frozen layer and a clipping
    // boundary; its layout carries margins and a plot scale.
    const qsizetype vp = dxf.indexOf("AcDbViewport\r\n");
    // indexOf gives -1 when the marker is absent. The insert below would then land at a wrong
    // place, so the test stops here.
    ASSERT_GT(vp, 0);
    // The marker is 12 letters and its line end 2 more, so vp + 14 is the start of the line after
    // it, where a new group may begin.
    dxf.insert(vp + 14, "341\r\n10\r\n340\r\n0\r\n");
    const qsizetype plot = dxf.indexOf("AcDbPlotSettings\r\n");
    ASSERT_GT(plot, 0);
    // The same step with a longer marker: 16 letters and the line end make 18.
    dxf.insert(plot + 18, "  6\r\nMy view\r\n");
    const QByteArray written = dxfOf(readDxf(dxf));
    EXPECT_TRUE(written.contains("AcDbViewport\r\n341\r\n10\r\n340\r\n0\r\n"));
    EXPECT_TRUE(written.contains("AcDbPlotSettings\r\n  6\r\nMy view\r\n"));
}

// Uninterpreted groups must come out inside the subclass they were read from. After a later marker
// they would belong to another subclass.
TEST_F(DxfRoundTripTest, GroupsNoClassInterpretsStayInTheirSubclass)
{
    // A line with a true colour and a layer with a plot style reference, as
    // other writers file them.
    const QByteArray dxf("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
                         "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nRED\n"
                         "70\n0\n62\n1\n6\nContinuous\n390\nF\n347\n4A\n0\nENDTAB\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n20\n100\nAcDbEntity\n8\nRED\n420\n16711680\n390\nF\n"
                         "100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    const QByteArray written = dxfOf(readDxf(dxf));
    // The kept groups close their own subclass, before the next marker; the
    // line's plot style reference is one of them.
    EXPECT_TRUE(written.contains("420\r\n16711680\r\n390\r\nF\r\n100\r\nAcDbLine\r\n"));
    // In the layer record the kept groups are the last ones, so the 0 that starts the next record
    // or ends the table follows them directly.
    EXPECT_TRUE(written.contains("390\r\nF\r\n347\r\n4A\r\n  0\r\n"));
    EXPECT_EQ(dxfOf(readDxf(written)), written);
}

// A layer an entity names that the file's table lacks is made under that
// name, however long; each line keeps the layer and the fields of its own
// subclass, read after the markers.
TEST_F(DxfRoundTripTest, LayersTheTableLacksAreMadeUnderTheNamesTheEntitiesGive)
{
    // There is no TABLES section at all, so both layer names are unknown to the file. One is long
    // and the other a single letter, and only the first line has a thickness.
    const QByteArray dxf(
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n5\n20\n100\nAcDbEntity\n8\nFoundations and footings, level two\n"
        "100\nAcDbLine\n39\n2.5\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
        "0\nLINE\n5\n21\n100\nAcDbEntity\n8\nA\n100\nAcDbLine\n10\n5\n20\n6\n30\n0\n11\n7\n21\n8\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    // The lines are looked up by the handles in the file, 20 and 21 in hex. The second line's
    // thickness is 0 because it files none, and the 2.5 of the line before must not stay behind.
    const struct
    {
        std::uint64_t handle;
        const char16_t* layer;
        double thickness;
        OdGePoint3d end;
    } cases[] = {{0x20, u"Foundations and footings, level two", 2.5, OdGePoint3d(3, 4, 0)},
                 {0x21, u"A", 0.0, OdGePoint3d(7, 8, 0)}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.handle);
        OdDbLinePtr line = OdDbLine::cast(db->getOdDbObjectId(OdDbHandle(expected.handle)).openObject());
        ASSERT_FALSE(line.isNull());
        EXPECT_EQ(line->layer(), OdString(expected.layer));
        // It is not enough that the line answers the name: the layer must be a record in the layer
        // table.
        EXPECT_FALSE(db->getSymbolTableRecordId(db->getLayerTableId(), OdString(expected.layer)).isNull());
        EXPECT_EQ(line->thickness(), expected.thickness);
        EXPECT_EQ(line->endPoint(), expected.end);
    }
}

// Entities that name no owner go to the space their flag says, in any order,
// and one that names its owner's handle still goes to that block.
TEST_F(DxfRoundTripTest, EntitiesWithoutOwnersLandInTheSpaceTheirFlagSays)
{
    OdDbDatabasePtr original = newDrawing();
    QByteArray dxf = dxfOf(original);
    // Handles are written as upper-case hex, so the owner's handle is formatted the same way
    // before it goes into the hand-made entity.
    const QByteArray modelHandle =
        QByteArray::number(static_cast<qulonglong>(original->getModelSpaceId().getHandle().value()), 16).toUpper();
    QByteArray entities;
    const char* spaces[] = {"0", "1", "1", "0", "1", "0"};
    // Six lines without an owner. The start X equals i, which lets the checks below see both where
    // a line went and in what order.
    for (int i = 0; i < 6; ++i)
        entities += "  0\r\nLINE\r\n  5\r\n" + QByteArray::number(0xA00 + i, 16).toUpper() +
                    "\r\n100\r\nAcDbEntity\r\n 67\r\n" + spaces[i] + "\r\n  8\r\n0\r\n100\r\nAcDbLine\r\n 10\r\n" +
                    QByteArray::number(i) + "\r\n 20\r\n0\r\n 30\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n 31\r\n0\r\n";
    // This line names model space as its owner but carries flag 1, which says paper space. The two
    // disagree on purpose: the owner has to win, so the line with X = 9 is expected in model
    // space.
    entities += "  0\r\nLINE\r\n  5\r\nB00\r\n330\r\n" + modelHandle +
                "\r\n100\r\nAcDbEntity\r\n 67\r\n1\r\n  8\r\n0\r\n100\r\nAcDbLine\r\n"
                " 10\r\n9\r\n 20\r\n0\r\n 30\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n 31\r\n0\r\n";
    const QByteArray section = "  2\r\nENTITIES\r\n";
    const qsizetype at = dxf.indexOf(section);
    ASSERT_GT(at, 0);
    // The lines go in directly after the section's name and so before any entity the file already
    // has there.
    dxf.insert(at + section.size(), entities);

    OdDbDatabasePtr db = readDxf(dxf);
    // Gives the start X of the block's lines in block order. Other kinds are passed over, so
    // entities that a new drawing brings along do not disturb the lists.
    auto startXs = [](OdDbObjectId blockId) {
        QList<int> xs;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        for (OdDbObjectId id : block->entityIds())
            if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
                xs << static_cast<int>(line->startPoint().x);
        return xs;
    };
    // Flag 0 stands at i = 0, 3 and 5, and the line that names its owner follows as 9. Flag 1
    // stands at 1, 2 and 4, the list expected in paper space.
    EXPECT_EQ(startXs(db->getModelSpaceId()), (QList<int>{0, 3, 5, 9}));
    EXPECT_EQ(startXs(db->getPaperSpaceId()), (QList<int>{1, 2, 4}));
}

// Plot style names are entries in a dictionary of the drawing. An entity can be given one that
// exists, keeps its old one when the request fails, and carries its choice through a save.
TEST_F(DxfRoundTripTest, AnEntitysPlotStyleIsAnEntryOfThePlotStyleNamesAndIsSaved)
{
    OdDbDatabasePtr db = services.createDatabase(true);
    OdDbDictionaryPtr names = OdDbDictionary::cast(db->getPlotStyleNameDictionaryId().openObject(OdDb::kForWrite));
    // The name needs an entry in the dictionary before an entity can be set to it. "Missing" below
    // has none and gives eKeyNotFound.
    names->setAt(OdString(u"Heavy"), OdDbPlaceHolder::createObject());
    OdDbLinePtr line = OdDbLine::createObject();
    modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(line);
    EXPECT_EQ(oddbPlotStyleName(*line), OdString(u"ByLayer"));

    // Each name in turn: what the entity answers and then names.
    const struct
    {
        const char16_t* name;
        OdResult result;
        const char16_t* then;
    } cases[] = {
        {u"Heavy", eOk, u"Heavy"},
        {u"Missing", eKeyNotFound, u"Heavy"},
        // A file has no way to say "follow the block": refused, not dropped on save.
        {u"ByBlock", eNotApplicable, u"Heavy"},
        {u"bylayer", eOk, u"ByLayer"},
        {u"Normal", eOk, u"Normal"},
    };
    // The rows run in order on the same line, so each starts from the name the row before left.
    // After "Missing" and "ByBlock" are turned down the answer is still "Heavy". "bylayer" is
    // accepted in lower case and answered as "ByLayer".
    for (const auto& c : cases) {
        EXPECT_EQ(oddbSetPlotStyleName(*line, OdString(c.name)), c.result)
            << OdString(c.name).toQString().toStdString();
        EXPECT_EQ(oddbPlotStyleName(*line), OdString(c.then));
    }

    // The table ends on "Normal", so the name is set again to one that the save has to carry.
    ASSERT_EQ(oddbSetPlotStyleName(*line, OdString(u"Heavy")), eOk);
    // The handle is taken while the line is still held, because it is the one thing that finds the
    // same entity in the drawing read back.
    const OdDbHandle handle = line->objectId().getHandle();
    line.release();
    const QByteArray written = dxfOf(db.get());
    OdDbDatabasePtr back = readDxf(written);
    OdDbEntityPtr read = OdDbEntity::cast(back->getOdDbObjectId(handle).openObject());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(oddbPlotStyleName(*read), OdString(u"Heavy"));
    EXPECT_EQ(dxfOf(back.get()), written);
}

// An entity keeps its common properties in a few packed bytes: whatever
// weight, colour and visibility a file gives come back as they were filed.
TEST_F(DxfRoundTripTest, EntityLineWeightColourAndVisibilityComeBackAsFiled)
{
    // Covers the edges of the packed form: weights on either side of what fits in the byte, a
    // negative one and the largest 16-bit value, mixed with colours 0 and 256 and with both
    // visibilities.
    OdDbDatabasePtr db = services.createDatabase(true);
    const struct
    {
        OdDb::LineWeight weight;
        std::int16_t colour;
        bool visible;
    } cases[] = {
        {OdDb::kLnWtByLwDefault, 0, true},
        {OdDb::kLnWt000, 256, false},
        {OdDb::kLnWt211, 7, true},
        {static_cast<OdDb::LineWeight>(251), 1, false}, // the largest weight the byte holds
        {static_cast<OdDb::LineWeight>(252), 2, true},  // the smallest one it does not
        {static_cast<OdDb::LineWeight>(-4), 3, false},
        {static_cast<OdDb::LineWeight>(32767), 4, true},
    };
    std::vector<OdDbHandle> handles;
    for (const auto& c : cases) {
        OdDbLinePtr line = OdDbLine::createObject();
        modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(line);
        ASSERT_EQ(line->setLineWeight(c.weight), eOk);
        ASSERT_EQ(line->setColorIndex(c.colour), eOk);
        ASSERT_EQ(line->setVisibility(c.visible), eOk);
        // handles[i] belongs to cases[i]. The loop after the read depends on the two staying in
        // step.
        handles.push_back(line->objectId().getHandle());
    }
    const QByteArray written = dxfOf(db.get());
    OdDbDatabasePtr back = readDxf(written);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        OdDbEntityPtr read = OdDbEntity::cast(back->getOdDbObjectId(handles[i]).openObject());
        ASSERT_FALSE(read.isNull());
        // Weight, colour and visibility are checked together for each line, so a weight that does
        // not fit the byte must not spill into its neighbours.
        EXPECT_EQ(read->lineWeight(), cases[i].weight) << i;
        EXPECT_EQ(read->colorIndex(), cases[i].colour) << i;
        EXPECT_EQ(read->visibility(), cases[i].visible) << i;
    }
    EXPECT_EQ(dxfOf(back.get()), written);
}

// A true colour is filed as its RGB (group 420) beside its nearest index
// (62), which a release older than 2004 gets alone; an index given after it
// replaces it.
TEST_F(DxfRoundTripTest, ATrueColourComesBackBesideItsNearestIndex)
{
    OdDbDatabasePtr db = services.createDatabase(true);
    OdCmColor orange;
    orange.setRGB(200, 120, 40);
    std::vector<OdDbHandle> handles;
    // Two lines get the same true colour, and the second then gets index 3. The first line shows
    // that the RGB is kept, and the second that an index put over it removes it.
    for (bool replaced : {false, true}) {
        OdDbLinePtr line = OdDbLine::createObject();
        modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(line);
        ASSERT_EQ(line->setColor(orange), eOk);
        if (replaced) {
            ASSERT_EQ(line->setColorIndex(3), eOk);
        }
        handles.push_back(line->objectId().getHandle());
    }
    // The expected index is taken from the colour itself, so the test holds whatever index the
    // platform finds nearest.
    const std::int16_t nearest = orange.colorIndex();
    const QByteArray written = dxfOf(db.get());
    // A count of 1 covers both lines: the first files the RGB as 200 * 65536 + 120 * 256 + 40 =
    // 13137960, and the second must not file it any more.
    EXPECT_EQ(written.count("\r\n420\r\n13137960\r\n"), 1) << "200 * 65536 + 120 * 256 + 40";
    OdDbDatabasePtr back = readDxf(written);
    OdDbEntityPtr kept = OdDbEntity::cast(back->getOdDbObjectId(handles[0]).openObject());
    OdDbEntityPtr replaced = OdDbEntity::cast(back->getOdDbObjectId(handles[1]).openObject());
    ASSERT_FALSE(kept.isNull());
    ASSERT_FALSE(replaced.isNull());
    EXPECT_TRUE(kept->hasTrueColor());
    EXPECT_EQ(kept->entityColor(), orange.entityColor());
    EXPECT_EQ(kept->colorIndex(), nearest);
    EXPECT_FALSE(replaced->hasTrueColor());
    EXPECT_EQ(replaced->colorIndex(), 3);
    EXPECT_EQ(dxfOf(back.get()), written);

    // In the older version group 420 is left out and the index alone remains. The line reads back
    // without a true colour, with the nearest index in its place.
    const QByteArray older = dxfOf(db.get(), OdDb::vAC15);
    EXPECT_FALSE(older.contains("\r\n420\r\n"));
    OdDbEntityPtr indexOnly = OdDbEntity::cast(readDxf(older)->getOdDbObjectId(handles[0]).openObject());
    ASSERT_FALSE(indexOnly.isNull());
    EXPECT_FALSE(indexOnly->hasTrueColor());
    EXPECT_EQ(indexOnly->colorIndex(), nearest);
}

// A file leaves out the optional groups that hold their default (a reader
// takes the default for an absent group); every other value is written and
// comes back, whichever groups a line left out before it.
TEST_F(DxfRoundTripTest, GroupsHoldingTheirDefaultAreLeftOutAndOthersComeBack)
{
    // The plain line keeps its defaults and must be written without the optional groups. The
    // dressed one sets each of the seven properties to another value and must bring all of them
    // back.
    OdDbDatabasePtr db = services.createDatabase(true);
    OdDbLinePtr plain = OdDbLine::createObject();
    modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(plain);
    plain->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbLinePtr dressed = OdDbLine::createObject();
    modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(dressed);
    dressed->setEndPoint(OdGePoint3d(2, 0, 0));
    dressed->setThickness(2.5);
    dressed->setNormal(OdGeVector3d(0, 0, -1));
    ASSERT_EQ(dressed->setLinetype(OdString(u"ByBlock")), eOk);
    ASSERT_EQ(dressed->setLinetypeScale(0.5), eOk);
    ASSERT_EQ(dressed->setColorIndex(0), eOk);
    ASSERT_EQ(dressed->setLineWeight(OdDb::kLnWtByBlock), eOk);
    ASSERT_EQ(dressed->setVisibility(false), eOk);
    const OdDbHandle plainHandle = plain->objectId().getHandle();
    const OdDbHandle dressedHandle = dressed->objectId().getHandle();

    const QByteArray written = dxfOf(db.get());
    // The plain line's record, from its handle to the next entity.
    const qsizetype at = written.indexOf("\r\n  5\r\n" + plainHandle.ascii().toQString().toLatin1() + "\r\n");
    // Stops the test when the handle is not found, since the record cut out below would otherwise
    // start at a wrong place.
    ASSERT_GE(at, 0);
    // The record ends at the next line that holds the padded code 0. Values are written without
    // padding, so a value of 0 does not end it early.
    const QByteArray record = written.mid(at, written.indexOf("\r\n  0\r\n", at) - at);
    // Linetype, colour, lineweight, linetype scale, visibility, thickness and normal, each with
    // its line ends, so that the digits inside a value do not count as a code.
    for (const char* code :
         {"\r\n  6\r\n", "\r\n 62\r\n", "\r\n370\r\n", "\r\n 48\r\n", "\r\n 60\r\n", "\r\n 39\r\n", "\r\n210\r\n"})
        EXPECT_FALSE(record.contains(code)) << code << record.toStdString();

    OdDbDatabasePtr back = readDxf(written);
    OdDbLinePtr readPlain = OdDbLine::cast(back->getOdDbObjectId(plainHandle).openObject());
    OdDbLinePtr readDressed = OdDbLine::cast(back->getOdDbObjectId(dressedHandle).openObject());
    ASSERT_FALSE(readPlain.isNull());
    ASSERT_FALSE(readDressed.isNull());
    // None of these values were in the file. They show what the reader fills in for absent groups:
    // normal (0, 0, 1), scale 1, colour 256 and so on.
    EXPECT_EQ(readPlain->thickness(), 0.0);
    EXPECT_EQ(readPlain->normal(), OdGeVector3d(0, 0, 1));
    EXPECT_EQ(readPlain->linetype(), OdString(u"ByLayer"));
    EXPECT_EQ(readPlain->linetypeScale(), 1.0);
    EXPECT_EQ(readPlain->colorIndex(), 256);
    EXPECT_EQ(readPlain->lineWeight(), OdDb::kLnWtByLayer);
    EXPECT_TRUE(readPlain->visibility());
    EXPECT_EQ(readDressed->thickness(), 2.5);
    EXPECT_EQ(readDressed->normal(), OdGeVector3d(0, 0, -1));
    // Compared in upper case, because the name's spelling may be that of the table record and not
    // the one given above.
    EXPECT_EQ(readDressed->linetype().toQString().toUpper(), QStringLiteral("BYBLOCK"));
    EXPECT_EQ(readDressed->linetypeScale(), 0.5);
    EXPECT_EQ(readDressed->colorIndex(), 0);
    EXPECT_EQ(readDressed->lineWeight(), OdDb::kLnWtByBlock);
    EXPECT_FALSE(readDressed->visibility());
    EXPECT_EQ(dxfOf(back.get()), written);
}

// A save looks each layer and linetype name up once: every entity must
// still name its own, in any order, and a record renamed between two saves
// goes out under its new name.
TEST_F(DxfRoundTripTest, EachEntityNamesItsOwnLayerAndLinetypeAcrossSaves)
{
    OdDbDatabasePtr db = services.createDatabase(true);
    // The position in this array is what the table below and the lists of expected names use: 0
    // for Walls and 1 for the doors layer.
    const OdDbObjectId layers[] = {AddLayer(*db, OdString(u"Walls"), 3),
                                   AddLayer(*db, OdString(u"Doors and windows"), 4)};
    const OdDbObjectId byLayer = db->getSymbolTableRecordId(db->getLinetypeTableId(), OdString(u"BYLAYER"));
    ASSERT_FALSE(byLayer.isNull());
    // Layer, linetype: runs on one layer and changes between them; the
    // ByLayer record set by name (no group, as for none), and ByBlock.
    const struct
    {
        // In order the lines use layers 0, 0, 1, 0, 1, 1. This gives both runs on one layer and
        // changes back and forth, so a remembered name used for the wrong entity would show.
        int layer;
        const char16_t* linetype;
    } cases[] = {{0, nullptr}, {0, u"ByBlock"}, {1, nullptr}, {0, u"BYLAYER"}, {1, u"ByBlock"}, {1, nullptr}};
    std::vector<OdDbHandle> handles;
    for (const auto& entity : cases) {
        OdDbLinePtr line = OdDbLine::createObject();
        modelSpace(db.get(), OdDb::kForWrite)->appendOdDbEntity(line);
        line->setEndPoint(OdGePoint3d(double(handles.size() + 1), 0, 0));
        ASSERT_EQ(line->setLayer(layers[entity.layer]), eOk);
        // A null linetype means that the line keeps what it was made with, and it is expected to
        // read back as ByLayer.
        if (entity.linetype) {
            ASSERT_EQ(line->setLinetype(OdString(entity.linetype)), eOk);
        }
        handles.push_back(line->objectId().getHandle());
    }
    // Reads a written file and checks each line against the names given, so the same checks serve
    // before and after the rename. It relies on handles and cases being in step.
    const auto expectNames = [&](const QByteArray& written, const OdString(&layerNames)[2]) {
        OdDbDatabasePtr back = readDxf(written);
        for (std::size_t i = 0; i < handles.size(); ++i) {
            SCOPED_TRACE(i);
            OdDbLinePtr line = OdDbLine::cast(back->getOdDbObjectId(handles[i]).openObject());
            ASSERT_FALSE(line.isNull());
            EXPECT_EQ(line->layer(), layerNames[cases[i].layer]);
            // A row without a linetype, or with the ByLayer record set by name, counts as ByLayer.
            // Just rows 1 and 4 are ByBlock, which is also where the count of 2 below comes from.
            const bool byBlock = cases[i].linetype && OdString(cases[i].linetype).iCompare(OdString(u"ByBlock")) == 0;
            EXPECT_EQ(line->linetype().toQString().toUpper(),
                      byBlock ? QStringLiteral("BYBLOCK") : QStringLiteral("BYLAYER"));
        }
        // ByLayer goes without a linetype group: only the two ByBlock lines have one.
        EXPECT_EQ(written.count("\r\n  6\r\nByBlock\r\n") + written.count("\r\n  6\r\nBYBLOCK\r\n"), 2);
    };
    expectNames(dxfOf(db.get()), {OdString(u"Walls"), OdString(u"Doors and windows")});

    // The lines refer to the layer by id, so they follow the rename without being touched. A name
    // remembered from the first save would still give "Doors and windows" here.
    OdDbLayerTableRecordPtr doors = OdDbLayerTableRecord::cast(layers[1].openObject(OdDb::kForWrite));
    doors->setName(OdString(u"Openings"));
    // The record opened for writing is let go before the second save.
    doors.release();
    expectNames(dxfOf(db.get()), {OdString(u"Walls"), OdString(u"Openings")});
}

// One variable with a single value and one with a point, neither known to the platform, have to
// come back with their codes and order.
TEST_F(DxfRoundTripTest, HeaderVariablesThePlatformDoesNotKnowAreWrittenBack)
{
    const QByteArray dxf("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$DIMADEC\n70\n3\n"
                         "9\n$SOMEPOINT\n10\n1.5\n20\n2.5\n0\nENDSEC\n0\nEOF\n");
    const QByteArray written = dxfOf(readDxf(dxf));
    EXPECT_TRUE(written.contains("  9\r\n$DIMADEC\r\n 70\r\n3\r\n"));
    // The 9 at the end begins the next variable. It shows that the point was written with two
    // coordinates and that no third one was added.
    EXPECT_TRUE(written.contains("  9\r\n$SOMEPOINT\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n  9\r\n"));
}

// An integer variable given as a real takes the real's whole part; one far
// beyond any integer still reads, held to the range.
TEST_F(DxfRoundTripTest, IntegerHeaderVariablesGivenAsRealsReadWhateverTheirSize)
{
    // $LUPREC 3.7 must become 3. The other two, 4.24e88 and -1e300, lie far outside any integer
    // type, and in C++ converting such a real directly is undefined, so the value has to be
    // limited first. For them the test asks just that the read succeeds.
    const QByteArray dxf("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$LUPREC\n40\n3.7\n"
                         "9\n$AUPREC\n40\n4.24e88\n9\n$PDMODE\n40\n-1e300\n0\nENDSEC\n0\nEOF\n");
    const OdDbDatabasePtr db = readDxf(dxf);
    ASSERT_FALSE(db.isNull());
    EXPECT_TRUE(dxfOf(db).contains("  9\r\n$LUPREC\r\n 70\r\n3\r\n"));
}

// The dashes repeat the same codes, so their order carries the meaning: a text dash brings its own
// groups between its 49 and the next one.
TEST_F(DxfRoundTripTest, LinetypeWithTextInItsDashesIsKeptInOrder)
{
    // The pattern length agrees with its three dashes: 0.5 + 0.2 + 0.05 = 0.75. The record starts
    // with an unpadded 0 and ends in two spaces, which run on into the line it is inserted before.
    const QByteArray ltype = "0\r\nLTYPE\r\n  5\r\n70\r\n330\r\n5\r\n100\r\nAcDbSymbolTableRecord\r\n"
                             "100\r\nAcDbLinetypeTableRecord\r\n  2\r\nGAS\r\n 70\r\n0\r\n  3\r\nGas line\r\n"
                             " 72\r\n65\r\n 73\r\n3\r\n 40\r\n0.75\r\n"
                             " 49\r\n0.5\r\n 74\r\n0\r\n"
                             " 49\r\n-0.2\r\n 74\r\n2\r\n 75\r\n0\r\n340\r\n11\r\n 46\r\n0.1\r\n"
                             " 50\r\n0.0\r\n 44\r\n-0.1\r\n 45\r\n-0.05\r\n  9\r\nGAS\r\n"
                             " 49\r\n-0.05\r\n 74\r\n0\r\n  ";
    QByteArray dxf = dxfOf(newDrawing());
    // The search for ENDTAB starts at the LTYPE table's name, so that it finds the end of this
    // table and not of an earlier one.
    const qsizetype endtab = dxf.indexOf("ENDTAB", dxf.indexOf("  2\r\nLTYPE\r\n"));
    ASSERT_GT(endtab, 0);
    // The padded 0 and its line end are five characters, so endtab - 5 is the start of that line.
    // The record's last two spaces just widen its padding, which the reader accepts.
    dxf.insert(endtab - 5, ltype); // just before the "  0 / ENDTAB" pair
    const QByteArray written = dxfOf(readDxf(dxf));
    // Compares from the name on, and leaves off the last three characters, a line feed and the two
    // spaces, which belong to the way the record was spliced in.
    EXPECT_TRUE(
        written.contains(ltype.mid(ltype.indexOf("  2\r\nGAS"), ltype.size() - 3 - ltype.indexOf("  2\r\nGAS"))));
}

// ---- handles at the end of their range

TEST_F(DxfRoundTripTest, HandlesNeverWrapAndAnExhaustedDrawingIsRefusedOnWrite)
{
    // A seed one below the last handle: the next object takes FFFFFFFFFFFFFFFE,
    // the one after it the last handle, and then there is none left.
    QByteArray dxf = dxfOf(newDrawing());
    // The seed is changed in the written text, since reaching the end of the range by making
    // objects is not possible in a test.
    const QByteArray seedGroup = "$HANDSEED\r\n  5\r\n";
    const qsizetype seed = dxf.indexOf(seedGroup);
    ASSERT_GT(seed, 0);
    const qsizetype valueStart = seed + seedGroup.size();
    // Replaces just the value, from its first digit up to its line end, whatever length the old
    // seed has.
    dxf.replace(valueStart, dxf.indexOf("\r\n", valueStart) - valueStart, "FFFFFFFFFFFFFFFE");
    OdDbDatabasePtr db = readDxf(dxf);
    EXPECT_EQ(db->handseed().value(), 0xFFFFFFFFFFFFFFFEull);

    OdDbBlockTableRecordPtr ms = modelSpace(db, OdDb::kForWrite);
    OdDbLinePtr first = OdDbLine::createObject();
    ms->appendOdDbEntity(first);
    EXPECT_EQ(first->objectId().getHandle().value(), 0xFFFFFFFFFFFFFFFEull);
    // The first line took the seed itself, so the seed moves up by one to the last handle, which a
    // file can still state.
    EXPECT_TRUE(dxfOf(db).contains("$HANDSEED\r\n  5\r\nFFFFFFFFFFFFFFFF\r\n"));

    OdDbLinePtr last = OdDbLine::createObject();
    ms->appendOdDbEntity(last);
    EXPECT_EQ(last->objectId().getHandle().value(), 0xFFFFFFFFFFFFFFFFull);
    // After the last handle, adding one would wrap to 0. The seed must not do so;
    // handlesExhausted() tells that nothing is left.
    EXPECT_NE(db->handseed().value(), 0u);
    EXPECT_TRUE(db->handlesExhausted());

    OdDbLinePtr none = OdDbLine::createObject();
    // A further object gets no handle and is refused with an error, so it cannot share one with an
    // existing object.
    EXPECT_THROW(ms->appendOdDbEntity(none), OdError);

    // Cleared so that the count of one below covers the write alone.
    services.warnings.clear();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    EXPECT_THROW(db->writeFile(out.get(), OdDb::kDxf, OdDb::kDHL_CURRENT), OdError);
    // The refusal has to come before the first byte, or the target would be left with part of a
    // file.
    EXPECT_EQ(out->length(), 0u);
    ASSERT_EQ(services.warnings.size(), 1u);
    EXPECT_TRUE(services.warnings[0].contains(u"handles"));
}

// ---- DWG and DWT refusal

TEST_F(DxfRoundTripTest, DwgAndDwtAreRefusedNamingTheFormat)
{
    // Both files get the same content, so the format named in the error and the warning depends on
    // the file's extension.
    QTemporaryDir dir;
    for (const char* name : {"plan.dwg", "template.dwt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the content has zero bytes in the middle: 6 letters, 4 zeros
        // and 6 letters make 16.
        f.write("AC1021\0\0\0\0binary", 16);
        f.close();
        services.warnings.clear();
        try {
            services.readFile(OdString(path));
            // Reached when no error was thrown. It leaves the test at once with the file's name as
            // the message.
            FAIL() << name;
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidDwgVersion);
            EXPECT_EQ(e.argument(), OdString(QString::fromLatin1(name).endsWith(u"dwt") ? u"DWT" : u"DWG"));
        }
        ASSERT_EQ(services.warnings.size(), 1u);
        // The warning names the format and what to do about it.
        const QString kind = QString::fromLatin1(name).endsWith(u"dwt") ? QStringLiteral("DWT") : QStringLiteral("DWG");
        EXPECT_TRUE(services.warnings[0].startsWith(kind + QStringLiteral(" drawings cannot be read")))
            << services.warnings[0].toStdString();
        EXPECT_TRUE(services.warnings[0].contains(u"save the drawing as DXF in the program that made it"));
    }

    // Writing DWG fails with another code than reading it, and the stream must stay empty here
    // too.
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    try {
        newDrawing()->writeFile(out.get(), OdDb::kDwg, OdDb::kDHL_CURRENT);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet);
        EXPECT_EQ(e.argument(), OdString(u"DWG"));
    }
    EXPECT_EQ(out->length(), 0u);
}

// The binary encoding carries the same drawing as the text: read back, either
// twin writes the same text, in the current version, an older one and R12.
TEST_F(DxfRoundTripTest, BinaryEncodingCarriesTheSameDrawingAsTheText)
{
    // One sample drawing is written in both encodings for three versions. The two files cannot be
    // compared directly, so each is read and written as text again, and those texts are compared.
    OdDbDatabasePtr db = sampleDrawing();
    for (const OdDb::DwgVersion version : {OdDb::kDHL_CURRENT, OdDb::vAC15, OdDb::vAC12}) {
        SCOPED_TRACE(version);
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        db->writeFile(stream.get(), OdDb::kDxb, version);
        const auto& bytes = stream->bytes();
        const QByteArray binary(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        // The sentinel is 22 bytes long with its zero byte, so the first group code starts at
        // offset 22.
        EXPECT_TRUE(binary.startsWith(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)));
        // R12 has one-byte group codes: the 0 of the first section is one zero byte.
        EXPECT_EQ(binary.mid(22, 2), version == OdDb::vAC12 ? QByteArray("\0S", 2) : QByteArray("\0\0", 2));
        const QByteArray text = dxfOf(db, version);
        // Both sides go through the same version again, so whatever that version cannot hold is
        // lost on both sides alike and does not count as a difference.
        EXPECT_EQ(dxfOf(readDxf(binary), version), dxfOf(readDxf(text), version));
        // A binary file cut inside a group fails as a partial text does, or reads.
        for (qsizetype cut = 0; cut < binary.size(); cut += 211) {
            try {
                // Just OdError is caught. An exception of another type, or a crash, makes the test
                // fail.
                readDxf(binary.left(cut));
            } catch (const OdError&) {
                // a clear error is the expected outcome
            }
        }
    }
}

// An older file is written in the code page its header names, by the page's
// own table (the Western page's euro and dashes too, which Latin-1 lacks);
// what the page lacks is escaped; each reads back as written.
TEST_F(DxfRoundTripTest, OlderFormatWritesTheCodePagesBytesAndEscapesTheRest)
{
    // Holds one text with the bytes expected for it on one code page.
    struct Case
    {
        OdCodePageId page;
        std::u16string text;
        QByteArray written;
    };
    // The same character gives different bytes on different pages: U+00E9 is E9 on page 30, 82 on
    // page 11 and an escape on page 29, which lacks it. A writer that uses one fixed table, or
    // Latin-1, fails some row.
    const Case cases[] = {
        {OdCodePageId(30), u"trac\u00e9 \u00c4rger", "trac\xe9 \xc4rger"},
        {OdCodePageId(30), u"\u20ac \u2013 \u0416", "\x80 \x96 \\U+0416"},
        {OdCodePageId(29), u"trac\u00e9 \u041f\u0440\u0438", "trac\\U+00E9 \xcf\xf0\xe8"},
        {OdCodePageId(32), u"\u039b\u0391 \u00e9", "\xcb\xc1 \\U+00E9"},
        {OdCodePageId(27), u"\u0416 \u2591", "\x86 \xb0"},
        {OdCodePageId(11), u"\u00e9 \u03a3", "\x82 \xe4"},
    };
    // Copied into a vector so that the row for the East Asian page can be added when the converter
    // is there. Without it the test still runs the other rows.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The East Asian pages go through Qt's converters, which have them where
    // Qt is built with ICU.
    if (DxfCodePage::named(OdString(u"ANSI_932")))
        all.push_back({OdCodePageId(38), u"\u65e5\u672c \u00e9", "\x93\xfa\x96\x7b \\U+00E9"});
    for (const Case& c : all) {
        SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
        for (const OdDb::DwgVersion version : {OdDb::vAC12, OdDb::vAC18}) {
            OdDbDatabasePtr db = newDrawing();
            // The page is set before the write, which then uses it for the text. The header has to
            // name it too, since reading back in another page would give other characters.
            odDbSetDWGCODEPAGE(*db, c.page);
            OdDbTextPtr text = OdDbText::createObject();
            text->setTextString(OdString(c.text));
            modelSpace(db, OdDb::kForWrite)->appendOdDbEntity(text);
            const QByteArray dxf = dxfOf(db, version);
            // The version does not change the bytes: both versions tried are older than 2007, and
            // they share one expected value.
            EXPECT_TRUE(dxf.contains("\r\n  1\r\n" + c.written + "\r\n")) << version;
            OdDbTextPtr copy = OdDbText::cast(modelSpace(readDxf(dxf))->entityIds().back().openObject());
            ASSERT_FALSE(copy.isNull());
            EXPECT_EQ(copy->textString(), OdString(c.text)) << version;
        }
    }
}

// ---- broken input

struct BrokenDxf
{
    // One broken input with the error it must give. The name also becomes part of the test's name,
    // so no two rows may share it.
    const char* name;
    QByteArray text;
    OdResult code;
    int line; // 0: any
};

// Joins the drawing fixture with the table's parameter, so that the test body can call readDxf.
class BrokenDxfTest : public DrawingTest, public ::testing::WithParamInterface<BrokenDxf>
{};

TEST_P(BrokenDxfTest, GivesItsCodeAndLine)
{
    const BrokenDxf& c = GetParam();
    try {
        // Must throw. Just OdError_DxfRead is caught, so a plain OdError without a line number
        // fails the test too.
        readDxf(c.text);
        FAIL() << c.name << " was read";
    } catch (const OdError_DxfRead& e) {
        EXPECT_EQ(e.code(), c.code) << c.name;
        if (c.line) {
            EXPECT_EQ(e.line(), c.line) << c.name;
        }
        // The message has to speak of a line in each case, also in the rows where the number
        // itself is not checked.
        EXPECT_TRUE(e.description().toQString().contains(QStringLiteral("line"))) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDxfTest,
    ::testing::Values(
        BrokenDxf{"empty", QByteArray(), eUnknownDxfFileFormat, 1},
        BrokenDxf{"not dxf", QByteArray("hello world\nthis is text\n"), eUndefinedDxfGroupCode, 1},
        BrokenDxf{"no section first", QByteArray("0\nLINE\n8\n0\n0\nEOF\n"), eUnknownDxfFileFormat, 0},
        BrokenDxf{"section without name", QByteArray("0\nSECTION\n8\nHEADER\n0\nENDSEC\n0\nEOF\n"),
                  eInvalidDxfSectionName, 0},
        BrokenDxf{"group code not a number", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\nx1\n0\n"),
                  eUndefinedDxfGroupCode, 7},
        BrokenDxf{"group code out of range", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n5000\n0\n"),
                  eUndefinedDxfGroupCode, 7},
        BrokenDxf{"real that is no number",
                  QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nabc\n20\n0\n0\nENDSEC\n0\nEOF\n"),
                  eBadDxfFile, 10},
        BrokenDxf{"point without Y", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.0\n30\n0\n0\nENDSEC\n"),
                  eInvalidDxf2dPoint, 0},
        BrokenDxf{"header group that is no name", QByteArray("0\nSECTION\n2\nHEADER\n1\nAC1015\n0\nENDSEC\n"),
                  eNotDxfHeaderGroupCode, 0},
        BrokenDxf{"truncated inside an entity", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n"),
                  eDxfPartiallyRead, 0},
        BrokenDxf{"truncated after a code", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n8"), eDxfPartiallyRead, 0},
        BrokenDxf{
            "duplicate handle",
            QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2A\n8\n0\n0\nLINE\n5\n2A\n8\n0\n0\nENDSEC\n0\nEOF\n"),
            eDuplicateDxfField, 0},
        BrokenDxf{"entity outside a section", QByteArray("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nLINE\n0\nEOF\n"),
                  eBadDxfSequence, 0},
        BrokenDxf{"attribute without its block reference",
                  QByteArray("0\nSECTION\n2\nENTITIES\n0\nATTRIB\n8\n0\n2\nNO\n1\nA\n0\nENDSEC\n0\nEOF\n"),
                  eBadDxfSequence, 5},
        BrokenDxf{"polyline without its sequence end",
                  QByteArray("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n70\n0\n0\nVERTEX\n8\n0\n10\n1\n20\n1\n"
                             "0\nLINE\n8\n0\n0\nENDSEC\n0\nEOF\n"),
                  eBadDxfSequence, 0},
        BrokenDxf{"vertex after a block reference",
                  QByteArray("0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n66\n1\n2\nX\n0\nVERTEX\n8\n0\n10\n1\n20\n1\n"
                             "0\nSEQEND\n0\nENDSEC\n0\nEOF\n"),
                  eBadDxfSequence, 0},
        BrokenDxf{"binary garbage", QByteArray("\x00\x01\x02\xff\xfe\n\x7f\x80\n", 10), eUndefinedDxfGroupCode, 1}),
    [](const ::testing::TestParamInfo<BrokenDxf>& info) {
        // GoogleTest takes just letters, digits and underscores in these names, so the spaces are
        // replaced.
        QString n = QString::fromLatin1(info.param.name);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

// A cut file may fail with an OdError or read, but it must not crash, hang or throw anything else.
TEST_F(DxfRoundTripTest, EveryTruncationOfAWrittenDrawingFailsCleanlyOrReads)
{
    const QByteArray dxf = dxfOf(sampleDrawing());
    // Cuts at many places, including inside lines and groups.
    for (qsizetype cut = 0; cut < dxf.size(); cut += 97) {
        try {
            readDxf(dxf.left(cut));
        } catch (const OdError&) {
            // a clear error is the expected outcome
        }
    }
    // There is no value to compare. Reaching this line is the result.
    SUCCEED();
}

// ---- the outside DXF library

namespace {
// Runs the script with -c, so the args arrive as sys.argv[1] and on. Error output is merged into
// the returned text, which lets a failed check print the Python traceback. A process that crashed
// gives exit code -1.
QString runPython(const QString& python, const QString& script, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(120000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}
} // namespace

// Compares our output with an independent reader, which finds faults that our own reader and
// writer would share.
TEST_F(DxfRoundTripTest, OutsideLibraryReadsWhatWeWrite)
{
    const QString python = pythonWithDxfLibrary();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxfOf(sampleDrawing()));
    f.close();

    // The file is read twice: first by the recovering reader, whose audit lists errors, then by
    // the strict one, which fails on a file it cannot take. The kinds are sorted, so the check
    // below does not depend on the order of the entities.
    const QString script = QStringLiteral("import sys, ezdxf\n"
                                          "from ezdxf import recover\n"
                                          "doc, auditor = recover.readfile(sys.argv[1])\n"
                                          "errors = [str(e.message) for e in auditor.errors]\n"
                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                          "msp = doc.modelspace()\n"
                                          "kinds = sorted(e.dxftype() for e in msp)\n"
                                          "print('KINDS', ','.join(kinds))\n"
                                          "print('LAYER', 'Wälle' in doc.layers)\n"
                                          "print('BLOCK', 'DOOR' in doc.blocks)\n"
                                          "print('VERSION', doc.dxfversion)\n"
                                          "print('LTSCALE', doc.header['$LTSCALE'])\n"
                                          "print('ERRORS', len(errors), errors)\n");
    int exitCode = 0;
    const QString out = runPython(python, script, {path}, &exitCode);
    // The output is attached to the checks, since with an exit code other than 0 it holds the
    // reason.
    ASSERT_EQ(exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("KINDS ARC,CIRCLE,INSERT,LINE,LWPOLYLINE,TEXT"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("LAYER True"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("BLOCK True"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("VERSION AC1024"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("LTSCALE 2.5"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ERRORS 0"))) << out.toStdString();
}

// The opposite direction: a stored file made by the outside library is read and its content
// checked against known values.
TEST_F(DxfRoundTripTest, WeReadADrawingTheOutsideLibraryWrote)
{
    // The environment variable comes first, so the test data may lie elsewhere than at the path
    // built in. A missing fixture skips the test.
    QString data = qEnvironmentVariable("ORVEL_TEST_DATA");
    if (data.isEmpty())
        data = QStringLiteral(DRAWING_DB_TEST_DATA);
    const QString fixture = data + QStringLiteral("/dxf/outside_library_r2010.dxf");
    if (!QFile::exists(fixture))
        GTEST_SKIP() << "fixture missing: " << fixture.toStdString();
    OdDbDatabasePtr db = services.readFile(OdString(fixture));
    OdDbBlockTableRecordPtr ms = modelSpace(db);
    std::map<QString, int> kinds;
    // operator[] starts a new kind at 0, so a kind that is absent reads as 0 in the checks below
    // and does not stop the test.
    for (OdDbObjectId id : ms->entityIds())
        ++kinds[id.openObject()->dxfName().toQString()];
    EXPECT_EQ(kinds[QStringLiteral("LINE")], 2);
    EXPECT_EQ(kinds[QStringLiteral("CIRCLE")], 1);
    EXPECT_EQ(kinds[QStringLiteral("ARC")], 1);
    EXPECT_EQ(kinds[QStringLiteral("LWPOLYLINE")], 1);
    EXPECT_EQ(kinds[QStringLiteral("TEXT")], 1);
    EXPECT_EQ(kinds[QStringLiteral("INSERT")], 1);
    EXPECT_FALSE(db->getSymbolTableRecordId(db->getLayerTableId(), OdString(u"WALLS")).isNull());

    OdDbCirclePtr circle;
    // cast gives null for other kinds, so the loop keeps trying until it has a circle and then
    // leaves it alone.
    for (OdDbObjectId id : ms->entityIds())
        if (circle.isNull())
            circle = OdDbCircle::cast(id.openObject());
    ASSERT_FALSE(circle.isNull());
    EXPECT_EQ(circle->center(), OdGePoint3d(5, 5, 0));
    EXPECT_EQ(circle->radius(), 2.5);
    EXPECT_EQ(circle->layer(), OdString(u"WALLS"));

    // And what we write from it, we read again identically.
    const QByteArray ours = dxfOf(db);
    EXPECT_EQ(dxfOf(readDxf(ours)), ours);
}

// One file per version goes to a single Python run, whose output has one line per file.
TEST_F(DxfRoundTripTest, OutsideLibraryAuditsEveryFormatWeWriteWithoutErrors)
{
    const QString python = pythonWithDxfLibrary();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    QTemporaryDir dir;
    QStringList paths;
    const struct
    {
        OdDb::DwgVersion version;
        const char* acadver;
    } versions[] = {{OdDb::vAC12, "AC1009"}, {OdDb::vAC13, "AC1012"}, {OdDb::vAC14, "AC1014"},
                    {OdDb::vAC15, "AC1015"}, {OdDb::vAC18, "AC1018"}, {OdDb::vAC21, "AC1021"},
                    {OdDb::vAC24, "AC1024"}, {OdDb::vAC27, "AC1027"}, {OdDb::vAC32, "AC1032"}};
    for (const auto& v : versions) {
        const QString path = dir.filePath(QStringLiteral("v%1.dxf").arg(int(v.version)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray dxf = dxfOf(sampleDrawing(), v.version);
        EXPECT_TRUE(dxf.contains(QByteArray("$ACADVER\r\n  1\r\n") + v.acadver + "\r\n")) << v.acadver;
        // Our own reader must recognise the version as well, before the file goes to the outside
        // library.
        EXPECT_EQ(readDxf(dxf)->originalFileVersion(), v.version) << v.acadver;
        f.write(dxf);
        // The paths are passed in the order of the table, which the expected lines below follow.
        paths << path;
    }
    const QString script =
        QStringLiteral("import sys\n"
                       "from ezdxf import recover\n"
                       "for p in sys.argv[1:]:\n"
                       "    doc, auditor = recover.readfile(p)\n"
                       "    print(doc.dxfversion, len(auditor.errors), len(list(doc.modelspace())))\n");
    int exitCode = 0;
    const QString out = runPython(python, script, paths, &exitCode);
    // Each line reads version, audit errors and entities in model space. With the sample's six
    // entities, "AC1024 0 6" means that nothing was lost or found faulty.
    ASSERT_EQ(exitCode, 0) << out.toStdString();
    // The library takes R13 and R14 files in as R2000 ones.
    EXPECT_EQ(out.trimmed(), QStringLiteral("AC1009 0 6\nAC1015 0 6\nAC1015 0 6\nAC1015 0 6\nAC1018 0 6\nAC1021 0 6\n"
                                            "AC1024 0 6\nAC1027 0 6\nAC1032 0 6"))
        << out.toStdString();
}

// An R12 file says only what R12 can: no subclass markers, handles, block
// records or objects; the light-weight polyline as a polyline with vertices.
// An entity R12 has no kind for refuses the whole file, naming the kind.
TEST_F(DxfRoundTripTest, R12FilesHoldOnlyWhatR12CanSay)
{
    OdDbDatabasePtr db = sampleDrawing();
    const QByteArray r12 = dxfOf(db, OdDb::vAC12);
    // "AcDb" stands for all subclass markers, and the 5 between line ends for a handle on any
    // record. The padded form keeps a value of 5 from matching.
    for (const char* absent : {"AcDb", "BLOCK_RECORD", "OBJECTS", "CLASSES", "LWPOLYLINE", "$HANDSEED", "\r\n  5\r\n"})
        EXPECT_FALSE(r12.contains(absent)) << absent;
    EXPECT_TRUE(r12.contains("$ACADVER\r\n  1\r\nAC1009\r\n"));
    // One VERTEX for each of the polyline's three points, and the bulge of the middle one under
    // its group 42.
    EXPECT_EQ(r12.count("\r\nVERTEX\r\n"), 3);
    EXPECT_TRUE(r12.contains(" 42\r\n0.5\r\n"));

    OdDbDatabasePtr back = readDxf(r12);
    EXPECT_EQ(back->originalFileVersion(), OdDb::vAC12);
    std::map<QString, int> kinds;
    for (OdDbObjectId id : modelSpace(back)->entityIds())
        ++kinds[id.openObject()->dxfName().toQString()];
    // The whole map is compared, so an extra kind fails too. The light-weight polyline reads back
    // as POLYLINE, and its vertices do not count as entities of model space.
    EXPECT_EQ(kinds, (std::map<QString, int>{
                         {"ARC", 1}, {"CIRCLE", 1}, {"INSERT", 1}, {"LINE", 1}, {"POLYLINE", 1}, {"TEXT", 1}}));

    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    modelSpace(db, OdDb::kForWrite)->appendOdDbEntity(ellipse);
    try {
        dxfOf(db, OdDb::vAC12);
        // ADD_FAILURE marks the test as failed when the write went through without an error.
        ADD_FAILURE() << "an ellipse was written into an R12 file";
    } catch (const OdError& refused) {
        EXPECT_TRUE(refused.description().toQString().contains("cannot hold ELLIPSE"))
            << refused.description().toQString().toStdString();
    }
}

// An R12 drawing whose header turns handles on keeps them: every record, block
// and entity has its handle, the vertices and sequence end made for a
// light-weight polyline new ones, all unique and below the seed.
TEST_F(DxfRoundTripTest, R12WithHandlesGivesEveryObjectItsOwn)
{
    // $HANDLING 1 in the header turns handles on. The line uses 2A and the seed is 30, so handles
    // made later have to start from there.
    OdDbDatabasePtr db = readDxf(QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDLING\n70\n1\n"
                                            "9\n$HANDSEED\n5\n30\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                            "0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n"));
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    for (unsigned int i = 0; i < 3; ++i)
        polyline->addVertexAt(i, OdGePoint2d(i, i * i));
    modelSpace(db, OdDb::kForWrite)->appendOdDbEntity(polyline);

    const QByteArray r12 = dxfOf(db, OdDb::vAC12);
    // A DXF text is pairs of lines, code then value, so the loop goes in steps of two and lines[i]
    // is a code. Trimming takes off the padding and the carriage return that the split leaves.
    const QList<QByteArray> lines = r12.split('\n');
    std::map<std::uint64_t, int> handles;
    std::uint64_t seed = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        const std::uint64_t value = lines[i + 1].trimmed().toULongLong(nullptr, 16);
        // The seed sits two pairs apart from its count: the name is at i + 1, its code 5 at i + 2
        // and the value at i + 3.
        if (code == "9" && lines[i + 1].trimmed() == "$HANDSEED" && i + 3 < lines.size())
            seed = lines[i + 3].trimmed().toULongLong(nullptr, 16);
        else if ((code == "5" || code == "105") && (i < 2 || lines[i - 2].trimmed() != "9"))
            ++handles[value];
    }
    EXPECT_EQ(handles.count(0x2A), 1u);
    EXPECT_EQ(r12.count("\r\nVERTEX\r\n"), 3);
    // The line, the polyline with three vertices and its end, the layer, style ... records.
    EXPECT_GT(handles.size(), 6u);
    // Counted per handle, so a handle given twice is named in the failure.
    for (const auto& [handle, times] : handles)
        EXPECT_EQ(times, 1) << std::hex << handle;
    // The map is sorted, so rbegin() is the highest handle in use. The seed must lie above it, or
    // the next object would get a handle already taken.
    EXPECT_GT(seed, handles.rbegin()->first);
    for (const char* absent : {"AcDb", "BLOCK_RECORD", "OBJECTS", "LWPOLYLINE"})
        EXPECT_FALSE(r12.contains(absent)) << absent;
}

TEST_F(DxfRoundTripTest, DeeplyNestedDictionariesAreWrittenWithoutExhaustingTheStack)
{
    // 100,000 dictionaries, each owning the next, read and written again.
    constexpr int kDepth = 100000;
    QByteArray dxf("0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nA\n330\n0\n100\nAcDbDictionary\n3\nDEEP\n350\n1000\n");
    // Builds the chain: dictionary i has handle 1000 + i in hex and is owned by the one before it,
    // the first by A. The last has no NEXT entry, which ends the chain.
    for (int i = 0; i < kDepth; ++i) {
        const QByteArray handle = QByteArray::number(0x1000 + i, 16);
        const QByteArray owner = i == 0 ? QByteArray("A") : QByteArray::number(0x1000 + i - 1, 16);
        dxf += "0\nDICTIONARY\n5\n" + handle + "\n330\n" + owner + "\n100\nAcDbDictionary\n";
        if (i + 1 < kDepth)
            dxf += "3\nNEXT\n350\n" + QByteArray::number(0x1000 + i + 1, 16) + "\n";
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    OdDbDatabasePtr db = readDxf(dxf);
    const QByteArray written = dxfOf(db.get());
    // 100,000 dictionaries have 99,999 links between them, so a lower count means that part of the
    // chain was dropped.
    EXPECT_GE(written.count("\r\nNEXT\r\n"), kDepth - 1);
    EXPECT_EQ(dxfOf(readDxf(written)), written);
}

namespace {
// Notes the name of each event it hears, in order. The order is what the test below compares.
class DxfEventLog : public OdRxEventReactor
{
public:
    // Counting references does nothing, because the log is a local object of the test and must not
    // be deleted by whoever lets go of it.
    void addRef() override {}
    void release() override {}
    void databaseConstructed(OdDbDatabase*) override { log << "constructed"; }
    void beginDxfIn(OdDbDatabase*) override { log << "beginIn"; }
    void abortDxfIn(OdDbDatabase*) override { log << "abortIn"; }
    void dxfInComplete(OdDbDatabase*) override { log << "inComplete"; }
    void beginDxfOut(OdDbDatabase*) override { log << "beginOut"; }
    void abortDxfOut(OdDbDatabase*) override { log << "abortOut"; }
    void dxfOutComplete(OdDbDatabase*) override { log << "outComplete"; }
    QStringList log;
};
} // namespace

TEST_F(DxfRoundTripTest, EditorHearsConstructionAndDxfInAndOut)
{
    OdRxEventPtr events = odrxEvent();
    ASSERT_FALSE(events.isNull());
    DxfEventLog reactor;
    // The editor gets a pointer to a local object, so it has to be removed again before the test
    // ends.
    events->addReactor(&reactor);
    OdDbDatabasePtr db = newDrawing();
    const QByteArray dxf = dxfOf(db);
    readDxf(dxf);
    // The input ends right after a group code, so the read begins and then breaks off. This gives
    // the abort event.
    EXPECT_THROW(readDxf(QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n")), OdError);
    events->removeReactor(&reactor);
    // Three parts: the new drawing and its write, the read that succeeds, and the read that fails.
    // Each read makes a database first, so "constructed" comes before "beginIn", and a failed read
    // ends in "abortIn" without "inComplete".
    EXPECT_EQ(reactor.log.join(u','), QStringLiteral("constructed,beginOut,outComplete,constructed,beginIn,inComplete,"
                                                     "constructed,beginIn,abortIn"));
}

// The header names a version but no code page, so the reader must fall back to the Western one,
// where 80 is the euro sign and 96 the dash.
TEST_F(DxfRoundTripTest, SingleByteTextOfOlderFilesIsDecoded)
{
    // "Preis 5€ – fertig" in the Western single-byte code page of older files.
    const QByteArray dxf("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
                         "1\nPreis 5\x80 \x96 fertig \\U+00E9\n0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    OdDbBlockTableRecordPtr ms = modelSpace(db);
    OdDbTextPtr text = OdDbText::cast(ms->entityIds().front().openObject());
    // An escape and raw bytes may stand in the same value: \U+00E9 at its end has to become one
    // character too.
    EXPECT_EQ(text->textString(), OdString(u"Preis 5€ – fertig é"));
}

// The same version as above, but with $DWGCODEPAGE in the header. The bytes would be other letters
// in the Western page.
TEST_F(DxfRoundTripTest, TextOfOlderFilesIsDecodedByTheirCodePage)
{
    // "Привет" in the Cyrillic single-byte page the header names.
    const QByteArray dxf("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
                         "1\n\xcf\xf0\xe8\xe2\xe5\xf2 \\U+00E9\n0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    OdDbTextPtr text = OdDbText::cast(modelSpace(db)->entityIds().front().openObject());
    EXPECT_EQ(text->textString(), OdString(u"Привет é"));
}

// Objects without a handle need one while later objects with their own are still to come. A handle
// given too early must be handed over to the object that the file gives it to.
TEST_F(DxfRoundTripTest, AHandleTheFileGivesLaterIsNotTakenByAnObjectThatCameWithoutOne)
{
    // No $HANDSEED: the viewport record without a handle takes the next one
    // above those seen (31), which the linetype claims afterwards.
    const QByteArray dxf("0\nSECTION\n2\nTABLES\n"
                         "0\nTABLE\n2\nLAYER\n5\n2\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
                         "0\nLAYER\n5\n30\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nWALLS\n"
                         "70\n0\n62\n1\n6\nContinuous\n0\nENDTAB\n"
                         "0\nTABLE\n2\nVPORT\n100\nAcDbSymbolTable\n70\n1\n"
                         "0\nVPORT\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*ACTIVE\n70\n0\n"
                         "0\nENDTAB\n"
                         "0\nTABLE\n2\nLTYPE\n5\n5\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
                         "0\nLTYPE\n5\n31\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
                         "2\nDASHED\n70\n0\n3\nDashed\n72\n65\n73\n2\n40\n1.0\n49\n0.5\n74\n0\n49\n-0.5\n74\n0\n"
                         "0\nENDTAB\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n40\n100\nAcDbEntity\n8\nWALLS\n6\nDASHED\n"
                         "100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    ASSERT_FALSE(db.isNull());
    // Opened by the handle in the file. A viewport record found here would mean that the linetype
    // had lost its handle.
    OdDbObjectPtr linetype = db->getOdDbObjectId(OdDbHandle(0x31)).openObject();
    ASSERT_FALSE(linetype.isNull());
    EXPECT_EQ(linetype->dxfName().toQString(), QStringLiteral("LTYPE")) << "the file's handle names its own object";
    const QByteArray written = dxfOf(db.get());
    EXPECT_TRUE(written.contains("*ACTIVE")) << "the viewport record is kept under a handle of its own";
    EXPECT_TRUE(written.contains("DASHED"));
    // The new handle of the viewport record has to hold: a second round trip gives the same bytes.
    EXPECT_EQ(dxfOf(readDxf(written)), written);
}

// The reader reads each object's groups over the last object's: a group of
// another kind, a shorter text, a point without Z or a comment where the last
// object had something else takes nothing from what that place held before.
TEST_F(DxfRoundTripTest, EachObjectReadsNothingOfTheOneBefore)
{
    // The second text is shorter than the first, leaves out the Z, and has a comment (999) where
    // no value belongs. The line then has points where the texts had a layer, and names its layer
    // after its start point.
    const QByteArray dxf("  0\nSECTION\n  2\nENTITIES\n"
                         "  0\nTEXT\n  8\nA layer with a long name\n 10\n1.5\n 20\n2.5\n 30\n3.5\n 40\n2.0\n"
                         "  1\nThe first text, long enough to need its own room\n"
                         "  0\nTEXT\n  8\n0\n 10\n4.0\n 20\n5.0\n 40\n1.0\n999\na comment\n  1\nx\n"
                         "  0\nLINE\n 10\n7.0\n 20\n8.0\n  8\nL\n 11\n9.0\n 21\n10.0\n 31\n11.0\n"
                         "  0\nENDSEC\n  0\nEOF\n");
    OdDbDatabasePtr db = readDxf(dxf);
    ASSERT_FALSE(db.isNull());
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const auto& ids = ms->entityIds();
    ASSERT_EQ(ids.size(), 3u);
    OdDbTextPtr first = OdDbText::cast(ids[0].openObject());
    OdDbTextPtr second = OdDbText::cast(ids[1].openObject());
    OdDbLinePtr line = OdDbLine::cast(ids[2].openObject());
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(first->layer().toQString(), QStringLiteral("A layer with a long name"));
    EXPECT_EQ(first->position(), OdGePoint3d(1.5, 2.5, 3.5));
    EXPECT_EQ(first->textString().toQString(), QStringLiteral("The first text, long enough to need its own room"));
    EXPECT_EQ(second->layer().toQString(), QStringLiteral("0"));
    // The Z is 0, the default for a missing coordinate. 3.5 here would be left over from the first
    // text.
    EXPECT_EQ(second->position(), OdGePoint3d(4.0, 5.0, 0.0));
    EXPECT_EQ(second->height(), 1.0);
    EXPECT_EQ(second->textString().toQString(), QStringLiteral("x"));
    EXPECT_EQ(line->layer().toQString(), QStringLiteral("L"));
    EXPECT_EQ(line->startPoint(), OdGePoint3d(7.0, 8.0, 0.0));
    // The second point does have a Z, so a missing Z in the first point must not shift the
    // coordinates of the next one.
    EXPECT_EQ(line->endPoint(), OdGePoint3d(9.0, 10.0, 11.0));
}

// A space of many entities is written in chunks, most of them made on worker
// threads and some (kinds only the writer's thread writes) by the writer
// itself: every entity comes back, in its order and with its fields, on its
// layer, and the same drawing gives the same bytes each time.
TEST_F(DxfRoundTripTest, ASpaceWrittenInChunksOnWorkersKeepsEveryEntityInItsOrder)
{
    // Five layers with a letter outside ASCII in each name, so the worker threads encode names as
    // well as numbers.
    OdDbDatabasePtr db = newDrawing();
    std::vector<OdDbObjectId> layers;
    for (int i = 0; i < 5; ++i)
        layers.push_back(AddLayer(*db, OdString(QStringLiteral("Läyer %1").arg(i).toStdU16String()), 1 + i));
    // The application has to be registered in this table before an entity can carry extended data
    // under its name.
    OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(OdString(u"PLANAPP"));
    apps->add(app);
    OdDbBlockTableRecordPtr door = NewBlockDefinition(*db, OdString(u"DOOR"));
    door->appendOdDbEntity(OdDbLine::createObject());

    // Fills a space with a mix picked by i % 5: line, circle, arc, polyline, text. The special
    // numbers are tested first, since 9000 and 17000 are multiples of 5 and would otherwise be
    // lines. The lambda returns nothing, which the ASSERT inside it needs.
    auto fill = [&](OdDbBlockTableRecord& space, int count) {
        for (int i = 0; i < count; ++i) {
            // The thirds and the 0.37 steps need many digits, so rounding on any thread would show
            // in the field images.
            const double x = i * 0.37, y = i % 977 * 1.0 / 3.0;
            OdDbEntityPtr made;
            if (i == 9000) { // the writer's own thread writes this chunk
                OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
                ellipse->set(OdGePoint3d(x, y, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), 0.5);
                made = ellipse;
            } else if (i == 17000) {
                OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
                insert->setBlockTableRecord(door->objectId());
                insert->setPosition(OdGePoint3d(x, y, 0));
                made = insert;
            } else if (i % 5 == 0) {
                OdDbLinePtr line = OdDbLine::createObject();
                line->setStartPoint(OdGePoint3d(x, y, 0));
                line->setEndPoint(OdGePoint3d(x + 1.0 / 7.0, y - 2e-9, 0));
                made = line;
            } else if (i % 5 == 1) {
                OdDbCirclePtr circle = OdDbCircle::createObject();
                circle->setCenter(OdGePoint3d(x, y, 0));
                circle->setRadius(0.5 + i % 13);
                made = circle;
            } else if (i % 5 == 2) {
                OdDbArcPtr arc = OdDbArc::createObject();
                arc->setCenter(OdGePoint3d(x, y, 0));
                arc->setRadius(1.5);
                arc->setStartAngle(0.1 * (i % 31));
                arc->setEndAngle(4.0);
                made = arc;
            } else if (i % 5 == 3) {
                OdDbPolylinePtr pline = OdDbPolyline::createObject();
                pline->addVertexAt(0, OdGePoint2d(x, y), 0.25);
                pline->addVertexAt(1, OdGePoint2d(x + 3, y + 1));
                made = pline;
            } else {
                OdDbTextPtr text = OdDbText::createObject();
                text->setPosition(OdGePoint3d(x, y, 0));
                text->setHeight(0.25);
                text->setTextString(OdString(QStringLiteral("Raum %1 – Süd").arg(i).toStdU16String()));
                made = text;
            }
            space.appendOdDbEntity(made);
            // Five layers and five kinds share the same step, so a kind sits on one layer: the
            // lines on layer 0, the circles on layer 1 and so on.
            made->setLayer(layers[std::size_t(i) % layers.size()]);
            // 21001 % 5 is 1, so this is one circle with extended data among thousands without it.
            // It too exists in model space alone.
            if (i == 21001) {
                OdResBufPtr data = OdResBuf::newRb(1001, OdString(u"PLANAPP"));
                data->setNext(OdResBuf::newRb(1000, OdString(u"kept")));
                ASSERT_EQ(made->setXData(data), eOk);
            }
        }
    };
    // Both spaces are large and of different sizes, so each is split on its own and neither may
    // borrow entities from the other.
    fill(*modelSpace(db, OdDb::kForWrite), 24000);
    fill(*OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite)), 17000);

    const QByteArray first = dxfOf(db);
    OdDbDatabasePtr copy = readDxf(first);
    // Matches objects by handle and so finds lost or changed ones, but it does not look at their
    // order in the space. The loop below does that.
    EXPECT_EQ(differences(db, copy), "");
    for (OdDbObjectId space : {db->getModelSpaceId(), db->getPaperSpaceId()}) {
        const OdDbBlockTableRecordPtr written = OdDbBlockTableRecord::cast(space.openObject());
        const OdDbBlockTableRecordPtr read =
            OdDbBlockTableRecord::cast(copy->getOdDbObjectId(space.getHandle()).openObject());
        ASSERT_FALSE(read.isNull());
        ASSERT_EQ(read->entityIds().size(), written->entityIds().size());
        // Counts the mismatches and reports one number. An expectation per entity could print
        // thousands of failures for a single shift.
        std::size_t outOfOrder = 0;
        for (std::size_t i = 0; i < written->entityIds().size(); ++i)
            outOfOrder += read->entityIds()[i].getHandle() != written->entityIds()[i].getHandle();
        EXPECT_EQ(outOfOrder, 0u);
    }
    // The copy was built in another run of the reader, yet its write must give the same bytes,
    // however the threads happened to finish.
    EXPECT_EQ(dxfOf(copy), first);
}

// A read that made no text of any kind says so once, so that placing texts
// after the read can pass over a drawing of lines; any kind of text, in model
// space, in a block or as an insert's attribute, keeps that placing.
TEST_F(DxfRoundTripTest, AReadSaysOnceThatItMadeNoText)
{
    // Builds a file with one block, TAG, around the given block content and the given entities, so
    // that a row can put its text in either place.
    const auto dxf = [](const char* blocks, const char* entities) {
        return QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTAG\n70\n0\n10\n0\n20\n0\n") + blocks +
               "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    const char* line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const struct
    {
        // A paragraph text does not count as text here: its row still expects the note, as the one
        // with lines does. A text, an attribute definition and an insert's attribute each take it
        // away.
        const char* what;
        QByteArray text;
        bool noText;
    } cases[] = {
        {"lines", dxf(line, line), true},
        {"a paragraph text", dxf(line, "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nnote\n"), true},
        {"a text", dxf(line, "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nnote\n72\n2\n11\n5\n21\n0\n"), false},
        {"an attribute definition in a block",
         dxf("0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nT\n3\nT?\n70\n0\n", line), false},
        {"an insert's attribute",
         dxf(line,
             "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n0\n20\n0\n0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n1\n1\nv\n2\nT\n70\n0\n"
             "0\nSEQEND\n8\n0\n"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OdDbDatabasePtr db = readDxf(c.text);
        ASSERT_FALSE(db.isNull());
        // Asking also takes the note away, so the second call answers false for every row,
        // including those where the first answered true.
        EXPECT_EQ(DxfFileReader::takeNoTextRead(db.get()), c.noText);
        EXPECT_FALSE(DxfFileReader::takeNoTextRead(db.get())); // said once
    }
    // A drawing made, not read, never says it.
    OdDbDatabasePtr made = newDrawing();
    // The note comes from the reader, so a drawing without texts that was never read must not be
    // taken for one.
    EXPECT_FALSE(DxfFileReader::takeNoTextRead(made.get()));
}
