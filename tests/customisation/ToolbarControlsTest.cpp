/*
 * Checks which Qt object a user interface definition makes for its id, and that the boxes and
 * buttons so made read and write a drawing. The first fixture builds definitions on a shared root
 * whose environment answers from fixture fields, so a test steers the outcome by setting a field
 * before it creates an action. The second fixture holds a real metric database between starting
 * and stopping the drawing library. Its tests build boxes directly on that database, emit the
 * activated signal in place of a user's click, and then look for the result both in the database
 * and in the box.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrUIItemDefinitionImpl.h"
#include "platform/commandsbase/CZrComponentControl.h"
#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"
#include "platform/commandsbase/CZrUndoRedoControl.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrUIContext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {

class ToolbarControlsTest : public CustomisationTest
{
protected:
    ToolbarControlsTest()
    {
        // The callbacks read the fixture's fields when they are called, not when they are
        // installed. A test can therefore change withMainWindow or largeButtons long after the
        // constructor and have the next action follow the new value.
        CZrUIImpl::Environment environment;
        environment.mainWindow = [this]() -> QWidget* { return withMainWindow ? &mainWindow : nullptr; };
        environment.largeToolbarButtons = [this] { return largeButtons; };
        root.SetEnvironment(environment);
    }

    // The fixture owns what this returns, so callers must not delete it. The pointer stays good
    // when the vector grows, because the vector moves its unique_ptrs and not the definitions they
    // hold.
    CZrUIItemDefinitionImpl* Definition(const char* id)
    {
        definitions.emplace_back(root.NewDefinition(CZrString(id), &context));
        return definitions.back().get();
    }

    // Stands in for the context that would run a command: it notes the definition it was handed,
    // in call order, and runs nothing, so a test can see what was triggered.
    class NotingContext : public CZrUIContext
    {
    public:
        void RunDefinition(CZrUIItemDefinition* definition) override { ran.push_back(definition); }
        std::vector<CZrUIItemDefinition*> ran;
    };

    QMainWindow mainWindow;
    bool withMainWindow = true;
    bool largeButtons = false;
    NotingContext context;
    // Declared after context and mainWindow so that it is destroyed before them: each definition
    // was made with a pointer to context.
    std::vector<std::unique_ptr<CZrUIItemDefinitionImpl>> definitions;
};

TEST_F(ToolbarControlsTest, SpecialIdsMakeTheirControlsWhateverTheirCase)
{
    struct Case
    {
        const char* id;
        int kind; // 0 plain action, 1 undo/redo control, 2 component control
        int argument;
    };
    // ID_U appears in two spellings to show that case does not matter. ID_UNDO and ID_LINE are the
    // counterexamples: ID_UNDO reads like a special id but must still give a plain action, since
    // ID_U is the one that makes the undo control.
    const Case cases[] = {{"ID_U", 1, 0},
                          {"id_u", 1, 0},
                          {"ID_REDO", 1, 1},
                          {"ID_EDITCOMPONENT", 2, 0},
                          {"ID_AddElements", 2, 1},
                          {"ID_REMOVEELEMENTS", 2, 2},
                          {"ID_EDITBASEPOINT", 2, 3},
                          {"ID_SAVECOMPONENT", 2, 4},
                          {"ID_CLOSECOMPONENT", 2, 5},
                          {"ID_UNDO", 0, 0},
                          {"ID_LINE", 0, 0}};
    for (const Case& c : cases) {
        // The action may also have the main window as its parent. Deleting it here first is sound,
        // because a QObject takes itself off its parent's list of children when it is destroyed.
        std::unique_ptr<QAction> action(Definition(c.id)->CreateAction());
        auto* undo = dynamic_cast<CZrUndoRedoControl*>(action.get());
        auto* component = dynamic_cast<CZrComponentControl*>(action.get());
        // Comparing truth values tests both directions in one line: a row of kind 1 must give the
        // undo control and must not give the component control, and a row of kind 0 must give
        // neither.
        EXPECT_EQ(c.kind == 1, undo != nullptr) << c.id;
        EXPECT_EQ(c.kind == 2, component != nullptr) << c.id;
        if (undo) {
            EXPECT_EQ(undo->IsRedo(), c.argument == 1) << c.id;
        }
        if (component) {
            // The argument column holds the numeric value of the control's action, so reordering
            // that enumeration breaks these rows. For example, ID_SAVECOMPONENT must give 4.
            EXPECT_EQ(int(component->GetAction()), c.argument) << c.id;
        }
        if (undo || component) {
            EXPECT_EQ(action->parent(), &mainWindow) << c.id;
            // QAction and CZrUIControl are reached through the same object, so the step from one
            // to the other needs a dynamic_cast.
            EXPECT_TRUE(dynamic_cast<CZrUIControl*>(action.get())->IsDisabledOnCommand()) << c.id;
            // Without a drawing there is nothing to undo or to edit.
            EXPECT_FALSE(action->isEnabled()) << c.id;
        }
    }
    // Without a main window the special ids make plain actions.
    withMainWindow = false;
    std::unique_ptr<QAction> plain(Definition("ID_U")->CreateAction());
    EXPECT_EQ(dynamic_cast<CZrUndoRedoControl*>(plain.get()), nullptr);
    // With no window to own it, the action falls back to the application object as its parent, so
    // this test needs a running QCoreApplication.
    EXPECT_EQ(plain->parent(), QCoreApplication::instance());
}

TEST_F(ToolbarControlsTest, ATriggeredControlRunsItsDefinitionThroughItsContext)
{
    CZrUIItemDefinitionImpl* definition = Definition("ID_REDO");
    std::unique_ptr<QAction> action(definition->CreateAction());
    // With no drawing open the control starts disabled, and QAction::trigger does nothing on a
    // disabled action. Without this line nothing would reach the context and the test would fail.
    action->setEnabled(true);
    action->trigger();
    // Exactly one run is required, so a trigger that was wired up twice would show here. It is an
    // assertion because the next line indexes the vector.
    ASSERT_EQ(context.ran.size(), 1u);
    EXPECT_EQ(context.ran[0], definition);
}

TEST_F(ToolbarControlsTest, PlainActionsCarryTheDefinitionAndFollowTheLargeButtonPreference)
{
    QDir(dir.path()).mkpath("icons");
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path("icons/small.png")));
    CZrUIItemDefinitionImpl* definition = Definition("ID_LINE");
    definition->SetName(CZrString("Line"));
    definition->SetDescription(CZrString("Draws a line"));
    // Only the small icon is named, which makes the round with large buttons depend on the
    // fallback. The file must already exist, because the test expects a picture that is not null.
    definition->SetSmallIconName(CZrString(Path("icons/small.png")), CZrString());
    for (bool large : {false, true}) {
        largeButtons = large;
        std::unique_ptr<QAction> action(definition->CreateAction());
        // The action's data is the address of its definition, stored as a 64-bit number. Going
        // through quintptr keeps the conversion valid whatever the pointer's width.
        EXPECT_EQ(action->data().toULongLong(), quint64(reinterpret_cast<quintptr>(definition)));
        EXPECT_EQ(action->toolTip(), "Line");
        EXPECT_EQ(action->statusTip(), "Draws a line");
        // The large getter falls back to the small icon.
        EXPECT_FALSE(action->icon().isNull()) << large;
    }
    largeButtons = false;
    // A definition with no icon name must give an action with a null icon. This also shows that
    // the icons found above came from the file and not from some default picture.
    std::unique_ptr<QAction> bare(Definition("ID_BARE")->CreateAction());
    EXPECT_TRUE(bare->icon().isNull());
}

TEST_F(ToolbarControlsTest, ControlIdsMakeTheirBoxesOnTheToolbar)
{
    QToolBar toolbar;
    struct Case
    {
        const char* id;
        std::function<bool(QWidget*)> isKind;
    };
    // Each row carries its own test because a C++ type cannot be stored in a table. The ids mix
    // upper and lower case on purpose, and control_linetype is asked for again below as
    // control_Linetype.
    const Case cases[] = {
        {"control_OPTColor", [](QWidget* w) { return dynamic_cast<CZrQtStandardColorComboBox*>(w) != nullptr; }},
        {"control_linetype", [](QWidget* w) { return dynamic_cast<CZrQtLineTypeComboBox*>(w) != nullptr; }},
        {"control_LineWeight", [](QWidget* w) { return dynamic_cast<CZrQtStandardLineWeightCombobox*>(w) != nullptr; }},
        {"control_Layer", [](QWidget* w) { return dynamic_cast<CZrQtDetailedLayerComboBox*>(w) != nullptr; }},
        {"control_Plotstyle", [](QWidget* w) { return dynamic_cast<CZrQtPlotStylePropertiesComboBox*>(w) != nullptr; }},
        {"control_TextStyle", [](QWidget* w) { return dynamic_cast<CZrQtTextStyleCombobox*>(w) != nullptr; }},
        {"control_DimStyle", [](QWidget* w) { return dynamic_cast<CZrQtDimStyleCombobox*>(w) != nullptr; }},
        {"control_RlStyle", [](QWidget* w) { return dynamic_cast<CZrQtRichLineStyleCombobox*>(w) != nullptr; }},
        {"control_TableStyle", [](QWidget* w) { return dynamic_cast<CZrQtTableStyleCombobox*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The toolbar becomes the parent and so deletes the box when it goes out of scope. That is
        // why the result is held as a raw pointer here.
        QWidget* widget = Definition(c.id)->CreateControl(&toolbar);
        ASSERT_NE(widget, nullptr) << c.id;
        EXPECT_TRUE(c.isKind(widget)) << c.id;
        // The pointer goes down in two steps, through QComboBox to the common box class. A
        // static_cast checks nothing at run time, so this relies on the row's kind having just
        // been tested.
        auto* box = static_cast<CZrQtComboBox*>(static_cast<QComboBox*>(widget));
        EXPECT_EQ(widget->parent(), &toolbar) << c.id;
        EXPECT_EQ(box->minimumContentsLength(), 15) << c.id;
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << c.id;
        EXPECT_TRUE(box->IsDisabledOnCommand()) << c.id;
        EXPECT_FALSE(box->isEnabled()) << c.id; // no drawing open
    }
    auto* linetypes = dynamic_cast<CZrQtLineTypeComboBox*>(Definition("control_Linetype")->CreateControl(&toolbar));
    ASSERT_NE(linetypes, nullptr);
    EXPECT_TRUE(linetypes->IsShowingByLayerAndByBlock());
    // A null result is the answer both for an unknown name after the control_ prefix and for an id
    // that makes an action, so callers have to check for null before using the widget.
    EXPECT_EQ(Definition("control_Unknown")->CreateControl(&toolbar), nullptr);
    EXPECT_EQ(Definition("ID_U")->CreateControl(&toolbar), nullptr);
}

// The boxes and buttons on a real drawing: lists, current values, writing a
// choice, and being disabled while a command runs.
class DrawingControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library must be running before the database is created, and the database must be let
        // go before the library stops. TearDown therefore undoes these two steps in reverse order.
        odInitialize(nullptr);
        database = services.createDatabase(true, OdDb::kMetric);
    }
    void TearDown() override
    {
        // Assigning an empty pointer drops the fixture's reference now. Left to the member's
        // destructor, that would happen after odUninitialize. Boxes are locals of the test bodies,
        // so they are already gone by this point.
        database = OdDbDatabasePtr();
        odUninitialize();
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr database;
};

TEST_F(DrawingControlsTest, TheLayerBoxListsTheLayersShowsTheCurrentOneAndWritesAChoice)
{
    OdDbObjectPtr tableObject = database->getLayerTableId().openObject(OdDb::kForWrite);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableObject.get());
    ASSERT_FALSE(table.isNull());
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Walls"));
    const OdDbObjectId wallsId = table->add(layer);

    // Built after the layer was added, so its first filling already has both entries: the layer
    // "0" of a new drawing and "Walls".
    CZrQtDetailedLayerComboBox box(nullptr, database.get(), false);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), "0");
    const int walls = box.findText("Walls");
    ASSERT_GE(walls, 0);
    box.setCurrentIndex(walls);
    // setCurrentIndex changes what is shown but does not emit activated, which Qt keeps for
    // choices made by the user. The test has to send the signal itself for the choice to reach the
    // drawing.
    emit box.activated(walls);
    EXPECT_EQ(database->getCLAYER(), wallsId);
    EXPECT_EQ(box.currentText(), "Walls");
}

// Each layer's entry pictures its states; the box draws a picture once for
// every set of states, and a layer whose states change shows the new ones.
TEST_F(DrawingControlsTest, TheLayerBoxPicturesEachLayersStatesAsTheyAreNow)
{
    OdDbObjectPtr tableObject = database->getLayerTableId().openObject(OdDb::kForWrite);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableObject.get());
    ASSERT_FALSE(table.isNull());
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(OdString(u"Walls"));
    table->add(walls);

    CZrQtDetailedLayerComboBox box(nullptr, database.get(), false);
    // Gives a null image when no entry has that name, so the check that the first picture is not
    // null also proves that the layer was found.
    const auto picture = [&box](const char* name) {
        const int index = box.findText(QString::fromLatin1(name));
        return index < 0 ? QImage() : box.itemIcon(index).pixmap(LayerStatesIconSize()).toImage();
    };
    const QImage thawed = picture("Walls");
    ASSERT_FALSE(thawed.isNull());
    // QImage compares contents, so this asks for equal pixels and not for one shared object.
    EXPECT_EQ(picture("0"), thawed) << "the same states, the same picture";

    struct Change
    {
        const char* what;
        std::function<void(bool)> set;
    } changes[] = {
        {"off", [&](bool on) { walls->setIsOff(on); }},
        {"frozen", [&](bool on) { walls->setIsFrozen(on); }},
        {"locked", [&](bool on) { walls->setIsLocked(on); }},
    };
    // Each state is set alone and then taken back, so every round starts from the same thawed
    // layer. The entry for "0" is compared too, to show that a change to one layer does not spill
    // into another's picture.
    for (const Change& change : changes) {
        change.set(true);
        // The new state is looked for only after Update, which has the box take in the layers as
        // they now stand.
        box.Update();
        EXPECT_NE(picture("Walls"), thawed) << change.what;
        EXPECT_EQ(picture("0"), thawed) << change.what;
        change.set(false);
        box.Update();
        EXPECT_EQ(picture("Walls"), thawed) << change.what << " and back";
    }
}

// A tool bar's box sized to its least contents makes its drop-down list only
// when the list is first shown, and until then sizes and paints itself as
// Qt's policy with the list made would.
TEST_F(DrawingControlsTest, ABoxSizedToItsLeastContentsMakesItsListWhenFirstShown)
{
    // Makes the same three boxes twice over. With true they use Qt's own policy at 15 characters
    // and serve as the yardstick; with false they use SizeToMinimumContents, the way under test.
    const auto built = [this](bool qtsPolicy) {
        std::vector<std::unique_ptr<CZrQtComboBox>> boxes;
        boxes.emplace_back(new CZrQtDetailedLayerComboBox(nullptr, database.get(), false));
        boxes.emplace_back(new CZrQtStandardColorComboBox(nullptr, database.get(), false));
        boxes.emplace_back(new CZrQtStandardLineWeightCombobox(nullptr, database.get()));
        for (const auto& box : boxes) {
            if (qtsPolicy) {
                box->setMinimumContentsLength(15);
                box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            } else {
                box->SizeToMinimumContents(15);
            }
        }
        return boxes;
    };
    const auto listOf = [](QComboBox& box) { return box.findChild<QAbstractItemView*>(); };
    const auto picture = [](QComboBox& box, const QSize& size) {
        // Both boxes are given the same size before they are painted, so any difference in the
        // images comes from the painting itself.
        box.resize(size);
        return box.grab().toImage();
    };
    const std::vector<std::unique_ptr<CZrQtComboBox>> deferred = built(false);
    const std::vector<std::unique_ptr<CZrQtComboBox>> made = built(true);
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        CZrQtComboBox& box = *deferred[i];
        CZrQtComboBox& expected = *made[i];
        const QSize hint = expected.sizeHint();
        EXPECT_EQ(box.sizeHint(), hint) << i;
        EXPECT_EQ(box.minimumSizeHint(), expected.minimumSizeHint()) << i;
        EXPECT_EQ(picture(box, hint), picture(expected, hint)) << i;
        EXPECT_FALSE(box.IsListShown()) << i;
        // This comes after the size hints and the painting on purpose: none of them may have
        // caused the list to be made.
        EXPECT_EQ(listOf(box), nullptr) << i << ": made before it was shown";

        box.showPopup();
        EXPECT_TRUE(box.IsListShown()) << i;
        box.hidePopup();
        EXPECT_FALSE(box.IsListShown()) << i;
        ASSERT_NE(listOf(box), nullptr) << i;
        // Once the list exists the box is on Qt's real policy, and its hint must equal the one
        // given before, or a toolbar would shift when a list is first opened.
        EXPECT_EQ(box.sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon) << i;
        EXPECT_EQ(box.iconSize(), expected.iconSize()) << i;
        EXPECT_EQ(listOf(box)->iconSize(), listOf(expected)->iconSize()) << i;
        EXPECT_EQ(box.sizeHint(), hint) << i << " once made";
    }
    // Index 0 is the layer box because of the order in which built adds them.
    EXPECT_EQ(made[0]->iconSize(), LayerStatesIconSize());
}

TEST_F(DrawingControlsTest, TheColourAndLineWeightBoxesWriteTheirNumbers)
{
    CZrQtStandardColorComboBox colours(nullptr, database.get(), false);
    EXPECT_EQ(colours.currentText(), "ByLayer");
    const int red = colours.findText("Red");
    // Only the signal is sent, without setCurrentIndex, so the index it carries is what decides
    // the colour written. "Red" must arrive as colour index 1.
    emit colours.activated(red);
    EXPECT_EQ(database->getCECOLOR().colorIndex(), 1);

    CZrQtStandardLineWeightCombobox weights(nullptr, database.get());
    EXPECT_EQ(weights.currentText(), "ByLayer");
    // The entry is found by its data, not its text: the data is the line weight's number, and the
    // same 50 must then be read back from CELWEIGHT.
    const int index = weights.findData(50);
    ASSERT_GE(index, 0);
    emit weights.activated(index);
    EXPECT_EQ(database->getSysVar(OdString(u"CELWEIGHT"))->getInt16(), 50);
}

TEST_F(DrawingControlsTest, AFrozenLayerIsNotMadeCurrent)
{
    OdDbObjectPtr tableObject = database->getLayerTableId().openObject(OdDb::kForWrite);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableObject.get());
    ASSERT_FALSE(table.isNull());
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Frozen"));
    layer->setIsFrozen(true);
    table->add(layer);
    const OdDbObjectId current = database->getCLAYER();

    CZrQtDetailedLayerComboBox box(nullptr, database.get(), false);
    const int frozen = box.findText("Frozen");
    ASSERT_GE(frozen, 0);
    // Shows "Frozen" in the box before the choice is sent. Without this the box would still read
    // "0", and the last check would prove nothing about it going back.
    box.setCurrentIndex(frozen);
    emit box.activated(frozen);
    EXPECT_EQ(database->getCLAYER(), current);
    // The box shows the current layer again.
    EXPECT_EQ(box.currentText(), "0");
}

TEST_F(DrawingControlsTest, SelectColorAsksTheDialogAndTakesItsAnswer)
{
    // Set before the box is built, so that the first dialog has a known colour to open on, the "5"
    // of the first row.
    database->setSysVar(OdString(u"CECOLOR"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(5)).get());
    CZrQtStandardColorComboBox colours(nullptr, database.get(), false);
    // It stays last, after the entry of a colour the list does not name.
    const auto select = [&] { return colours.count() - 1; };

    // The dialog opens on the colour the box showed.
    struct Case
    {
        const char* offered;
        const char* chosen; // null cancels
        int cecolor;
        const char* shown;
    };
    // The rows form a chain and cannot be reordered: each starts from the colour the last one
    // left. Choosing 30 makes the next dialog offer "30", cancelling keeps it, and the third row
    // is therefore offered "30" again before it writes ByBlock as 0.
    const Case cases[] = {{"5", "30", 30, "Color 30"},
                          {"30", nullptr, 30, "Color 30"},
                          {"30", "ByBlock", 0, "ByBlock"},
                          {"ByBlock", "2", 2, "Yellow"}};
    QString offered;
    for (const Case& c : cases) {
        // Answers the dialog in the user's place: it notes the colour offered, enters the row's
        // choice and returns the result code. It refers to this round's row, so it is set anew
        // each time.
        CZrDialog::SetAnswerer([&](CZrDialog& dialog) {
            auto& picker = dynamic_cast<CZrQtColorPicker&>(dialog);
            offered = picker.getColor();
            if (!c.chosen)
                return int(QDialog::Rejected);
            EXPECT_TRUE(picker.setColorText(QString::fromLatin1(c.chosen)));
            return int(QDialog::Accepted);
        });
        ASSERT_EQ(colours.itemText(select()), "Select Color...");
        emit colours.activated(select());
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(database->getCECOLOR().colorIndex(), c.cecolor) << (c.chosen ? c.chosen : "cancelled");
        EXPECT_EQ(colours.currentText(), c.shown) << (c.chosen ? c.chosen : "cancelled");
    }
    // The answerer is set on the class and holds references to locals of this test, so it has to
    // be cleared before they go out of scope.
    CZrDialog::SetAnswerer({});
}

// A command whose body is whatever function it is given, which lets a test look at the boxes from
// inside a running command.
class RecordingCommand : public OdEdCommand
{
public:
    explicit RecordingCommand(std::function<void()> body) : m_body(std::move(body)) {}
    OdString groupName() const override { return OdString(u"TESTS"); }
    OdString globalName() const override { return OdString(u"CONTROLPROBE"); }
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    std::function<void()> m_body;
};

TEST_F(DrawingControlsTest, ABoxToldSoIsDisabledWhileACommandRunsAndOnlyThen)
{
    CZrQtTextStyleCombobox box(nullptr, database.get(), false);
    CZrQtDimStyleCombobox free(nullptr, database.get(), false);
    box.SetDisabledOnCommand(true);
    EXPECT_TRUE(box.isEnabled());
    // Both flags start as the opposite of what is expected. If the command's body did not run, the
    // checks below would fail instead of passing by accident.
    bool enabledDuring = true;
    bool freeEnabledDuring = false;
    OdSmartPtr<RecordingCommand> command = OdRxObjectImpl<RecordingCommand>::createObject(std::function<void()>([&] {
        enabledDuring = box.isEnabled();
        freeEnabledDuring = free.isEnabled();
    }));
    // The command is passed straight to the stack without being registered by name. It has
    // finished when the call returns, so the flags can be read at once.
    odedRegCmds()->executeCommand(command.get(), nullptr);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(freeEnabledDuring);
    EXPECT_TRUE(box.isEnabled());
}

} // namespace

namespace {

TEST_F(ToolbarControlsTest, WithoutADrawingMenuActionsOfUndoAndReferenceEditingAreDisabled)
{
    for (const char* id : {"ID_U", "id_redo", "ID_EDITCOMPONENT", "ID_SAVECOMPONENT", "ID_EDITBASEPOINT"}) {
        std::unique_ptr<QAction> action(Definition(id)->CreateMenuAction());
        EXPECT_FALSE(action->isEnabled()) << id;
    }
    // The counterpart to the loop: an ordinary command stays enabled with no drawing, so the
    // disabling comes from the id and not from the missing drawing alone.
    std::unique_ptr<QAction> line(Definition("ID_LINE")->CreateMenuAction());
    EXPECT_TRUE(line->isEnabled());
}

} // namespace
