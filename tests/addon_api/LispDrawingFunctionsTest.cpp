// The LISP engine's entity, selection-set, table, units and geometry functions
// over a real drawing: the engine module answers a kernel whose add-on
// interface object is the document's own, so every function goes through
// the interface's operations as the program's do.
#include "../documents/CommandRoadFixture.h"

#include "addon_api/CHRTWrapper.h"
#include "database/CZrBagFilerImpl.h"
#include "database/CZrDatabaseImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "tests/platform/lisp/LispTestKernel.h"
#include "tests/support/CoreApplicationForTest.h"

#include <QLibrary>

namespace {

class LispDrawingFunctions : public CommandRoadFixture
{
public:
    void SetUp() override
    {
        odInitialize(nullptr);
        // The program's drawings (with their units formatter) and the bag
        // filer the entity maker reads data lists through, as the start-up
        // registers them.
        CZrDatabaseImpl::rxInit();
        CZrBagFilerImpl::rxInit();
        CommandRoadFixture::SetUp();
        manager->GetEnvironment().createDatabase = [this](bool) {
            return OdRxObjectPtr(services.createDatabase(true, OdDb::kMetric).get());
        };
        manager->GetEnvironment().makeAddOnInterface = [this](CZrDocumentImpl& document) -> CZrAPI* {
            return new CHRTWrapper(document, addOnEnvironment);
        };
        SetShellCommandHost(nullptr);
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        kernel.api = document->GetAPI();
        ASSERT_NE(kernel.api, nullptr);
        module.setFileName(QStringLiteral(ORVEL_VIVORO_PATH));
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();
        destroy = reinterpret_cast<DeleteViVOROFunction>(module.resolve("DeleteViVORO"));
        engine = reinterpret_cast<CreateViVOROFunction>(module.resolve("CreateViVORO"))();
        engine->attach(&kernel);
    }
    void TearDown() override
    {
        if (engine) {
            engine->documentClosing();
            destroy(engine);
        }
        CommandRoadFixture::TearDown();
        CZrBagFilerImpl::rxUninit();
        CZrDatabaseImpl::rxUninit();
        odUninitialize();
    }

    // What the command line shows for the text: its output, then its value.
    std::string Printed(const std::u16string& text)
    {
        kernel.printed.clear();
        ViVOROValue value;
        engine->evaluate(text, value, false);
        std::u16string shown = kernel.printed;
        if (!shown.empty() && shown.front() == u'\n')
            shown.erase(0, 1);
        return QString::fromStdU16String(shown).toStdString();
    }

    CoreApplicationForTest application{"lisp_drawing_tests"};
    OdStaticRxObject<OdDbHostAppServices> services;
    AddOnInterfaceEnvironment addOnEnvironment;
    CZrDocumentImpl* document = nullptr;
    LispTestKernel kernel;
    QLibrary module;
    DeleteViVOROFunction destroy = nullptr;
    ViVOROEngine* engine = nullptr;
};

struct DrawingRow
{
    const char16_t* text;
    const char* shown;
};

// Each row runs after the ones before it, on one drawing.
const DrawingRow kDrawingRows[] = {
    // entity maker and data lists
    {u"(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\")"
     u" (2 . \"WALLS\") (70 . 0) (62 . 3) (6 . \"Continuous\")))",
     "((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") (2 . \"WALLS\") (70 . 0) "
     "(62 . 3) (6 . \"Continuous\"))"},
    {u"(setq l1 (entmakex '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))) (type l1)", "ENAME"},
    {u"(entmake '((0 . \"LINE\") (8 . \"WALLS\") (10 0.0 5.0 0.0) (11 4.0 8.0 0.0))) (setq l2 (entlast)) "
     u"(cdr (assoc 8 (entget l2)))",
     "\"WALLS\""},
    {u"(entmake '((0 . \"CIRCLE\") (8 . \"WALLS\") (10 5.0 5.0 0.0) (40 . 2.5))) (setq c1 (entlast)) "
     u"(list (cdr (assoc 0 (entget c1))) (cdr (assoc 10 (entget c1))) (cdr (assoc 40 (entget c1))))",
     "(\"CIRCLE\" (5.0 5.0 0.0) 2.5)"},
    {u"(entmake '((0 . \"TEXT\") (8 . \"A-NOTE\") (10 1.0 2.0 0.0) (40 . 0.5) (1 . \"Room 101\"))) "
     u"(cdr (assoc 1 (entget (entlast))))",
     "\"Room 101\""},
    {u"(entmake '((0 . \"NO-SUCH-KIND\")))", "nil"},
    {u"(eq (cdr (assoc -1 (entget l1))) l1)", "T"},
    {u"(setq ed (entget l1) ed (subst '(8 . \"WALLS\") (assoc 8 ed) ed)) (entmod ed) "
     u"(cdr (assoc 8 (entget l1)))",
     "\"WALLS\""},
    {u"(entmod (subst (cons 11 '(20.0 0.0 0.0)) (assoc 11 (entget l1)) (entget l1))) (cdr (assoc 11 (entget l1)))",
     "(20.0 0.0 0.0)"},
    {u"(entmod (subst '(40 . 4.0) (assoc 40 (entget c1)) (entget c1))) (cdr (assoc 40 (entget c1)))", "4.0"},
    {u"(entmod '((8 . \"0\")))", "; error: bad argument type: lentityp \"0\""},
    {u"(entmod (list (cons -1 l1) '(10 . \"text\")))", "; error: bad DXF group: (10 . \"text\")"},
    {u"(entget 5)", "; error: bad argument type: lentityp 5"},
    // a data list names only what an entity has of its own: routines ask
    // (assoc 62 ...) whether it has a colour. The extrusion stays.
    {u"(mapcar '(lambda (c) (assoc c (entget l2))) '(62 6 370 48 60 39 440 420))", "(nil nil nil nil nil nil nil nil)"},
    {u"(cdr (assoc 210 (entget l2)))", "(0.0 0.0 1.0)"},
    {u"(entmod (append (entget l2) '((62 . 1)))) (cdr (assoc 62 (entget l2)))", "1"},
    {u"(entmod (subst '(62 . 256) '(62 . 1) (entget l2))) (assoc 62 (entget l2))", "nil"},
    // a list without an entity's own values leaves them as they were
    {u"(entmake '((0 . \"LINE\") (62 . 3) (6 . \"Continuous\") (370 . 50) (48 . 2.0) (39 . 1.5) (10 0.0 9.0 0.0)"
     u" (11 1.0 9.0 0.0))) (setq l3 (entlast) own '(62 6 370 48 39))"
     u" (entmod (apply 'append (mapcar '(lambda (g) (if (not (member (car g) own)) (list g))) (entget l3))))"
     u" (setq kept (mapcar '(lambda (c) (cdr (assoc c (entget l3)))) own)) (entdel l3) kept",
     "(3 \"Continuous\" 50 2.0 1.5)"},
    // extended data
    {u"(regapp \"ORVEL_APP\")", "\"ORVEL_APP\""},
    {u"(entmod (append (entget l2) '((-3 (\"ORVEL_APP\" (1000 . \"kept\") (1040 . 2.5) (1070 . 7))))))"
     u"(assoc -3 (entget l2 '(\"ORVEL_APP\")))",
     "(-3 (\"ORVEL_APP\" (1000 . \"kept\") (1040 . 2.5) (1070 . 7)))"},
    {u"(assoc -3 (entget l2))", "nil"},
    {u"(assoc -3 (entget l2 '(\"ORVEL_*\")))", "(-3 (\"ORVEL_APP\" (1000 . \"kept\") (1040 . 2.5) (1070 . 7)))"},
    // walking, handles, deleting
    {u"(type (entnext))", "ENAME"},
    {u"(eq (entnext l1) l2)", "T"},
    {u"(eq (handent (cdr (assoc 5 (entget c1)))) c1)", "T"},
    {u"(handent \"FFFFFF\")", "nil"},
    {u"(entupd c1) (type (entupd c1))", "ENAME"},
    // selection sets: modes and filters
    // "X" is the whole drawing: Layout1's own viewport too
    {u"(sslength (ssget \"X\"))", "5"},
    {u"(sslength (ssget \"X\" '((0 . \"LINE\"))))", "2"},
    {u"(sslength (ssget \"X\" '((0 . \"LINE,CIRCLE\") (8 . \"W*\"))))", "3"},
    {u"(sslength (ssget \"X\" '((8 . \"~W*\"))))", "2"},
    {u"(sslength (ssget \"X\" '((-4 . \"<OR\") (0 . \"TEXT\") (-4 . \"<AND\") (0 . \"CIRCLE\") (40 . 4.0) "
     u"(-4 . \"AND>\") (-4 . \"OR>\"))))",
     "2"},
    {u"(sslength (ssget \"X\" '((0 . \"CIRCLE\") (-4 . \">\") (40 . 3.0))))", "1"},
    {u"(ssget \"X\" '((0 . \"CIRCLE\") (-4 . \"<\") (40 . 3.0)))", "nil"},
    {u"(sslength (ssget \"X\" '((-4 . \"<NOT\") (0 . \"LINE\") (-4 . \"NOT>\"))))", "3"},
    // values at their defaults, which data lists leave out, pass a filter that names them
    {u"(sslength (ssget \"X\" '((0 . \"LINE\") (62 . 256) (6 . \"BYLAYER\") (370 . -1) (48 . 1.0) (60 . 0)"
     u" (39 . 0.0))))",
     "2"},
    {u"(ssget \"X\" '((0 . \"LINE\") (-4 . \">\") (48 . 1.0)))", "nil"},
    // layouts by name, with wild cards as for other names
    {u"(sslength (ssget \"X\" '((410 . \"Model\"))))", "4"},
    {u"(sslength (ssget \"_X\" '((410 . \"mod*\") (0 . \"LINE\"))))", "2"},
    {u"(cdr (assoc 0 (entget (ssname (ssget \"X\" '((410 . \"Layout1\"))) 0))))", "\"VIEWPORT\""},
    {u"(sslength (ssget \"X\" '((410 . \"~Model\"))))", "1"},
    {u"(ssget \"X\" '((410 . \"Layout2\") (0 . \"LINE\")))", "nil"},
    // a mode ssget does not know is refused, never taken as a request to pick
    {u"(ssget \"Q\")", "; error: bad argument value: ssget mode \"Q\""},
    {u"(ssget \"XX\" '((0 . \"LINE\")))", "; error: bad argument value: ssget mode \"XX\""},
    {u"(ssget \"_:S:Q\")", "; error: bad argument value: ssget mode \"_:S:Q\""},
    {u"(sslength (ssget \"W\" '(-1 -1) '(11 11)))", "3"},
    {u"(sslength (ssget \"C\" '(-1 -1) '(3 3)))", "3"},
    // fence and polygon modes take a list of points, then the filter
    {u"(sslength (ssget \"F\" '((15 -1) (15 1))))", "1"},
    {u"(sslength (ssget \"_WP\" '((-1 -1) (21 -1) (21 1) (-1 1))))", "1"},
    {u"(sslength (ssget \"CP\" '((3 -1) (6 -1) (6 6) (3 6)) '((0 . \"CIRCLE\"))))", "1"},
    // the space and layout an entity lies in, as routines select by them
    {u"(list (cdr (assoc 67 (entget l1))) (cdr (assoc 410 (entget l1))) (sslength (ssget \"X\" '((67 . 0) (0 . "
     u"\"LINE\")))))",
     "(0 \"Model\" 2)"},
    {u"(sslength (ssget \"L\"))", "1"},
    {u"(cdr (assoc 0 (entget (ssname (ssget \"L\") 0))))", "\"TEXT\""},
    {u"(setq ss (ssget \"X\" '((0 . \"LINE\")))) (list (eq (ssname ss 0) l1) (ssname ss 9))", "(T nil)"},
    {u"(ssmemb c1 ss)", "nil"},
    {u"(ssadd c1 ss) (list (sslength ss) (eq (ssmemb c1 ss) c1))", "(3 T)"},
    {u"(ssdel l1 ss) (sslength ss)", "2"},
    {u"(setq s2 (ssadd)) (ssadd l1 s2) (sslength s2)", "1"},
    {u"(sslength 1)", "; error: bad argument type: lselsetp 1"},
    // tables
    {u"(cdr (assoc 2 (tblsearch \"LAYER\" \"walls\")))", "\"WALLS\""},
    {u"(cdr (assoc 62 (tblsearch \"LAYER\" \"WALLS\")))", "3"},
    {u"(tblsearch \"LAYER\" \"NOPE\")", "nil"},
    {u"(cdr (assoc 2 (tblnext \"LAYER\" t)))", "\"0\""},
    {u"(setq names nil) (while (setq r (tblnext \"LAYER\")) (setq names (cons (cdr (assoc 2 r)) names))) "
     u"(length names)",
     "2"},
    {u"(type (tblobjname \"LAYER\" \"WALLS\"))", "ENAME"},
    {u"(cdr (assoc 0 (entget (tblobjname \"LAYER\" \"WALLS\"))))", "\"LAYER\""},
    // units (rtos, angtos, distof, angtof) and trans answer by the program's
    // drawing, which this fixture lacks: the real program's routine test runs them.
    {u"(rtos 1 6)", "; error: bad argument value: 6"},
    // wild cards
    {u"(wcmatch \"A-101\" \"A-*\")", "T"},
    {u"(wcmatch \"A-101\" \"B*,A-1##\")", "T"},
    {u"(wcmatch \"A-101\" \"~A*\")", "nil"},
    {u"(wcmatch \"Name\" \"[MN]ame\")", "T"},
    {u"(wcmatch \"abc\" \"?b?\")", "T"},
    {u"(wcmatch \"a.b\" \"a`.b\")", "T"},
    // geometry the drawing knows
    {u"(inters '(0 0) '(10 10) '(0 10) '(10 0))", "(5.0 5.0)"},
    {u"(inters '(0 0) '(1 1) '(0 10) '(10 0))", "nil"},
    {u"(inters '(0 0) '(1 1) '(0 10) '(10 0) nil)", "(5.0 5.0)"},
    // deleting brings back
    {u"(entdel c1) (ssget \"X\" '((0 . \"CIRCLE\")))", "nil"},
    {u"(entdel c1) (sslength (ssget \"X\" '((0 . \"CIRCLE\"))))", "1"},
    // a lightweight polyline's vertices are 2D points in the plane of its elevation
    {u"(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (70 . 0) (38 . 2.0)"
     u" (10 1.0 2.0) (10 3.0 4.0))) (setq pl (entlast))"
     u" (entmod (mapcar '(lambda (g) (if (= (car g) 10) (list 10 (+ (cadr g) 10) (caddr g)) g)) (entget pl)))"
     u" (apply 'append (mapcar '(lambda (g) (if (member (car g) '(10 38)) (list g))) (entget pl)))",
     "((38 . 2.0) (10 11.0 2.0) (10 13.0 4.0))"},
    // kinds the drawing keeps as read, made as the file reader makes them
    {u"(entmake '((0 . \"SOLID\") (8 . \"WALLS\") (10 0.0 0.0 0.0) (11 4.0 0.0 0.0) (12 0.0 3.0 0.0)"
     u" (13 4.0 3.0 0.0))) (setq so (entlast))"
     u" (mapcar '(lambda (c) (cdr (assoc c (entget so)))) '(0 67 410 8 10 11 12 13))",
     "(\"SOLID\" 0 \"Model\" \"WALLS\" (0.0 0.0 0.0) (4.0 0.0 0.0) (0.0 3.0 0.0) (4.0 3.0 0.0))"},
    {u"(entmake '((0 . \"HATCH\") (100 . \"AcDbEntity\") (100 . \"AcDbHatch\") (10 0.0 0.0 0.0)"
     u" (210 0.0 0.0 1.0) (2 . \"SOLID\") (70 . 1) (71 . 0) (91 . 1) (92 . 3) (72 . 0) (73 . 1) (93 . 3)"
     u" (10 0.0 0.0 0.0) (10 6.0 0.0 0.0) (10 0.0 6.0 0.0) (97 . 0) (75 . 0) (76 . 1) (98 . 0)))"
     u" (setq ha (entget (entlast)))"
     u" (list (cdr (assoc 0 ha)) (cdr (assoc 8 ha)) (cdr (assoc 2 ha)) (cdr (assoc 93 ha)) (cdr (assoc 410 ha)))",
     "(\"HATCH\" \"0\" \"SOLID\" 3 \"Model\")"},
    // four vertices announced, three given: refused as the reader refuses it
    {u"(list (entmake '((0 . \"HATCH\") (100 . \"AcDbEntity\") (100 . \"AcDbHatch\") (10 0.0 0.0 0.0)"
     u" (210 0.0 0.0 1.0) (2 . \"SOLID\") (70 . 1) (71 . 0) (91 . 1) (92 . 3) (72 . 0) (73 . 1) (93 . 4)"
     u" (10 0.0 0.0 0.0) (10 6.0 0.0 0.0) (10 0.0 6.0 0.0) (97 . 0) (75 . 0) (76 . 1) (98 . 0)))"
     u" (cdr (assoc 0 (entget (entlast)))))",
     "(nil \"HATCH\")"},
};

TEST_F(LispDrawingFunctions, EntitySelectionTableAndUnitsFunctionsPrintWhatTheDialectGives)
{
    for (const DrawingRow& row : kDrawingRows)
        EXPECT_EQ(Printed(row.text), row.shown) << QString::fromStdU16String(row.text).toStdString();
}

// Every selection set a routine drops goes back to the interface: a loop
// that asks for thousands never runs out of them.
TEST_F(LispDrawingFunctions, SelectionSetsARoutineDropsAreGivenBack)
{
    Printed(u"(entmake '((0 . \"LINE\") (10 0 0 0) (11 1 1 0)))");
    EXPECT_EQ(Printed(u"(setq i 0 n 0) (repeat 5000 (if (ssget \"X\") (setq n (1+ n)))) n"), "5000");
}

// entmod and entmake on entity kinds with their own data lists: what is made
// reads back with the same groups.
TEST_F(LispDrawingFunctions, EveryKindTheMakerKnowsIsMadeAndChanged)
{
    const char16_t* const made[] = {
        u"'((0 . \"POINT\") (10 1.0 2.0 0.0))",
        u"'((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 5.0) (50 . 0.0) (51 . 1.5708))",
        u"'((0 . \"ELLIPSE\") (100 . \"AcDbEntity\") (100 . \"AcDbEllipse\") (10 0.0 0.0 0.0) (11 4.0 0.0 0.0) "
        u"(40 . 0.5) (41 . 0.0) (42 . 6.28319))",
        u"'((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 3) (70 . 1) (10 0.0 0.0) "
        u"(10 5.0 0.0) (10 5.0 5.0))",
        u"'((0 . \"MTEXT\") (100 . \"AcDbEntity\") (100 . \"AcDbMText\") (10 0.0 0.0 0.0) (40 . 1.0) "
        u"(1 . \"note\"))",
        u"'((0 . \"RAY\") (100 . \"AcDbEntity\") (100 . \"AcDbRay\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0))",
        u"'((0 . \"XLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbXline\") (10 0.0 0.0 0.0) (11 0.0 1.0 0.0))",
    };
    for (const char16_t* list : made) {
        const std::u16string text = u"(if (entmake " + std::u16string(list) +
                                    u") (progn (setq e (entlast) d (entget e))"
                                    u" (entmod (subst '(8 . \"MOVED\") (assoc 8 d) d))"
                                    u" (list (cdr (assoc 0 (entget e))) (cdr (assoc 8 (entget e))))))";
        const std::string shown = Printed(text);
        EXPECT_NE(shown.find("\"MOVED\")"), std::string::npos)
            << QString::fromStdU16String(list).toStdString() << " " << shown;
    }
}

} // namespace
