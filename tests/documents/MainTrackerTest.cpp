// The document's main tracker, fed the view's events through the document's
// input-point manager as the view hands them over: the wheel's zoom about the
// cursor, Esc at the prompt, the right button as Enter or its customised
// action, a middle double-click fitting the drawing, and the coordinates.
#include "PlatformDrawingsFixture.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrInputContextReactor.h"
#include "platform/kernel/CZrStatusBar.h"
#include "platform/render/CZrMouseWheelAccumulator.h"
#include "tests/support/CoreApplicationForTest.h"

#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <map>

namespace {

// Feeds Qt wheel, key and mouse events to a document's input engine and checks what the main
// tracker does with them. An event goes through the engine's tracker update, and its effect is
// read back from the view, the selection set, the command window, or from recorders hooked into
// the manager's environment. Settings live in one shared map that the registered system variables
// read at each query, so a test can change behaviour between two events. That map and the wheel
// accumulator outlive a single test, so set-up resets both before the events start.
std::map<std::u16string, int>& TrackerVariables()
{
    static std::map<std::u16string, int> values;
    return values;
}

// Builds a name and getter pair from a bare variable name: ZOOMWHEEL gives u"ZOOMWHEEL" both as
// the entry's name and as the map key. The lambda captures nothing and looks the value up when
// called, so a later write to the map is seen at the next query. Values are narrowed to 16 bits,
// and a name not in the map reads as 0.
#define TRACKER_VARIABLE(NAME)                                                                                         \
    {                                                                                                                  \
        u## #NAME, [](const OdDbDatabase*) {                                                                           \
            return OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(TrackerVariables()[u## #NAME]));                   \
        }                                                                                                              \
    }

class RecordingStatusBar : public CZrStatusBar
{
public:
    void BeginProgress(const CZrString&) override {}
    void EndProgress() override {}
    void SetProgress(double) override {}
    CZrString LabelText(bool) override { return CZrString(); }
    void UpdateRefEditLabel(const CZrString&, bool) override {}
    void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base) override
    {
        shown.push_back(point);
        // Counts as relative only when the flag is set and a base point came with it; the flag
        // with a null base is stored as false. Each call adds one entry to both lists, so an index
        // means the same update in either.
        relatives.push_back(relative && base);
    }
    std::vector<OdGePoint3d> shown;
    std::vector<bool> relatives;
};

// Writes both callbacks into one string, so a test can check their order as well as their number.
class QuiescentReactor : public CZrInputContextReactor
{
public:
    void BeginQuiescentState() override { heard += "B"; }
    void EndQuiescentState() override { heard += "E"; }
    std::string heard;
};

// Does its own set-up on the command road fixture instead of using the platform drawings fixture,
// because the variables here must come from the test's map.
class MainTracker : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        odInitialize(nullptr);
        CommandRoadFixture::SetUp();
        TrackerVariables() = {
            {u"ZOOMFACTOR", 60}, {u"ZOOMWHEEL", 0}, {u"SHORTCUTMENU", 11}, {u"COORDS", 1}, {u"MBUTTONPAN", 1}};
        const std::pair<const char16_t*, OdSysVarInfo::Getter> entries[] = {
            TRACKER_VARIABLE(ZOOMFACTOR), TRACKER_VARIABLE(ZOOMWHEEL), TRACKER_VARIABLE(SHORTCUTMENU),
            TRACKER_VARIABLE(COORDS), TRACKER_VARIABLE(MBUTTONPAN)};
        // Fetched only after the base set-up, so that the entries land in the dictionary in force
        // while the test runs.
        OdRxDictionaryPtr variables = odrxSysVarDictionary();
        for (const auto& [name, getter] : entries) {
            OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
            entry->getter = getter;
            variables->putAt(OdString(name), entry.get());
        }
        // The units flag is ignored: the drawing is metric whichever value is asked for.
        manager->GetEnvironment().createDatabase = [this](bool) {
            return OdRxObjectPtr(services.createDatabase(true, OdDb::kMetric).get());
        };
        manager->GetEnvironment().statusBar = [this]() -> CZrStatusBar* { return &bar; };
        manager->GetEnvironment().runMouseButton = [this](int button, int modifiers) {
            buttons.emplace_back(button, modifiers);
        };
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        lineId = AddLineToDrawingOf(document);
        // The accumulator is a singleton, so part of a notch left by an earlier test would
        // otherwise count towards this one's first zoom.
        CZrMouseWheelAccumulator::instance()->setAccumulatedDelta(0, 0);
    }
    // Reverses SetUp: the road fixture is taken down while the drawing platform is still
    // initialised.
    void TearDown() override
    {
        CommandRoadFixture::TearDown();
        odUninitialize();
    }

    CZrUserIOImpl& Engine() { return document->GetInputEngine(); }
    CZrView& View() { return *Engine().GetActiveView(); }
    void Send(QEvent& event) { Engine().UpdateTrackers(&event); }
    void Wheel(const QPointF& at, int delta)
    {
        // Only the vertical angle delta is filled in; Qt counts 120 for one notch of an ordinary
        // wheel.
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        Send(wheel);
    }
    // Callers follow Qt's convention for `held`: the button is included at its press and already
    // gone at its release.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
               const QPointF& at = QPointF(400, 300))
    {
        QMouseEvent mouse(type, at, at, button, held, modifiers);
        Send(mouse);
    }

    CoreApplicationForTest application{"documents_tests"};
    OdStaticRxObject<OdDbHostAppServices> services;
    CZrDocumentImpl* document = nullptr;
    OdDbObjectId lineId;
    RecordingStatusBar bar;
    std::vector<std::pair<int, int>> buttons;
};

TEST_F(MainTracker, TheWheelZoomsByWholeNotchesAboutTheCursor)
{
    struct Case
    {
        std::vector<int> deltas;
        int zoomFactor;
        int zoomWheel;
        double enlarged; // how much larger the drawing shows
    };
    // The expected ratios fit a step of 1 - ZOOMFACTOR / 300: 60 gives 0.8, 3 gives 0.99 and 100
    // gives 2/3. Zooming in divides the field width by the step, so 60 enlarges by 1.25, and a
    // delta of 360 is three notches, 1.25 cubed = 1.953125. Three deltas of 40 make one notch,
    // while two make 80 and zoom nothing. ZOOMWHEEL 1 swaps the directions.
    const Case cases[] = {
        {{40, 40, 40}, 60, 0, 1.25}, {{40, 40}, 60, 0, 1.0},    {{360}, 60, 0, 1.953125},    {{-120}, 60, 0, 0.8},
        {{120}, 60, 1, 0.8},         {{120}, 3, 0, 1.0 / 0.99}, {{-120}, 100, 0, 2.0 / 3.0},
    };
    const QPointF cursor(600, 150);
    for (const Case& c : cases) {
        // Without this the 80 left over by the second case would carry into the later ones.
        CZrMouseWheelAccumulator::instance()->setAccumulatedDelta(0, 0);
        TrackerVariables()[u"ZOOMFACTOR"] = c.zoomFactor;
        TrackerVariables()[u"ZOOMWHEEL"] = c.zoomWheel;
        // The view is not reset between cases, so each ratio is taken against the width just
        // before its own events.
        const double before = View().GetFieldWidth();
        const OdGePoint3d under = View().ScreenToWorld(cursor);
        for (int delta : c.deltas)
            Wheel(cursor, delta);
        EXPECT_NEAR(before / View().GetFieldWidth(), c.enlarged, 1e-9) << c.deltas.size() << " " << c.deltas[0];
        const OdGePoint3d still = View().ScreenToWorld(cursor);
        EXPECT_NEAR(still.x, under.x, 1e-9);
        EXPECT_NEAR(still.y, under.y, 1e-9);
    }
}

TEST_F(MainTracker, EscAtThePromptEchoesCancelAndClearsThePickFirstSet)
{
    QuiescentReactor quiescent;
    Engine().AddInputContextReactor(&quiescent);
    document->GetMainSelectionSet()->SetIdArray_obsolete(OdArray<OdDbObjectId>{lineId}, true, false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    Send(esc);
    EXPECT_TRUE(Window().contains(QStringLiteral("*Cancel*"))) << Window().toStdString();
    // One end followed by one begin: Esc leaves the quiescent state and enters it again, in that
    // order.
    EXPECT_EQ(quiescent.heard, "EB");
    EXPECT_EQ(document->GetMainSelectionSet()->GetLength(), 0);

    // The reactor is a local, so it must be taken off the engine before the test body ends.
    Engine().RemoveInputContextReactor(&quiescent);
}

TEST_F(MainTracker, TheRightButtonActsAsEnterOrRunsItsActionOnce)
{
    int runs = 0;
    AddCommand(u"COUNTRUNS", 0, [&](OdEdCommandContext*) { ++runs; });
    Type(u"COUNTRUNS ");
    ASSERT_EQ(runs, 1);

    // SHORTCUTMENU 16: the release repeats the last command as Enter would.
    TrackerVariables()[u"SHORTCUTMENU"] = 16;
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(runs, 2);

    // 32: left to others.
    TrackerVariables()[u"SHORTCUTMENU"] = 48;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    // Calling the tracker directly gives a result to check, which Send does not. This goes round
    // the engine's update, so the hit-test information is given the event and view here first.
    Engine().GetHitTestInfoImpl().Update(&release, &View());
    EXPECT_FALSE(document->GetMainTracker().DoAction(&release));
    EXPECT_EQ(runs, 2);

    // Shift+right runs the customised action at the press; its release nothing.
    TrackerVariables()[u"SHORTCUTMENU"] = 16;
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
    // Each pair is the button and then the modifiers: 2 is the right button, 1 is Shift and 0 is
    // no modifier. A single pair also shows that the plain clicks above ran no customised action.
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(runs, 2);
    // Without SHORTCUTMENU's bits the plain release runs the button's action.
    TrackerVariables()[u"SHORTCUTMENU"] = 0;
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // Only the last pair is compared, as the list still holds the Shift click's.
    EXPECT_EQ(buttons.back(), std::make_pair(2, 0));

    // A Shift+right click soon after a right click comes as a double click:
    // it is still a press of the right button with Shift held.
    buttons.clear();
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // Qt delivers the second press of a quick pair as a double click in place of a press. The
    // first click adds {2, 0} at its release, this one {2, 1} at once, and the Shift release after
    // it adds nothing.
    Mouse(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(buttons, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
}

TEST_F(MainTracker, AMiddleDoubleClickFitsTheDrawingAndAClickSelects)
{
    // Starts with a field one unit wide around (500, 500), far from the line between (0, 0) and
    // (10, 0), so only a real fit can bring the target to the line's middle, (5, 0).
    View().SetView(OdGePoint3d(500, 500, 1), OdGePoint3d(500, 500, 0), OdGeVector3d(0, 1, 0), 1.0, 1.0, false);
    Mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    const OdGePoint3d centre = View().GetTarget();
    EXPECT_NEAR(centre.x, 5.0, 1e-9);
    EXPECT_NEAR(centre.y, 0.0, 1e-9);
    // The field must hold the line's full length of 10, yet stay below twice that, so a margin is
    // allowed but not a loose fit.
    EXPECT_GE(View().GetFieldWidth(), 10.0 - 1e-9);
    EXPECT_LT(View().GetFieldWidth(), 20.0);

    // A left click on the line selects it into the pick-first set.
    const QPointF onLine = View().WorldToScreen(OdGePoint3d(5, 0, 0));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, onLine);
    EXPECT_EQ(document->GetMainSelectionSet()->GetLength(), 1);
}

TEST_F(MainTracker, CoordinatesFollowCOORDS)
{
    const auto move = [&](const QPointF& at, Qt::MouseButtons held) {
        Mouse(QEvent::MouseMove, Qt::NoButton, held, Qt::NoModifier, at);
    };
    move(QPointF(410, 300), Qt::NoButton);
    ASSERT_EQ(bar.shown.size(), 1u);
    EXPECT_TRUE(bar.shown[0].isEqualTo(View().ScreenToWorld(QPointF(410, 300))));
    EXPECT_FALSE(bar.relatives[0]);

    TrackerVariables()[u"COORDS"] = 0;
    move(QPointF(420, 300), Qt::NoButton);
    EXPECT_EQ(bar.shown.size(), 1u);
    // COORDS 0 ignores plain movement, but a move with the left button held still updates the
    // display.
    move(QPointF(430, 300), Qt::LeftButton);
    EXPECT_EQ(bar.shown.size(), 2u);

    TrackerVariables()[u"COORDS"] = 2;
    const OdGePoint3d base(1, 2, 0);
    Engine().SetBasePoint(&base);
    move(QPointF(440, 300), Qt::NoButton);
    ASSERT_EQ(bar.shown.size(), 3u);
    EXPECT_TRUE(bar.relatives[2]);
    Engine().SetBasePoint(nullptr);
    // With COORDS 2 and no base point the position is still shown, but as an absolute one.
    move(QPointF(450, 300), Qt::NoButton);
    EXPECT_FALSE(bar.relatives[3]);

    TrackerVariables()[u"COORDS"] = 3;
    move(QPointF(460, 300), Qt::NoButton);
    EXPECT_EQ(bar.shown.size(), 4u);
}

// The held button raises the continuous event again and again; while the
// drag it started runs (the drag's own loop), another one starts nothing.
TEST_F(MainTracker, ALongPressDragsTheSelectionOnceWhileItsDragRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    manager->GetEnvironment().temporaryFolder = [&] { return CZrString(folder.path()); };
    // One long press as the tracker sees it: a move with the left button down, then the continuous
    // event, whose type is a number obtained at run time and so needs the cast.
    const auto holdLeft = [&] {
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QEvent continuous{static_cast<QEvent::Type>(CZrHitTestInfoImpl::ContinuousEventType())};
        Send(continuous);
    };
    std::vector<QString> dragged;
    manager->GetEnvironment().startDrag = [&](CZrDocument*, QMimeData* data) {
        dragged.push_back(data->urls().value(0).toLocalFile());
        delete data;
        // Raises the long press again from inside the running drag. If that started another drag,
        // this callback would call itself without end.
        holdLeft();
        return int(Qt::CopyAction);
    };
    document->GetMainSelectionSet()->SetIdArray_obsolete(OdArray<OdDbObjectId>{lineId}, true, false);
    holdLeft();
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.dxf"}, QDir::Files).size(), 1);
    // Once it is over, the next long press drags again.
    holdLeft();
    EXPECT_EQ(dragged.size(), 2u);
}

} // namespace
