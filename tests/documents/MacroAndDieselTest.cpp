// The macro language and DIESEL as the command runner uses them: the runner's
// macro mode builds the macro parser, "$M=" sections go through DIESEL, and
// the control tokens reach the drawing's variables through the platform's
// dictionary.
#include "PlatformDrawingsFixture.h"

#include "documents/CZrDIESELParser.h"
#include "documents/CZrMacroParser.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"

#include <QDate>
#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace {

QString Diesel(const char16_t* text)
{
    CZrDIESELParser parser(nullptr, true);
    return parser.Evaluate(CZrString(text)).toQString();
}

} // namespace

TEST(DIESEL, EvaluatesTheFunctionTableAndWritesItsMarkers)
{
    struct Case
    {
        const char16_t* input;
        const char* output;
    };
    const Case cases[] = {
        {u"$(+,1,2.5)", "3.5"},
        {u"$(*,2,3)", "6"},
        {u"$(/,1,4)", "0.25"},
        {u"$(-,0)", "0"},
        {u"$(eq,a,A)", "0"},
        {u"$(=,1,1.00000000001)", "1"},
        {u"$(!=,1,1.00000000001)", "0"},
        {u"$(if,0,yes)", ""},
        {u"$(if,1,yes,no)", "yes"},
        {u"$(substr,hello,2,3)", "ell"},
        {u"$(substr,hello,9)", ""},
        {u"$(index,1,\"a,b,c\")", "b"},
        {u"$(nth,2,x,y,z)", "z"},
        {u"$(and,7,3)", "3"},
        {u"$(or,4,1)", "5"},
        {u"$(xor,0x0f,1)", "14"},
        {u"$(fix,-2.7)", "-2"},
        // A number no integer holds has no whole part to give.
        {u"$(fix,-2.5e300)", " $(FIX,?\?) "},
        {u"$(fix,1e19)", " $(FIX,?\?) "},
        {u"$(strlen,abcd)", "4"},
        {u"$(upper,abc)", "ABC"},
        {u"$(eval,\"$(+,1,1)\")", "2"},
        {u"A$(+,1,1)B \"$(not)\" \"say \"\"hi\"\"\"", "A2B $(not) say \"hi\""},
        // The markers: refused arguments, unknown names, malformed calls, overflow.
        {u"$(index,1,a,b)", " $(INDEX,?\?) "},
        {u"$(foo)", " $(FOO)?? "},
        {u"$(+,1", "$?"},
        {u"$(+,1,2,3,4,5,6,7,8,9,10)", "$?"},
        {u"$(strfill,ab,200)", " $(++)"},
        {u"$(strfill,ab,3)", "ababab"},
        // An empty string repeated any number of times is empty, and quickly.
        {u"[$(strfill,,1444444444444444444)]", "[]"},
        {u"$(+,x)", " $(+,?\?) "},
        // Division by zero is refused instead of writing an infinite number.
        {u"$(/,1,0)", " $(/,?\?) "},
        // The first error ends the evaluation: nothing after the marker.
        {u"x$(foo)y$(+,1,1)", "x $(FOO)?? "},
        // Without a drawing GETVAR answers nothing, whatever it is given.
        {u"[$(getvar,LTSCALE)]", "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Diesel(c.input), QString::fromUtf8(c.output)) << QString::fromStdU16String(c.input).toStdString();
}

TEST(DIESEL, WritesRealsInItsOwnNumberFormat)
{
    EXPECT_EQ(CZrDIESELParser::FormatReal(2.5), u"2.5");
    EXPECT_EQ(CZrDIESELParser::FormatReal(3.0), u"3");
    EXPECT_EQ(CZrDIESELParser::FormatReal(0.0), u"0");
    EXPECT_EQ(CZrDIESELParser::FormatReal(-0.125), u"-0.125");
}

TEST(DIESEL, EdtimeWritesTodayInEnglishAndKeepsTheTimeOfADate)
{
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("dddd MMMM d yyyy"));
    EXPECT_EQ(Diesel(u"$(edtime,0,DDDD MONTH D YYYY)"), today);

    // A Julian date with a fraction shows its time of day (here noon, in UTC).
    const char* savedZone = std::getenv("TZ");
    const std::string saved = savedZone ? savedZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Diesel(u"$(edtime,2451545.5,YYYY-MO-DD HH:MM:SS AM/PM)"), QStringLiteral("2000-01-01 12:00:00 PM"));
    EXPECT_EQ(Diesel(u"$(edtime,2451545.25,H:MM a/p DDD MON)"), QStringLiteral("6:00 a Sat Jan"));
    // A day number no calendar year can show is refused, not wrapped.
    EXPECT_EQ(Diesel(u"$(edtime,3e92,YYYY)"), QStringLiteral(" $(EDTIME,?\?) "));
    EXPECT_EQ(Diesel(u"$(edtime,-5,YYYY)"), QStringLiteral(" $(EDTIME,?\?) "));
    EXPECT_EQ(Diesel(u"$(nth,99999999999999999999,x,y)"), QStringLiteral(" $(NTH,?\?) "));
    if (savedZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

class MacroRoad : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        manager->GetEnvironment().createDatabase = [this](bool imperial) {
            return OdRxObjectPtr(services.createDatabase(true, imperial ? OdDb::kEnglish : OdDb::kMetric).get());
        };
        SetShellCommandHost(nullptr);
        AddCommand(u"PROBE", 0, [this](OdEdCommandContext* context) {
            probeAnswers.push_back(context->userIO()->getString(OdString(u"First:")).toQString());
            probeAnswers.push_back(context->userIO()->getString(OdString(u"Second:")).toQString());
        });
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
        ASSERT_NE(drawing, nullptr);
    }

    OdResBufPtr Macro(const char16_t* text)
    {
        return RunExpressionArgs(false, document, nullptr, OdResBuf::kDxfText, text, OdResBuf::kRtNone);
    }

    // Each token's result of one macro, as the runner's loop sees them.
    std::vector<int> TokenResults(const char16_t* text)
    {
        CZrMacroParser parser(document, OdResBuf::newRb(OdResBuf::kDxfText, OdString(text)));
        parser.SetIgnoreMacroSymbols(false);
        std::vector<int> codes;
        OdResBufPtr token;
        while (parser.GetToken(token)) {
            OdResBufPtr result;
            parser.ProcessToken(token, result);
            codes.push_back(Code(result));
        }
        return codes;
    }

    // A drawing's variable through the platform's dictionary, as the program reads it.
    int Get(const char16_t* name)
    {
        OdSysVarInfoPtr entry = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(name)).get());
        OdResBufPtr value = entry->getter(drawing);
        return value->restype() == 290 ? value->getBool() : value->getInt16();
    }
    void Set(const char16_t* name, int value)
    {
        OdSysVarInfoPtr entry = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(name)).get());
        OdResBufPtr current = entry->getter(drawing);
        OdResBufPtr rb = current->restype() == 290
                             ? OdResBuf::newRb(290, value != 0)
                             : OdResBuf::newRb(current->restype(), static_cast<std::int16_t>(value));
        entry->setter(drawing, rb.get());
    }

    CoreApplicationForTest application{"documents_tests"};
    CZrDocumentImpl* document = nullptr;
    OdDbDatabase* drawing = nullptr;
    std::vector<QString> probeAnswers;
};

TEST_F(MacroRoad, CancelTokensComeFirstAndTheCommandRunsAfterThem)
{
    EXPECT_EQ(TokenResults(u"^C^C_PROBE a b"),
              (std::vector<int>{OdRoadResult::kCancel, OdRoadResult::kCancel, OdRoadResult::kDone}));
    EXPECT_EQ(probeAnswers, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(MacroRoad, SemicolonAnswersEnterAndBackslashPauses)
{
    // ";" answers the first prompt with Enter; "\\" leaves the second prompt to
    // the user, and with nobody to answer here the wait ends as a cancel, so the
    // last ";" never answers it.
    EXPECT_EQ(Code(Macro(u"_PROBE;\\;")), OdRoadResult::kCancel);
    ASSERT_EQ(probeAnswers.size(), 1u);
    EXPECT_TRUE(probeAnswers[0].trimmed().isEmpty());

    probeAnswers.clear();
    EXPECT_EQ(Code(Macro(u"_PROBE;;")), OdRoadResult::kDone);
    ASSERT_EQ(probeAnswers.size(), 2u);
    EXPECT_TRUE(probeAnswers[1].trimmed().isEmpty());
}

TEST_F(MacroRoad, ACancelledCommandDropsTheRestOfTheMacro)
{
    AddCommand(u"QUIT1", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
    EXPECT_EQ(TokenResults(u"_QUIT1 _PROBE a b"), (std::vector<int>{OdRoadResult::kCancel}));
    EXPECT_TRUE(probeAnswers.empty());
}

TEST_F(MacroRoad, ControlTokensToggleTheDrawingsVariables)
{
    Set(u"SNAPISOPAIR", 2);
    Macro(u"^E");
    EXPECT_EQ(Get(u"SNAPISOPAIR"), 0);
    Macro(u"^E");
    EXPECT_EQ(Get(u"SNAPISOPAIR"), 1);
    // Through all three planes: left, top, right.
    Macro(u"^E");
    EXPECT_EQ(Get(u"SNAPISOPAIR"), 2);

    const int grid = Get(u"GRIDMODE");
    Macro(u"^G");
    EXPECT_EQ(Get(u"GRIDMODE"), grid == 0 ? 1 : 0);
    const int snap = Get(u"SNAPMODE");
    Macro(u"^B");
    EXPECT_EQ(Get(u"SNAPMODE"), snap == 0 ? 1 : 0);
}

TEST_F(MacroRoad, NextViewportWalksTheActiveModelViewports)
{
    OdDbObjectPtr tableObject = drawing->getViewportTableId().openObject(OdDb::kForWrite);
    auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
    ASSERT_NE(table, nullptr);
    int active = 0;
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step())
        if (auto* record = dynamic_cast<OdDbSymbolTableRecord*>(it->object().get()))
            active += record->getName().toQString().compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0;
    for (; active < 3; ++active) {
        OdSmartPtr<OdDbViewportTableRecord> record = OdDbViewportTableRecord::createObject();
        record->setName(OdString(u"*Active"));
        table->add(record.get());
    }
    drawing->setCVPORT(4);
    Macro(u"^V");
    EXPECT_EQ(drawing->getCVPORT(), 2);
    Macro(u"^V");
    EXPECT_EQ(drawing->getCVPORT(), 3);
    drawing->setCVPORT(1); // the paper-space viewport stays
    Macro(u"^V");
    EXPECT_EQ(drawing->getCVPORT(), 1);
}

TEST_F(MacroRoad, ADieselSectionBecomesTheMacroItProduces)
{
    Set(u"GRIDMODE", 1);
    Macro(u"$M=$(if,$(getvar,gridmode),^G)");
    EXPECT_EQ(Get(u"GRIDMODE"), 0);
    Macro(u"$M=$(if,$(getvar,gridmode),^G)");
    EXPECT_EQ(Get(u"GRIDMODE"), 0); // an empty macro
}

TEST_F(MacroRoad, DieselReadsTheDocumentsDrawing)
{
    drawing->setLTSCALE(2.5);
    CZrDIESELParser parser(document, true);
    EXPECT_EQ(parser.Evaluate(CZrString(u"$(*,2,$(getvar,\" ltscale' \"))")).toQString(), QStringLiteral("5"));
    EXPECT_EQ(parser.Evaluate(CZrString(u"$(getvar,NOSUCHNAME)")).toQString(), QStringLiteral(" $(GETVAR,?\?) "));
}
