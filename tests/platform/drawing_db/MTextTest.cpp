// Multiline text: its contents as plain text, its lines laid out by width
// and attachment, its box, its transforms and copies, and its DXF groups
// (the fill, the contents in chunks and the groups it does not model).
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/MTextContents.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"

#include <cmath>
#include <set>
#include <numbers>

namespace {

class MTextTest : public DrawingTest
{
protected:
    OdDbMTextPtr firstMText(OdDbDatabase* db)
    {
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectId id : ms->entityIds())
            if (OdDbMTextPtr text = OdDbMText::cast(id.openObject(OdDb::kForWrite)); !text.isNull())
                return text;
        return OdDbMTextPtr();
    }
    // A drawing with one multiline text, saved as DXF.
    QByteArray fileWith(OdDbMText* text)
    {
        OdDbDatabasePtr db = newDrawing();
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        ms->appendOdDbEntity(text);
        return dxfOf(db);
    }
};

TEST_F(MTextTest, FormattingCodesReduceToTheirText)
{
    const struct
    {
        const char16_t* contents;
        const char16_t* plain;
    } cases[] = {
        {u"one\\Ptwo", u"one\ntwo"},
        {u"col\\Nnext", u"col\nnext"},
        {u"{\\Farial|b1|i0;Bold} and {\\H2x;big}", u"Bold and big"},
        {u"\\C1;red \\c255;true", u"red true"},
        {u"50\\~kg", u"50\u00A0kg"},
        {u"\\\\ \\{x\\}", u"\\ {x}"},
        {u"\\S1^2; and \\S3#4;", u"1/2 and 3/4"},
        {u"%%d %%p %%c %%%", u"\u00B0 \u00B1 \u2300 %"},
        {u"\\U+00C4rger", u"\u00C4rger"},
        {u"\\Lunder\\l\\Oover\\o", u"underover"},
        {u"\\A1;\\pxi-3,l3;indented", u"indented"},
        {u"\\Zunknown", u"\\Zunknown"},
        {u"trailing\\", u"trailing\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mtextPlainText(OdString(c.contents)).toQString(), QString::fromStdU16String(c.plain))
            << QString::fromStdU16String(c.contents).toStdString();
}

// Without a text engine a character is 0.6 of the height wide: "aaa bbb" is
// 4.2 at height 1, "aaa bbb ccc" 6.6, so a width of 5 breaks before "ccc".
TEST_F(MTextTest, LinesWrapToTheWidthAndSitByTheAttachmentPoint)
{
    const double step = 5.0 / 3.0;
    const struct
    {
        OdDbMText::AttachmentPoint point;
        double firstX, secondX, firstY, left, top;
    } cases[] = {
        {OdDbMText::kTopLeft, 0.0, 0.0, -1.0, 0.0, 0.0},
        {OdDbMText::kMiddleCenter, -2.1, -0.9, (1 + step) / 2 - 1, -2.5, (1 + step) / 2},
        {OdDbMText::kBottomRight, -4.2, -1.8, step, -5.0, 1 + step},
    };
    for (const auto& c : cases) {
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setTextHeight(1.0);
        text->setWidth(5.0);
        text->setContents(OdString(u"aaa bbb ccc"));
        text->setAttachment(c.point);
        const OdDbMText::Layout laid = text->layout();
        ASSERT_EQ(laid.lines.size(), 2u) << c.point;
        EXPECT_EQ(laid.lines[0].text.toQString(), QStringLiteral("aaa bbb"));
        EXPECT_EQ(laid.lines[1].text.toQString(), QStringLiteral("ccc"));
        EXPECT_NEAR(laid.lines[0].x, c.firstX, 1e-9) << c.point;
        EXPECT_NEAR(laid.lines[1].x, c.secondX, 1e-9) << c.point;
        EXPECT_NEAR(laid.lines[0].y, c.firstY, 1e-9) << c.point;
        EXPECT_NEAR(laid.lines[1].y - laid.lines[0].y, -step, 1e-9) << c.point;
        EXPECT_NEAR(laid.left, c.left, 1e-9) << c.point;
        EXPECT_NEAR(laid.right - laid.left, 5.0, 1e-9) << c.point;
        EXPECT_NEAR(laid.top, c.top, 1e-9) << c.point;
        EXPECT_NEAR(laid.top - laid.bottom, 1 + step, 1e-9) << c.point;
    }

    // Without a width only paragraphs break; a word wider than the width keeps its line.
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setTextHeight(1.0);
    text->setContents(OdString(u"aaa bbb ccc\\Pd"));
    EXPECT_EQ(text->layout().lines.size(), 2u);
    text->setWidth(1.0);
    EXPECT_EQ(text->layout().lines.size(), 4u);
}

// The box is kept from one measure to the next (a save takes the drawing's
// extents each time), yet every change that moves it is seen: after each
// change the measured text has the box of a fresh text changed alike.
TEST_F(MTextTest, AKeptBoxFollowsEveryChangeThatMovesIt)
{
    using Change = void (*)(OdDbMText&);
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"contents", [](OdDbMText& t) { t.setContents(OdString(u"aaa bbb ccc ddd eee")); }},
        {"height", [](OdDbMText& t) { t.setTextHeight(2.0); }},
        {"width", [](OdDbMText& t) { t.setWidth(3.0); }},
        {"attachment", [](OdDbMText& t) { t.setAttachment(OdDbMText::kBottomRight); }},
        {"spacing", [](OdDbMText& t) { t.setLineSpacingFactor(2.0); }},
        {"scaled", [](OdDbMText& t) { t.transformBy(OdGeMatrix3d::scaling(3.0)); }},
    };
    const auto made = [] {
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setTextHeight(1.0);
        text->setWidth(5.0);
        text->setContents(OdString(u"aaa bbb ccc"));
        return text;
    };
    const auto boxOf = [](const OdDbMText& text) {
        OdGeExtents3d box;
        EXPECT_EQ(text.getGeomExtents(box), eOk);
        return box;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbMTextPtr measured = made();
        const OdGeExtents3d before = boxOf(*measured);
        measured->layout();
        c.change(*measured);
        OdDbMTextPtr fresh = made();
        c.change(*fresh);
        const OdGeExtents3d after = boxOf(*measured);
        EXPECT_FALSE(after.minPoint().isEqualTo(before.minPoint()) && after.maxPoint().isEqualTo(before.maxPoint()))
            << "the change moves the box";
        EXPECT_TRUE(after.minPoint().isEqualTo(boxOf(*fresh).minPoint(), OdGeTol(1e-9)));
        EXPECT_TRUE(after.maxPoint().isEqualTo(boxOf(*fresh).maxPoint(), OdGeTol(1e-9)));
    }

    // An undo restores the text from its groups: the box is the one from before.
    OdDbDatabasePtr db = newDrawing();
    OdDbMTextPtr text = made();
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(text);
    const OdGeExtents3d first = boxOf(*text);
    db->startUndoRecord();
    text->setContents(OdString(u"aaa bbb ccc ddd eee fff ggg"));
    EXPECT_FALSE(boxOf(*text).minPoint().isEqualTo(first.minPoint()));
    db->startUndoRecord();
    db->undo();
    EXPECT_TRUE(boxOf(*text).minPoint().isEqualTo(first.minPoint(), OdGeTol(1e-9)));
    EXPECT_TRUE(boxOf(*text).maxPoint().isEqualTo(first.maxPoint(), OdGeTol(1e-9)));
}

TEST_F(MTextTest, ExtentsHoldTheFilledBoxAndFollowTransforms)
{
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setTextHeight(1.0);
    text->setContents(OdString(u"abcde")); // 3 wide
    text->setLocation(OdGePoint3d(10, 20, 0));
    OdGeExtents3d box;
    ASSERT_EQ(text->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(10, 19, 0), OdGeTol(1e-9)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(13, 20, 0), OdGeTol(1e-9)));

    // The fill at scale 1.5 adds half the height on every side.
    text->setBackgroundFill(true);
    text->setBackgroundFillColor(OdCmColor(OdCmEntityColor(255, 0, 0)));
    ASSERT_EQ(text->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(9.5, 18.5, 0), OdGeTol(1e-9)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(13.5, 20.5, 0), OdGeTol(1e-9)));

    // Turned a quarter and doubled about the location: the text grows and turns with it.
    const OdGeMatrix3d turn = OdGeMatrix3d::translation(OdGeVector3d(10, 20, 0)) *
                              OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d(0, 0, 1)) *
                              OdGeMatrix3d::scaling(2.0) * OdGeMatrix3d::translation(OdGeVector3d(-10, -20, 0));
    text->setWidth(4.0);
    ASSERT_EQ(text->transformBy(turn), eOk);
    EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(10, 20, 0), OdGeTol(1e-9)));
    EXPECT_NEAR(text->rotation(), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(text->textHeight(), 2.0, 1e-9);
    EXPECT_NEAR(text->width(), 8.0, 1e-9);
    ASSERT_EQ(text->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))), eOk);
    EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(11, 22, 3), OdGeTol(1e-9)));

    // A copy keeps everything; exploding gives one single-line text a line.
    OdDbMTextPtr copy = OdDbMText::cast(text->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy->backgroundFillOn());
    EXPECT_EQ(copy->getBackgroundFillColor().red(), 255);
    EXPECT_NEAR(copy->rotation(), std::numbers::pi / 2, 1e-9);
    copy->setContents(OdString(u"one\\Ptwo"));
    copy->setColorIndex(3);
    OdArray<OdRxObjectPtr> pieces;
    ASSERT_EQ(copy->explode(pieces), eOk);
    ASSERT_EQ(pieces.size(), 2u);
    OdDbTextPtr second = OdDbText::cast(pieces[1]);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->textString().toQString(), QStringLiteral("two"));
    EXPECT_EQ(second->colorIndex(), 3);
    EXPECT_NEAR(second->height(), 2.0, 1e-9);
}

TEST_F(MTextTest, SettersRefuseWhatTheTextCannotHold)
{
    OdDbMTextPtr text = OdDbMText::createObject();
    EXPECT_THROW(text->setTextHeight(0.0), OdError);
    EXPECT_THROW(text->setWidth(-1.0), OdError);
    EXPECT_THROW(text->setAttachment(OdDbMText::AttachmentPoint(10)), OdError);
    EXPECT_THROW(text->setBackgroundFillColor(OdCmColor()), OdError); // by layer
    EXPECT_THROW(text->setBackgroundScaleFactor(0.5), OdError);
}

// The fill's groups and the groups the class does not model come back as
// they were filed; reading again replaces what the text had.
TEST_F(MTextTest, TheFillAndUnmodelledGroupsSurviveReadingAndWriting)
{
    OdDbMTextPtr made = OdDbMText::createObject();
    made->setContents(OdString(u"marker"));
    made->setBackgroundFill(true);
    made->setBackgroundFillColor(OdCmColor(OdCmEntityColor(10, 200, 30)));
    // Our files end their lines as other writers' do: groups are written
    // here with "\n" and given the file's own line end.
    const auto crlf = [](QByteArray text) { return text.replace("\n", "\r\n"); };
    QByteArray file = fileWith(made.get());
    // What other writers add: a defined height, a colour name, a transparency
    // and an embedded object repeating the text's own codes.
    const QByteArray contentsGroup = crlf("  1\nmarker\n");
    ASSERT_TRUE(file.contains(contentsGroup));
    file.replace(contentsGroup, crlf("  3\n" + QByteArray(250, 'x') + "\n  1\nmarker\n 46\n2.5\n"));
    // The group code on a line of its own: a value line may end in the same
    // digits (the header's dates do, now and then).
    const QByteArray trueColour = crlf("\n421\n");
    ASSERT_TRUE(file.contains(trueColour));
    const qsizetype afterTrueColour = file.indexOf('\n', file.indexOf(trueColour) + trueColour.size()) + 1;
    file.insert(afterTrueColour,
                crlf("431\nGRASS\n441\n0\n101\nEmbedded Object\n 70\n1\n 10\n9.0\n 20\n8.0\n 30\n0.0\n"));

    OdDbDatabasePtr db = readDxf(file);
    OdDbMTextPtr text = firstMText(db);
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->contents().toQString(), QString(250, QLatin1Char('x')) + QStringLiteral("marker"));
    EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(0, 0, 0))) << "the embedded object's point was taken";
    EXPECT_TRUE(text->backgroundFillOn());
    EXPECT_FALSE(text->useBackgroundColorOn());
    EXPECT_EQ(text->getBackgroundFillColor().green(), 200);

    const QByteArray saved = dxfOf(db);
    for (const char* kept : {" 46\n2.5\n", "431\nGRASS\n", "441\n0\n", "101\nEmbedded Object\n", " 10\n9.0\n"})
        EXPECT_TRUE(saved.contains(crlf(kept))) << kept;
    EXPECT_EQ(saved.count(QByteArray(250, 'x')), 1);
    EXPECT_EQ(dxfOf(readDxf(saved)), saved);

    // The window's colour, then no fill at all: the groups go with the fill.
    text->setUseBackgroundColor(true);
    EXPECT_TRUE(text->useBackgroundColorOn());
    EXPECT_TRUE(dxfOf(db).contains(crlf(" 90\n3\n")));
    text->setBackgroundFill(false);
    EXPECT_FALSE(text->backgroundFillOn());
    const auto codesOf = [&](const OdDbMText* t) {
        DxfItemFiler filer(db.get());
        t->dxfOut(&filer);
        std::set<int> codes;
        for (const DxfItem& item : filer.takeItems())
            codes.insert(item.code);
        return codes;
    };
    for (int fillGroup : {90, 63, 421, 431, 441, 45})
        EXPECT_EQ(codesOf(text.get()).count(fillGroup), 0u) << fillGroup << " is still written";
    EXPECT_EQ(codesOf(text.get()).count(46), 1u) << "a kept group went with the fill";

    // Reading a state without fill over a filled text (as undo does) leaves
    // none of the fill behind.
    OdDbDatabasePtr other = readDxf(saved);
    OdDbMTextPtr filled = firstMText(other);
    ASSERT_FALSE(filled.isNull());
    DxfItemFiler out(db.get());
    text->dxfOut(&out);
    DxfItemFiler in(other.get(), out.takeItems());
    ASSERT_EQ(filled->dxfIn(&in), eOk);
    EXPECT_FALSE(filled->backgroundFillOn());
    EXPECT_EQ(codesOf(filled.get()).count(421), 0u);
}

// Some writers leave the text's subclass marker out; its groups are still its own.
TEST_F(MTextTest, AFileWithoutTheTextsSubclassMarkerStillGivesItsGroups)
{
    OdDbMTextPtr made = OdDbMText::createObject();
    made->setContents(OdString(u"unmarked"));
    made->setTextHeight(2.5);
    made->setLinetypeScale(3.0);
    QByteArray file = fileWith(made.get());
    ASSERT_EQ(file.count("AcDbMText\r\n"), 1);
    file.replace("100\r\nAcDbMText\r\n", "");
    OdDbDatabasePtr db = readDxf(file);
    OdDbMTextPtr text = firstMText(db);
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->contents().toQString(), QStringLiteral("unmarked"));
    EXPECT_EQ(text->textHeight(), 2.5);
    EXPECT_EQ(text->linetypeScale(), 3.0);
}

} // namespace
