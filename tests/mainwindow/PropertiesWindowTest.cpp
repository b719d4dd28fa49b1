// The properties palette over a real drawing: the selector's entries, the
// rows for one object, several and none, and edits that are refused or
// written to every shown object inside one announced operation.
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrPropertiesWindow.h"
#include "mainwindow/CZrPropertiesWindowLineEdit.h"
#include "platform/commandsbase/CZrDlgDimStyleUserArrow.h"
#include "platform/commandsbase/CZrQtComboBox.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdEditorReactor.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrPropertyType.h"
#include "platform/kernel/DimensionArrows.h"
#include "tests/mainwindow/PanelDrawingTest.h"
#include "tests/support/FakeDocuments.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Records the operations the palette announces to the editor's reactors.
class AnnouncementRecorder : public OdEditorReactor
{
public:
    // Points at the fixture's list and isn't owned here. Both overrides write through it without a
    // null check, so SetUp sets it before the recorder is added to the editor.
    QStringList* log = nullptr;
    void modelessOperationWillStart(const OdString& context) override { *log << "start " + context.toQString(); }
    void modelessOperationEnded(const OdString& context) override { *log << "end " + context.toQString(); }
};

// Gives the tests an editor with a recorder attached, a drawing to fill and a way to put objects
// in front of the palette. Tests change the drawing through the helpers, act on the palette's
// widgets, then read the result back from the drawing and from the announced list.
class PropertiesWindowTest : public PanelDrawingTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the drawing outlives the editor and the
        // recorder attached to it.
        PanelDrawingTest::SetUp();
        editor = odedCreateEditor();
        // The registration takes a plain pointer while the editor member keeps the reference, so
        // TearDown clears the registration before it releases the editor.
        odedRegisterEditor(editor.get());
        recorder.log = &announced;
        editor->addReactor(&recorder);
    }
    void TearDown() override
    {
        // Pages and boxes the palette let go are deleted later; they go with
        // the drawing they read, not in a later test that runs a command.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The recorder is detached while the editor still exists, and the registration is cleared
        // before the last step lets the editor go. Releasing the editor earlier would leave
        // removeReactor without an object to call.
        editor->removeReactor(&recorder);
        odedRegisterEditor(nullptr);
        editor.release();
        PanelDrawingTest::TearDown();
    }

    // Draws a horizontal line from (0, y) to (10, y). Its start X is therefore 0 whatever y is,
    // and tests that type a new Start X rely on that known starting value.
    OdDbObjectId AddLine(double y)
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, y, 0));
        line->setEndPoint(OdGePoint3d(10, y, 0));
        return model->appendOdDbEntity(line);
    }
    OdDbObjectId AddCircle(double radius)
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setRadius(radius);
        return model->appendOdDbEntity(circle);
    }
    // Vertex i lies at (10i, 5i), giving (0, 0), (10, 5) and (20, 10). The differing X values let
    // a test tell which vertex a row is reading.
    OdDbObjectId AddPolyline()
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        for (unsigned int i = 0; i < 3; ++i)
            polyline->addVertexAt(i, OdGePoint2d(i * 10.0, i * 5.0));
        return model->appendOdDbEntity(polyline);
    }
    OdDbObjectId AddSpline()
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbSplinePtr spline = OdDbSpline::createObject();
        // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots, which is the length of the
        // knot list. The fourfold 0 and 1 at its ends make the curve start and end on its outer
        // control points.
        spline->setNurbsData(
            3, {0, 0, 0, 0, 1, 1, 1, 1},
            {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 20, 0), OdGePoint3d(30, 20, 0), OdGePoint3d(40, 0, 0)});
        return model->appendOdDbEntity(spline);
    }
    // Shows the palette for the selection and lets it rebuild.
    void ShowSelection(CZrPropertiesWindow& palette, std::vector<OdDbObjectId> ids)
    {
        // The given ids replace the whole selection, so an empty list clears it. The change
        // counter goes up on each call, even when the ids are the same as before.
        services.pickFirst = std::move(ids);
        ++services.pickFirstChanges;
        palette.show();
        palette.Refresh();
    }
    QStringList SelectorEntries(const CZrPropertiesWindow& palette) const
    {
        QStringList entries;
        for (int i = 0; i < palette.GetSelector()->count(); ++i)
            entries << palette.GetSelector()->itemText(i);
        return entries;
    }
    // Returns null both when the palette has no such row and when the row's editor is of another
    // kind, such as a combo box. Tests assert the result before using it, or expect null to show
    // that a row is absent.
    CZrPropertiesWindowLineEdit* Row(const CZrPropertiesWindow& palette, const QString& name) const
    {
        return qobject_cast<CZrPropertiesWindowLineEdit*>(palette.FindEditor(name));
    }
    // Types the text into the row and leaves it, as a user would.
    void Type(CZrPropertiesWindowLineEdit* row, const QString& text)
    {
        // Setting the text from code doesn't make Qt emit editingFinished, so the signal is
        // emitted by hand. Without it the row would hold the new text but nothing would ask the
        // palette to write it.
        row->setText(text);
        emit row->editingFinished();
    }
    // Opens the line afresh on each call, so the value comes from the drawing and not from what
    // the palette displays. The id must belong to a line, because the cast result is used
    // unchecked.
    double LineStartX(OdDbObjectId id) const { return OdDbLine::cast(id.openObject())->startPoint().x; }

    OdEditorImplPtr editor;
    // Held by value in the fixture, so it lives exactly as long as the test object and isn't freed
    // through reference counting. It has to be detached from the editor before that.
    OdStaticRxObject<AnnouncementRecorder> recorder;
    // Holds "start" and "end" entries in the order they were announced. A test that checks several
    // edits clears it before each one, so that one edit's entries don't count for the next.
    QStringList announced;
};

TEST_F(PropertiesWindowTest, TheSelectorListsEachClassWithItsCountAndAllOnlyForSeveralClasses)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId a = AddLine(0), b = AddLine(1), c = AddLine(2);
    ShowSelection(palette, {a, b, c});
    // With a single class there is nothing to combine, so the list has no "All" entry and the
    // class stands at index 0.
    EXPECT_EQ(SelectorEntries(palette), QStringList{QStringLiteral("Line (3)")});

    // Three lines and two circles make five objects in two classes. The circles get radii 1 and 2
    // so that their Radius row has no common value to show.
    ShowSelection(palette, {a, b, c, AddCircle(1), AddCircle(2)});
    EXPECT_EQ(SelectorEntries(palette),
              (QStringList{QStringLiteral("All (5)"), QStringLiteral("Line (3)"), QStringLiteral("Circle (2)")}));
    // All shows only what every class has.
    EXPECT_NE(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kLayerGUID)), nullptr);
    // Radius belongs to the circles alone, so it is missing while "All" is chosen, although two of
    // the five objects have it.
    EXPECT_EQ(palette.FindEditor(QStringLiteral("Radius")), nullptr);

    // Choosing a class shows its rows for its objects alone.
    palette.GetSelector()->setCurrentIndex(2);
    // Index 2 is "Circle (2)", after "All (5)" and "Line (3)". The rows and ids are examined after
    // Update, once the palette has taken up the choice.
    palette.Update();
    EXPECT_EQ(palette.GetIds().size(), 2u);
    ASSERT_NE(Row(palette, QStringLiteral("Radius")), nullptr);
    // Text rows write their marker as "*Varies*", while the combo boxes checked in other tests use
    // "*VARIES*". The comparisons are case-sensitive, so the two spellings can't be exchanged.
    EXPECT_EQ(Row(palette, QStringLiteral("Radius"))->text(), QStringLiteral("*Varies*"));

    ShowSelection(palette, {});
    EXPECT_EQ(SelectorEntries(palette), QStringList{QStringLiteral("No Selection")});
    EXPECT_NE(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kWidthGUID)), nullptr)
        << "nothing selected shows the active viewport";
}

TEST_F(PropertiesWindowTest, VertexRowsShowForOnePolylineAndFollowTheChosenVertex)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId polyline = AddPolyline();
    ShowSelection(palette, {polyline});
    auto* vertex = qobject_cast<QComboBox*>(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kVertexGUID)));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->count(), 3);
    // Indexes count from 0, so 2 picks the third vertex, whose X is 2 * 10 = 20. No Update
    // follows: the vertex box itself has to bring the coordinate rows to the new vertex.
    vertex->setCurrentIndex(2);
    CZrPropertiesWindowLineEdit* x = Row(palette, QString::fromLatin1(CZrPropertyType::kVertexXGUID));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->text().toDouble(), 20.0);
    // Typed now, X is written to the third vertex.
    Type(x, QStringLiteral("33"));
    OdGePoint2d point;
    // Reads the vertex from the drawing at the same index that the box had chosen, which shows
    // that the edit went to that vertex and not to the first one.
    OdDbPolyline::cast(polyline.openObject())->getPointAt(2, point);
    EXPECT_EQ(point.x, 33.0);

    // With two polylines one vertex number could mean a different point on each, so both the
    // vertex box and its coordinate rows must disappear.
    ShowSelection(palette, {polyline, AddPolyline()});
    EXPECT_EQ(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kVertexGUID)), nullptr);
    EXPECT_EQ(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kVertexXGUID)), nullptr);
}

TEST_F(PropertiesWindowTest, ControlVertexRowsFollowTheChosenPointAndMoveIt)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId spline = AddSpline();
    ShowSelection(palette, {spline});
    EXPECT_EQ(SelectorEntries(palette), QStringList{QStringLiteral("Spline (1)")});
    auto* vertex =
        qobject_cast<QComboBox*>(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kSplineControlPointGUID)));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->count(), 4);
    // The entries are labelled from 1 although they are indexed from 0, so the entry at index 3
    // reads "4".
    EXPECT_EQ(vertex->itemText(3), QStringLiteral("4"));
    // Control point 2 is (30, 20, 0), so its Y row reads 20. Point 1 also has Y 20, which makes it
    // a good neighbour to check after the edit: it must still be 20 when point 2 has become -5.
    vertex->setCurrentIndex(2);
    CZrPropertiesWindowLineEdit* y = Row(palette, QString::fromLatin1(CZrPropertyType::kSplineControlPointYGUID));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->text().toDouble(), 20.0);
    Type(y, QStringLiteral("-5"));
    const OdDbSplinePtr moved = OdDbSpline::cast(spline.openObject());
    EXPECT_EQ(moved->controlPoints()[2].y, -5.0);
    EXPECT_EQ(moved->controlPoints()[1].y, 20.0) << "the other vertices stay";
    // Moving a control point must leave the curve's structure alone: the spline still has the
    // eight knots it was created with.
    EXPECT_EQ(moved->knots().size(), 8u);
    // A spline without fit data shows an empty, read-only fit point row.
    CZrPropertiesWindowLineEdit* fitX = Row(palette, QString::fromLatin1(CZrPropertyType::kSplineFitPointXGUID));
    ASSERT_NE(fitX, nullptr);
    EXPECT_TRUE(fitX->isReadOnly());
}

TEST_F(PropertiesWindowTest, AnUpdateShowingTheSameRowsKeepsTheEditorsAndShowsTheNewValues)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId a = AddLine(0), b = AddLine(4);
    // Moves b's start from (0, 4) to (3, 4). Otherwise both lines would have start X 0 and the row
    // couldn't show that it had switched objects.
    OdDbLine::cast(b.openObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(3, 4, 0));
    ShowSelection(palette, {a});
    // The pointer is kept to compare identity. Both selections are a single line with the same
    // rows, so the second must reuse this very widget and change only its text.
    QWidget* startX = Row(palette, QStringLiteral("Start X"));
    ASSERT_NE(startX, nullptr);
    ShowSelection(palette, {b});
    EXPECT_EQ(Row(palette, QStringLiteral("Start X")), startX);
    EXPECT_EQ(Row(palette, QStringLiteral("Start X"))->text().toDouble(), 3.0);
    // The rows it shows now are bound to the new list: typing writes b.
    Type(Row(palette, QStringLiteral("Start X")), QStringLiteral("9"));
    EXPECT_EQ(LineStartX(b), 9.0);
    // The reused editor first belonged to a's rows. If it were still bound to them, typing 9 would
    // have moved a and left b at 3.
    EXPECT_EQ(LineStartX(a), 0.0);

    // Other rows (a circle's) or another display mode build a new page.
    ShowSelection(palette, {AddCircle(2)});
    EXPECT_EQ(Row(palette, QStringLiteral("Start X")), nullptr);
    ShowSelection(palette, {a});
    // Going from the circle back to a line has built a new page, so this editor is the reference
    // for the mode change. The next selection has the same rows, which leaves the display mode as
    // the reason for another new editor.
    QWidget* again = Row(palette, QStringLiteral("Start X"));
    services.propertiesDisplayMode = 0;
    ShowSelection(palette, {b});
    EXPECT_NE(Row(palette, QStringLiteral("Start X")), again);
}

TEST_F(PropertiesWindowTest, IconsStandForTheNamesOfTheGeneralRowsInIconMode)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId line = AddLine(0);
    // Shows the line in the given mode and returns the number of labels with an icon and whether
    // the layer's name is present. The modes give icons without those names (0), names without
    // icons (1) and both together (2).
    auto shown = [&](int mode) {
        services.propertiesDisplayMode = mode;
        ShowSelection(palette, {line});
        int icons = 0;
        bool layerName = false;
        // Searches the palette's whole widget tree. Labels of an earlier page would be counted too
        // if they were still in it, so mode 1 finding no icons after mode 0 also shows that the
        // old page has left the tree.
        for (const QLabel* label : palette.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                ++icons;
            // The label's text ends with a space and is compared exactly, so a search for "Layer"
            // without it would find nothing.
            layerName = layerName || label->text() == QStringLiteral("Layer ");
        }
        return std::make_pair(icons, layerName);
    };
    // Colour, layer, linetype and lineweight carry icons; the rest keep names.
    EXPECT_EQ(shown(0), std::make_pair(4, false));
    EXPECT_EQ(shown(1), std::make_pair(0, true));
    EXPECT_EQ(shown(2), std::make_pair(4, true));
}

TEST_F(PropertiesWindowTest, TypedValuesAreWrittenToEveryObjectAndBadTextChangesNothing)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId a = AddLine(0), b = AddLine(1);
    ShowSelection(palette, {a, b});
    CZrPropertiesWindowLineEdit* startX = Row(palette, QStringLiteral("Start X"));
    ASSERT_NE(startX, nullptr);
    // Remembered so that the test can tell a restored value from the rejected text still standing
    // in the row.
    const QString shown = startX->text();

    Type(startX, QStringLiteral("abc"));
    EXPECT_EQ(startX->text(), shown);
    EXPECT_EQ(LineStartX(a), 0.0);
    // The text is refused before an operation is opened. A bad entry thus leaves no empty start
    // and end pair for the editor's reactors.
    EXPECT_TRUE(announced.isEmpty()) << announced.join(',').toStdString();

    Type(startX, QStringLiteral("7.5"));
    EXPECT_EQ(LineStartX(a), 7.5);
    EXPECT_EQ(LineStartX(b), 7.5);
    // Two lines were written but one pair was announced: the operation encloses the whole edit and
    // isn't repeated for each object.
    EXPECT_EQ(announced, (QStringList{QStringLiteral("start PROPERTY_VALUE"), QStringLiteral("end PROPERTY_VALUE")}));
}

// A text's position typed in the palette moves the text there: a justified
// text, drawn at its alignment point, takes that point along by the same
// amount; left text has no other point, and aligned or fitted text keep the
// far end of the span they are drawn across.
TEST_F(PropertiesWindowTest, ATypedPositionMovesAJustifiedTextWithItsAlignmentPoint)
{
    const struct
    {
        const char* kind;
        OdDb::TextHorzMode horizontal;
        OdDb::TextVertMode vertical;
        // Typing 60 over a position X of 50 is a shift of 10, so an alignment point that goes
        // along moves from 80 to 90. Where it stays behind, as for left and fitted text, 80 is
        // expected.
        double alignmentXAfter;
    } cases[] = {
        {"left", OdDb::kTextLeft, OdDb::kTextBase, 80},  {"centred", OdDb::kTextCenter, OdDb::kTextBase, 90},
        {"middle", OdDb::kTextMid, OdDb::kTextBase, 90}, {"top right", OdDb::kTextRight, OdDb::kTextTop, 90},
        {"fitted", OdDb::kTextFit, OdDb::kTextBase, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(u"WORDS"));
        text->setHeight(10);
        // Position and alignment point start 30 apart. Their distance shows whether the alignment
        // point was shifted by the same amount or was simply set to the typed value, which would
        // give 60.
        text->setPosition(OdGePoint3d(50, 20, 0));
        text->setAlignmentPoint(OdGePoint3d(80, 20, 0));
        text->setHorizontalMode(c.horizontal);
        text->setVerticalMode(c.vertical);
        const OdDbObjectId id = model->appendOdDbEntity(text);
        // The text and the model space are let go before the palette is made, because the palette
        // has to open the same text for reading and then for writing.
        text.release();
        model.release();

        CZrPropertiesWindow palette(&services);
        ShowSelection(palette, {id});
        CZrPropertiesWindowLineEdit* positionX = Row(palette, QStringLiteral("Position X"));
        ASSERT_NE(positionX, nullptr);
        Type(positionX, QStringLiteral("60"));
        OdDbTextPtr moved = OdDbText::cast(id.openObject());
        EXPECT_EQ(moved->position(), OdGePoint3d(60, 20, 0));
        EXPECT_EQ(moved->alignmentPoint(), OdGePoint3d(c.alignmentXAfter, 20, 0));
    }
}

TEST_F(PropertiesWindowTest, TheClassBoundBoxesWriteTheShownObjectsAndLeaveLockedLayersAlone)
{
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(drawing->getLayerTableId().openObject(OdDb::kForWrite));
    // Two layers are made: an open one to choose in the layer box, and a locked one whose object
    // must resist each edit. The locked layer's id is kept because setLayer is given an id below.
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(OdString(u"WALLS"));
    layers->add(walls);
    OdDbLayerTableRecordPtr locked = OdDbLayerTableRecord::createObject();
    locked->setName(OdString(u"LOCKED"));
    locked->setIsLocked(true);
    const OdDbObjectId lockedId = layers->add(locked);
    // The table and both records are let go here, before the palette opens layers to list them and
    // to check for locks.
    layers.release();
    walls.release();
    locked.release();
    // The plot style is added before the palette is built, so that its box has an entry "Heavy" to
    // find.
    OdDbDictionary::cast(drawing->getPlotStyleNameDictionaryId().openObject(OdDb::kForWrite))
        ->setAt(OdString(u"Heavy"), OdDbPlaceHolder::createObject());

    CZrPropertiesWindow palette(&services);
    const OdDbObjectId free = AddLine(0), pinned = AddLine(1);
    OdDbEntity::cast(pinned.openObject(OdDb::kForWrite))->setLayer(lockedId);
    ShowSelection(palette, {free, pinned});

    using Read = QString (*)(const OdDbEntity&);
    // One row for each box: the property, the entry to choose and the value then expected in the
    // object. The entry and the stored value can differ: "0.50 mm" is stored as lineweight 50,
    // hundredths of a millimetre, and "Red" as colour index 1.
    const struct
    {
        const char* guid;
        const char* choice;
        const char* written; // as `read` gives it
        // A plain function pointer, so the readers in the table can't capture anything and work
        // from the entity they are passed.
        Read read;
    } boxes[] = {
        {CZrPropertyType::kLayerGUID, "WALLS", "WALLS", [](const OdDbEntity& e) { return e.layer().toQString(); }},
        {CZrPropertyType::kPlotStyleGUID, "Heavy", "Heavy",
         [](const OdDbEntity& e) { return oddbPlotStyleName(e).toQString(); }},
        {CZrPropertyType::kLinetypeGUID, "ByBlock", "ByBlock",
         [](const OdDbEntity& e) { return e.linetype().toQString(); }},
        {CZrPropertyType::kLineweightGUID, "0.50 mm", "50",
         [](const OdDbEntity& e) { return QString::number(int(e.lineWeight())); }},
        {CZrPropertyType::kColorGUID, "Red", "1", [](const OdDbEntity& e) { return QString::number(e.colorIndex()); }},
    };
    const auto entity = [](OdDbObjectId id) { return OdDbEntity::cast(id.openObject()); };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.choice);
        auto* combo = dynamic_cast<CZrQtComboBox*>(palette.FindEditor(QString::fromLatin1(box.guid)));
        ASSERT_NE(combo, nullptr);
        // Read just before the edit and compared with the value just after it, so the check on the
        // locked object needs no expected value for each property.
        const QString before = box.read(*entity(pinned));
        // findText gives -1 when the entry isn't listed. The assertion stops there, since index -1
        // would clear the box instead of choosing something.
        const int index = combo->findText(QString::fromLatin1(box.choice));
        ASSERT_GE(index, 0) << combo->currentText().toStdString();
        announced.clear();
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand after the index has been set.
        emit combo->activated(index); // as a user's choice
        EXPECT_EQ(box.read(*entity(free)), QString::fromLatin1(box.written));
        EXPECT_EQ(box.read(*entity(pinned)), before) << "an object on a locked layer changed";
        EXPECT_EQ(announced,
                  (QStringList{QStringLiteral("start PROPERTY_VALUE"), QStringLiteral("end PROPERTY_VALUE")}));
        // Brings the palette up to date before the next box is looked up. The lookup is repeated
        // in each round, so no pointer is kept across an update.
        palette.Update();
    }
    // The objects now disagree on the layer: the box says so.
    auto* layer = qobject_cast<QComboBox*>(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kLayerGUID)));
    // The free line went to WALLS in the first round while the other stayed on LOCKED, so there is
    // no single layer name left to show.
    EXPECT_EQ(layer->currentText(), QStringLiteral("*VARIES*"));
}

TEST_F(PropertiesWindowTest, TheCustomArrowDialogOffersTheDrawingsOwnBlocksAndWritesOnlyWhenAccepted)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(drawing->getBlockTableId().openObject(OdDb::kForWrite));
    // Two ordinary blocks and two that the dialog must leave out: "*U1", marked unnamed by flag 1,
    // and "PLAN", marked an external reference by flag 4. TICK is added before DOT, yet the dialog
    // is expected to list DOT first.
    const std::pair<const char16_t*, std::int16_t> made[] = {{u"TICK", 0}, {u"DOT", 0}, {u"*U1", 1}, {u"PLAN", 4}};
    for (const auto& [name, flags] : made) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        blocks->add(block);
        block->setBlockFlags(flags);
    }
    blocks.release();

    QStringList offered;
    int answer = QDialog::Accepted;
    // The answerer stands in for the user whenever a dialog is executed. It captures the local
    // variables by reference, so changing the answer variable later changes what the next dialog
    // returns, and the answerer has to be removed before those variables go out of scope.
    CZrDialog::SetAnswerer([&](CZrDialog& dialog) {
        // Casting to a reference throws if another kind of dialog turns up, so a wrong dialog
        // can't be answered by mistake.
        auto& arrow = dynamic_cast<CZrDlgDimStyleUserArrow&>(dialog);
        offered.clear();
        for (int i = 0; i < arrow.Blocks()->count(); ++i)
            offered << arrow.Blocks()->itemText(i);
        // TICK is chosen even when the dialog is about to be declined. The unchanged name after a
        // rejection thus shows that the choice was dropped, not that none was made.
        arrow.Blocks()->setCurrentIndex(arrow.Blocks()->findText(QStringLiteral("TICK")));
        return answer;
    });
    QString name = QStringLiteral("DOT");
    EXPECT_EQ(CZrDlgDimStyleUserArrow(drawing.get(), name).exec(), QDialog::Accepted);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("DOT"), QStringLiteral("TICK")}))
        << "no layouts, unnamed blocks or external references";
    EXPECT_EQ(name, QStringLiteral("TICK"));
    answer = QDialog::Rejected;
    name = QStringLiteral("DOT");
    EXPECT_EQ(CZrDlgDimStyleUserArrow(drawing.get(), name).exec(), QDialog::Rejected);
    EXPECT_EQ(name, QStringLiteral("DOT"));

    // Through the palette: "Custom arrow" in a dimension's Arrow 1 row.
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId dimension = model->appendOdDbEntity(OdDbRotatedDimension::createObject());
    model.release();
    CZrPropertiesWindow palette(&services);
    ShowSelection(palette, {dimension});
    // Looks the row up on each call, because the test reads it again after updates that may have
    // replaced the editor.
    const auto arrowRow = [&](const char* row) {
        return qobject_cast<QComboBox*>(palette.FindEditor(QLatin1String(row)));
    };
    const auto arrowBlock = [&](int which) {
        return DimensionArrows::Block(*OdDbDimension::cast(dimension.openObject()), which);
    };
    ASSERT_NE(arrowRow("Arrow 1"), nullptr);
    // A new dimension has no arrow block of its own, and a null block is shown as "Closed filled".
    EXPECT_EQ(arrowRow("Arrow 1")->currentText(), QStringLiteral("Closed filled"));
    QStringList titles;
    for (const QGroupBox* group : palette.GetGroups())
        titles << group->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("Lines && Arrows"))) << "an \"&\" in a category marks no shortcut";
    // Unlike the layer and colour boxes, this row is driven by the index change alone: no
    // activated signal is sent. The dialog opens and is answered during that change, and Update
    // then shows the outcome.
    const auto chooseCustom = [&] {
        QComboBox* row = arrowRow("Arrow 1");
        row->setCurrentIndex(row->findText(QStringLiteral("Custom arrow")));
        palette.Update();
    };
    // The answer is still Rejected from the dialog test above. The row must fall back to the arrow
    // the dimension really has and not stay on "Custom arrow".
    chooseCustom(); // declined
    EXPECT_TRUE(arrowBlock(1).isNull());
    EXPECT_EQ(arrowRow("Arrow 1")->currentText(), QStringLiteral("Closed filled"));
    answer = QDialog::Accepted;
    chooseCustom();
    const OdDbObjectId tick = drawing->getSymbolTableRecordId(drawing->getBlockTableId(), OdString(u"TICK"));
    EXPECT_EQ(arrowBlock(1), tick);
    EXPECT_TRUE(arrowBlock(2).isNull()) << "the second arrow keeps the closed filled arrow";
    // A block that isn't a built-in arrow is shown under its own name, so the row now reads TICK
    // while the second row keeps its default.
    EXPECT_EQ(arrowRow("Arrow 1")->currentText(), QStringLiteral("TICK"));
    EXPECT_EQ(arrowRow("Arrow 2")->currentText(), QStringLiteral("Closed filled"));
    // The answerer refers to variables of this test, so it is taken away once the last dialog has
    // been shown.
    CZrDialog::SetAnswerer(nullptr);

    // The text's direction is typed and shown from east, whatever the
    // drawing's angle base.
    drawing->setANGBASE(1.0);
    // An angle base of 1 radian is about 57.3 degrees. If it were added to the typed 45, the
    // stored rotation would be about 102.3 degrees instead of pi / 4.
    CZrPropertiesWindowLineEdit* rotation = Row(palette, QString::fromLatin1(CZrPropertyType::kOrientGUID));
    ASSERT_NE(rotation, nullptr);
    Type(rotation, QStringLiteral("45"));
    palette.Update();
    EXPECT_NEAR(OdDbDimension::cast(dimension.openObject())->textRotation(), std::numbers::pi / 4, 1e-12);
    // The beginning of the text is compared, since the number may be followed by decimals that
    // depend on the angle format.
    EXPECT_TRUE(rotation->text().startsWith(QStringLiteral("45"))) << rotation->text().toStdString();
}

TEST_F(PropertiesWindowTest, AHyperlinkIsKeptInTheObjectsExtendedDataAndAnEmptyOneRemovesIt)
{
    CZrPropertiesWindow palette(&services);
    const OdDbObjectId a = AddLine(0), b = AddLine(1);
    ShowSelection(palette, {a, b});
    // Finds the row anew each time, as the selection changes during the test and the editor may
    // change with it.
    auto link = [&] { return Row(palette, QString::fromLatin1(CZrPropertyType::kHyperlinkGUID)); };
    ASSERT_NE(link(), nullptr);
    EXPECT_EQ(link()->text(), QString());
    Type(link(), QStringLiteral("https://example.org/plan"));
    // The extended data is a chain that begins with the application name PE_URL, followed by the
    // address. Both lines must have it, since both were selected when the address was typed.
    for (const OdDbObjectId& id : {a, b}) {
        OdResBufPtr data = id.openObject()->xData(OdString(u"PE_URL"));
        ASSERT_FALSE(data.isNull());
        ASSERT_FALSE(data->next().isNull());
        EXPECT_EQ(data->next()->getString().toQString(), QStringLiteral("https://example.org/plan"));
    }
    // A description after the address stays when the address changes.
    {
        // The inner block ends the write access to the line before the palette opens it again.
        OdDbObjectPtr line = a.openObject(OdDb::kForWrite);
        OdResBufPtr data = line->xData(OdString(u"PE_URL"));
        // Hangs a bracketed description behind the address. setNext returns the node just
        // attached, so the calls build the chain in reading order: address, "{", "Plan", "}".
        data->next()
            ->setNext(OdResBuf::newRb(1002, OdString(u"{")).get())
            ->setNext(OdResBuf::newRb(1000, OdString(u"Plan")).get())
            ->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
        ASSERT_EQ(line->setXData(data.get()), eOk);
    }
    // From here a alone is selected, so the later edits and the removal concern only that line.
    ShowSelection(palette, {a});
    Type(link(), QStringLiteral("https://example.org/other"));
    QStringList kept;
    // Walks the chain from the application name to its end, so the check covers the order of the
    // nodes as well as the replaced address.
    for (OdResBufPtr rb = a.openObject()->xData(OdString(u"PE_URL")); !rb.isNull(); rb = rb->next())
        kept << rb->getString().toQString();
    EXPECT_EQ(kept, (QStringList{"PE_URL", "https://example.org/other", "{", "Plan", "}"}));
    Type(link(), QString());
    // Clearing the address removes the whole PE_URL entry, including the description that survived
    // the change of address.
    EXPECT_TRUE(a.openObject()->xData(OdString(u"PE_URL")).isNull());
}

TEST_F(PropertiesWindowTest, PickAddButtonFollowsAndTogglesTheVariable)
{
    CZrPropertiesWindow palette(&services);
    services.variables[QStringLiteral("PICKADD")] = 1;
    // The variable was set directly in the services, so the button has to be told to read it
    // again.
    palette.UpdatePICKADDButton();
    EXPECT_EQ(palette.GetPICKADDButton()->text(), QStringLiteral("+"));
    // The tooltip names what a click will do, not the present state: at 1 the button shows "+" and
    // offers to switch to replacing the selection.
    EXPECT_EQ(palette.GetPICKADDButton()->toolTip(), QStringLiteral("Replace current Selection Set"));
    // A click at 1 writes 0, and the button's text follows without a separate UpdatePICKADDButton
    // call.
    palette.GetPICKADDButton()->click();
    EXPECT_EQ(services.variables[QStringLiteral("PICKADD")], 0);
    EXPECT_EQ(palette.GetPICKADDButton()->text(), QStringLiteral("1"));
    services.variables[QStringLiteral("PICKADD")] = 2;
    palette.GetPICKADDButton()->click();
    // A click at 2 leaves the variable at 2, whereas the click at 1 above turned it into 0.
    EXPECT_EQ(services.variables[QStringLiteral("PICKADD")], 2);
}

// Multiline text shows its text and geometry rows; its background colour box
// shows the texts' shared fill, "*VARIES*" when they differ, and writes the
// chosen fill to every shown text as one announced operation.
// An object's true colour is shown as itself, by its RGB and a swatch of it,
// and stays until another colour is chosen: the shown entry chosen again
// writes nothing.
TEST_F(PropertiesWindowTest, TheColourBoxShowsATrueColourAndKeepsItUntilAnotherIsChosen)
{
    const OdDbObjectId line = AddLine(0), other = AddLine(1);
    OdDbEntity::cast(line.openObject(OdDb::kForWrite))->setColor(OdCmColor(OdCmEntityColor(10, 200, 30)));
    // The nearest index of both is the same; the colours are not.
    OdDbEntity::cast(other.openObject(OdDb::kForWrite))->setColor(OdCmColor(OdCmEntityColor(11, 200, 30)));
    CZrPropertiesWindow palette(&services);
    const auto box = [&] {
        return dynamic_cast<CZrQtComboBox*>(palette.FindEditor(QString::fromLatin1(CZrPropertyType::kColorGUID)));
    };
    ShowSelection(palette, {line, other});
    ASSERT_NE(box(), nullptr);
    // The two colours differ by 1 in red. Comparing their nearest indexes would call them equal,
    // so this result needs the true colours to be compared.
    EXPECT_EQ(box()->currentText(), QStringLiteral("*VARIES*"));

    ShowSelection(palette, {line});
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->currentText(), QStringLiteral("RGB:10,200,30"));
    const QImage swatch = box()->itemIcon(box()->currentIndex()).pixmap(QSize(14, 14)).toImage();
    ASSERT_FALSE(swatch.isNull());
    // Samples the middle of the swatch, away from any edge. The position is taken from the image's
    // own size, because the pixmap may be larger than 14 by 14 on a scaled display.
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(10, 200, 30));
    // Reads the colour from the drawing as text: a true colour gives "RGB:" and its parts, an
    // indexed one just its number, so the two kinds can't be confused.
    const auto colourOf = [&] { return odcmColorText(OdDbEntity::cast(line.openObject())->entityColor()).toQString(); };
    // Writing the shown entry back could replace the exact colour with an index, so the colour
    // must read the same after this signal.
    emit box()->activated(box()->currentIndex()); // the shown entry, chosen again
    EXPECT_EQ(colourOf(), QStringLiteral("RGB:10,200,30"));
    const int red = box()->findText(QStringLiteral("Red"));
    ASSERT_GE(red, 0);
    box()->setCurrentIndex(red);
    emit box()->activated(red);
    EXPECT_EQ(colourOf(), QStringLiteral("1"));
}

TEST_F(PropertiesWindowTest, TheBackgroundColourBoxShowsAndWritesTheTextsFill)
{
    // An index above 0 gives the text a fill of that colour, and 0 leaves it without one. The
    // colour and the switch that turns the fill on are separate properties, so both are set.
    const auto addText = [&](int fillIndex) {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setContents(OdString(u"note"));
        if (fillIndex > 0) {
            OdCmColor colour;
            colour.setColorIndex(std::int16_t(fillIndex));
            text->setBackgroundFillColor(colour);
            text->setBackgroundFill(true);
        }
        return model->appendOdDbEntity(text);
    };
    const OdDbObjectId filled = addText(1), plain = addText(0);
    CZrPropertiesWindow palette(&services);
    ShowSelection(palette, {filled, plain});
    EXPECT_EQ(SelectorEntries(palette), QStringList{QStringLiteral("MText (2)")});
    // The rotation row goes by the angle type, the others by their names.
    for (const char* row : {"Contents", "Style", "Height", "Width", CZrPropertyType::kAngleGUID, "Position X",
                            "Position Y", "Position Z"})
        EXPECT_NE(palette.FindEditor(QString::fromLatin1(row)), nullptr) << row;
    const auto box = [&] {
        return dynamic_cast<CZrQtComboBox*>(
            palette.FindEditor(QString::fromLatin1(CZrPropertyType::kBackgroundColorGUID)));
    };
    ASSERT_NE(box(), nullptr);
    // One text has a red fill and the other has none, and that difference alone is enough for the
    // marker.
    EXPECT_EQ(box()->currentText(), QStringLiteral("*VARIES*"));

    using Check = bool (*)(const OdDbMText&);
    // Each choice comes with a check of the flags it must leave on a text. The order matters:
    // "Green" follows "Background", so it must clear the use of the drawing background as well as
    // set colour 3, and "None" follows with a fill to switch off.
    const struct
    {
        const char* choice;
        Check written;
    } choices[] = {
        {"Background", [](const OdDbMText& t) { return t.backgroundFillOn() && t.useBackgroundColorOn(); }},
        {"Green",
         [](const OdDbMText& t) {
             return t.backgroundFillOn() && !t.useBackgroundColorOn() && t.getBackgroundFillColor().colorIndex() == 3;
         }},
        {"None", [](const OdDbMText& t) { return !t.backgroundFillOn(); }},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.choice);
        const int index = box()->findText(QString::fromLatin1(choice.choice));
        ASSERT_GE(index, 0);
        announced.clear();
        box()->setCurrentIndex(index);
        emit box()->activated(index); // as a user's choice
        for (const OdDbObjectId& id : {filled, plain})
            EXPECT_TRUE(choice.written(*OdDbMText::cast(id.openObject())));
        EXPECT_EQ(announced,
                  (QStringList{QStringLiteral("start PROPERTY_VALUE"), QStringLiteral("end PROPERTY_VALUE")}));
        palette.Update();
        // Both texts have received the same fill, so the box names it after the update where it
        // began with the marker.
        EXPECT_EQ(box()->currentText(), QString::fromLatin1(choice.choice));
    }

    // A true colour from another program is listed and shown as it is.
    OdDbMText::cast(plain.openObject(OdDb::kForWrite))->setBackgroundFillColor(OdCmColor(OdCmEntityColor(10, 200, 30)));
    // The last choice was "None", so the fill is off and has to be turned on again for the new
    // colour to count.
    OdDbMText::cast(plain.openObject(OdDb::kForWrite))->setBackgroundFill(true);
    ShowSelection(palette, {plain});
    ASSERT_NE(box(), nullptr);
    // This box writes a true colour as bare numbers, without the "RGB:" that the object colour box
    // puts in front.
    EXPECT_EQ(box()->currentText(), QStringLiteral("10,200,30"));
}

// A command that runs the body it is given.
class BodyCommand : public OdEdCommand
{
public:
    explicit BodyCommand(std::function<void()> body) : m_body(std::move(body)) {}
    OdString groupName() const override { return OdString(u"TESTS"); }
    OdString globalName() const override { return OdString(u"PALETTEPROBE"); }
    // Runs the body directly and ignores the context, so the null context passed by the test isn't
    // used here.
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    std::function<void()> m_body;
};

// The frame builds its hidden palette only when the palette is first shown;
// asking whether it is shown builds nothing. A command that shows it first
// finds it disabled until the command ends, as a palette built with the frame
// would be, so no edit in it changes the drawing under the command.
TEST_F(PropertiesWindowTest, APaletteFirstShownByACommandWaitsForItsEnd)
{
    CZrMainWindowImpl frame(&services);
    frame.show();
    EXPECT_FALSE(frame.IsPropertiesWindowShown());
    // Checked after IsPropertiesWindowShown has been called, so it also shows that the question
    // didn't create the palette. BuiltPropertiesWindow returns null as long as there is none.
    EXPECT_EQ(frame.BuiltPropertiesWindow(), nullptr) << "the hidden palette was built with the frame";

    // Both flags start at the opposite of what is expected, so the test fails if the command's
    // body never runs.
    bool shownDuring = false;
    bool enabledDuring = true;
    OdSmartPtr<BodyCommand> command = OdRxObjectImpl<BodyCommand>::createObject(std::function<void()>([&] {
        services.commandActive = true;
        frame.ShowPropertiesWindow(true);
        shownDuring = frame.IsPropertiesWindowShown();
        CZrPropertiesWindow* palette = frame.BuiltPropertiesWindow();
        // A missing or invisible palette would also give false here. The checks that it was shown
        // and that it exists after the command rule that out.
        enabledDuring = palette && palette->isVisible() && palette->GetSelector()->isEnabled();
        // The services report no active command before the body returns, so the palette finds the
        // way clear when the command's end is announced.
        services.commandActive = false;
    }));
    // The body has finished when this call returns, which lets it capture local variables by
    // reference and lets the checks follow at once.
    odedRegCmds()->executeCommand(command.get(), nullptr);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(enabledDuring) << "the palette could edit the drawing under the command that showed it";
    ASSERT_NE(frame.BuiltPropertiesWindow(), nullptr);
    // Asking for the palette now returns the one the command built and doesn't make a second.
    EXPECT_EQ(frame.GetPropertiesWindow(), frame.BuiltPropertiesWindow());
    // The test makes no call of its own to enable the palette: the end of the command has to do
    // it.
    EXPECT_TRUE(frame.BuiltPropertiesWindow()->GetSelector()->isEnabled());
}

} // namespace
