/*
 * Checks the text the engine builds for prompts and the way it reads and writes numbers, angles
 * and zoom factors. The prompt tests compare HTML strings, in full where the layout is fixed and
 * by fragments where a default value adds font markup. The formatter tests write a value, compare
 * the text and read it back, so the two directions are held to each other. The fixture supplies
 * the engine and its drawing; a test that changes a drawing variable does so just before the call
 * that depends on it.
 */
#include "InputHarness.h"

#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrUnitsFormatter.h"

#include <numbers>

namespace {

using Prompts = InputHarness;

TEST_F(Prompts, TheLayoutOfEachBuilder)
{
    EXPECT_EQ(engine->BuildPrompt(CZrString(u"Specify first point")),
              CZrString(u"\n<b>Specify first point&raquo;</b> "));
    EXPECT_EQ(engine->BuildPromptWithNote(CZrString(u"P"), CZrString(u"N")), CZrString(u"\n<b>P (N)&raquo;</b> "));
    // An empty default counts as no default: neither a default line nor the note N appears in the
    // result.
    const CZrString empty;
    EXPECT_EQ(engine->BuildStringPromptWithNote(CZrString(u"P"), &empty, CZrString(u"N")),
              CZrString(u"\n<b>P&raquo;</b> "));

    // The keywords stay in force until they are set again, so the point prompt and the integer
    // prompt below both offer Undo from this one call.
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Undo"), CZrString(u"Undo")}});
    const OdGePoint3d at(1, 2, 3);
    const QString point = engine->BuildPointPrompt(CZrString(u"P"), &at).toQString();
    EXPECT_TRUE(point.contains("Options:  [Undo] or<br>")) << point.toStdString(); // two blanks
    // The default comes first, ahead of the options and the prompt proper.
    EXPECT_TRUE(point.startsWith("\nDefault: <font color=\"")) << point.toStdString();
    EXPECT_TRUE(point.contains("<b>1.0000,2.0000,3.0000</b></font><br> ")) << point.toStdString();
    const int number = 5;
    const QString integer = engine->BuildIntegerPrompt(CZrString(u"N"), &number).toQString();
    EXPECT_TRUE(integer.contains("Options: [Undo] or<br><b>N&raquo;</b> ")) << integer.toStdString(); // one blank
    // With no prompt text and no default the builder falls back to its own wording.
    EXPECT_TRUE(engine->BuildOptionPrompt(nullptr, nullptr).toQString().endsWith("<b>Specify option&raquo;</b> "));
}

TEST_F(Prompts, AFullCircleIsWrittenInTheDrawingsAngularUnits)
{
    const double full = 6.283185307179586;
    struct Case
    {
        int aunits;
        const char* shown;
    };
    // The angle is one full turn, 2 pi. Degrees and grads must show it as 360 and 400g and not
    // wrap it to 0, while unit 4 writes a direction, so a full turn is the same as due east. Unit
    // 5 is out of range and must give an empty value.
    for (const Case& c : {Case{0, "360"}, Case{2, "400g"}, Case{4, "N 90d E"}, Case{5, ""}}) {
        // The setter refuses a unit out of range; a drawing read from a file may
        // still hold one.
        database->setHeaderItem(OdDbHeaderVar::kAUNITS, DxfItem::makeInt(70, c.aunits));
        const QString prompt = engine->BuildAnglePrompt(CZrString(u"A"), &full, false).toQString();
        // The tags on both sides pin the whole value, so extra digits or a stray suffix would not
        // match.
        EXPECT_TRUE(prompt.contains(QStringLiteral("><b>%1</b></font>").arg(c.shown))) << prompt.toStdString();
    }
    // Puts a valid unit back after the last case left 5 in the drawing; pi / 2 must then read 90.
    database->setAUNITS(0);
    const double right = std::numbers::pi / 2;
    EXPECT_TRUE(engine->BuildAnglePrompt(CZrString(u"A"), &right, false).toQString().contains("<b>90</b>"));
}

TEST_F(Prompts, ZoomScales)
{
    double factor = 0;
    // The suffix may be in either case, and the factor is the number as typed, here 2 and below
    // 0.5.
    EXPECT_EQ(engine->ParseZoomScale(&factor, CZrString(u"2x"), engine->GetActiveView()), OdRoadResult::kNormal);
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(engine->ParseZoomScale(&factor, CZrString(u"0.5XP"), engine->GetActiveView()), OdRoadResult::kNormal);
    EXPECT_EQ(factor, 0.5);
    // Refused are an empty text, a suffix before its number, an unknown suffix, and factors of
    // zero or below.
    for (const char16_t* bad : {u"", u"x2", u"2q", u"0xp", u"-1XP"})
        EXPECT_EQ(engine->ParseZoomScale(&factor, CZrString(bad), engine->GetActiveView()), OdRoadResult::kError)
            << QString::fromStdU16String(bad).toStdString();
    EXPECT_EQ(engine->ParseZoomScale(nullptr, CZrString(u"2"), engine->GetActiveView()), -5001);
    // A bare number scales relative to the limits; limits of no size give no scale.
    EXPECT_EQ(engine->ParseZoomScale(&factor, CZrString(u"1"), engine->GetActiveView()), OdRoadResult::kNormal);
    // Moving the upper limit onto the lower one makes the limits' size zero, so the same "1" that
    // was accepted above now fails.
    database->setLIMMAX(database->getLIMMIN());
    EXPECT_EQ(engine->ParseZoomScale(&factor, CZrString(u"1"), engine->GetActiveView()), -5001);
}

TEST_F(Prompts, TheUnitsFormatterReadsWhatItWritesInTheCLocale)
{
    CZrUnitsFormatter* units = database->GetUnitsFormatter();
    ASSERT_NE(units, nullptr);
    double value = 0;
    // One foot is 12 units, so 1'6" is 12 + 6 = 18. The hyphen in 1-1/2 below joins a whole number
    // and a fraction and is not a minus.
    EXPECT_EQ(units->StringToReal(value, CZrString(u"1'6\""), true, true), OdRoadResult::kNormal);
    EXPECT_EQ(value, 18);
    EXPECT_EQ(units->StringToReal(value, CZrString(u"1-1/2"), true, true), OdRoadResult::kNormal);
    EXPECT_EQ(value, 1.5);
    // The comma is no decimal point here, and 1e999 is beyond the range of a double, so it must
    // fail and not come back as infinity.
    for (const char16_t* bad : {u"1,5", u"nan", u"1e999", u"", u"--1"})
        EXPECT_EQ(units->StringToReal(value, CZrString(bad), true, true), OdRoadResult::kError)
            << QString::fromStdU16String(bad).toStdString();
    int integer = 0;
    // 2147483648 is one more than a 32-bit int can hold, while the negative of it is the smallest
    // int and must pass.
    EXPECT_EQ(units->StringToInt(integer, CZrString(u"2147483648")), -5001);
    EXPECT_EQ(units->StringToInt(integer, CZrString(u"-2147483648")), OdRoadResult::kNormal);

    struct Linear
    {
        int mode;
        double value;
        const char* text;
    };
    // In modes 3 and 4, 18.5 splits into 1 foot (12) and 6.5 inches. The values are exact at the
    // precision asked for, so the text reads back to the same number, and the reader is not told
    // which mode wrote it.
    for (const Linear& c : {Linear{1, 15, "1.5000E+01"}, Linear{2, 15, "15.0000"}, Linear{3, 18.5, "1'-6.5000\""},
                            Linear{4, 18.5, "1'-6 1/2\""}, Linear{5, 18.5, "18 1/2"}}) {
        CZrString text;
        EXPECT_EQ(units->RealToString(text, c.value, c.mode, 4), OdRoadResult::kNormal);
        EXPECT_EQ(text.toQString(), QString::fromLatin1(c.text)) << c.mode;
        double back = 0;
        EXPECT_EQ(units->StringToReal(back, text, true, true), OdRoadResult::kNormal) << c.text;
        EXPECT_NEAR(back, c.value, 1e-9) << c.text;
    }
    // DIMZIN's decimal bits, as routines and dimensions drop zeros: 4 the
    // zero before the point, 8 those after the last significant decimal. The
    // feet-and-inch bits and the other units leave the text alone.
    struct Zeros
    {
        int mode;
        double value;
        int precision;
        int zeroSuppression;
        const char* text;
    };
    // Bits add up: 12 is 4 and 8 together, so 0.50 becomes .5. Zeros of a whole number must stay
    // (100 is not cut to 1), a zero never shrinks to nothing (0 with 12), and -0.001 rounds to
    // zero at two decimals and loses its sign.
    for (const Zeros& c :
         {Zeros{2, 1.5, 4, 0, "1.5000"}, Zeros{2, 1.5, 4, 8, "1.5"}, Zeros{2, 2.0, 2, 8, "2"},
          Zeros{2, 100.0, 0, 8, "100"}, Zeros{2, 0.5, 2, 4, ".50"}, Zeros{2, 0.5, 2, 12, ".5"},
          Zeros{2, -0.5, 2, 12, "-.5"}, Zeros{2, 10.5, 2, 4, "10.50"}, Zeros{2, 0.0, 2, 12, "0"},
          Zeros{2, -0.001, 2, 8, "0"}, Zeros{2, 0.0, 2, 4, ".00"}, Zeros{2, 1.5, 4, 3, "1.5000"},
          Zeros{1, 15.0, 4, 12, "1.5000E+01"}, Zeros{3, 18.5, 4, 12, "1'-6.5000\""}, Zeros{5, 18.5, 4, 12, "18 1/2"}}) {
        CZrString text;
        EXPECT_EQ(units->RealToString(text, c.value, c.mode, c.precision, c.zeroSuppression), OdRoadResult::kNormal);
        EXPECT_EQ(text.toQString(), QString::fromLatin1(c.text)) << c.value << " DIMZIN " << c.zeroSuppression;
    }
    struct Angular
    {
        int mode;
        const char* text;
    };
    for (const Angular& c : {Angular{0, "45.00"}, Angular{1, "45d0'"}, Angular{2, "50.00g"}, Angular{3, "0.79r"},
                             Angular{4, "N 45d0' E"}}) {
        CZrString text;
        EXPECT_EQ(units->AngleToString(text, std::numbers::pi / 4, c.mode, 2), OdRoadResult::kNormal);
        EXPECT_EQ(text.toQString(), QString::fromLatin1(c.text)) << c.mode;
        double back = 0;
        EXPECT_EQ(units->StringToAngle(back, text), OdRoadResult::kNormal) << c.text;
        // The tolerance is wide because two decimals lose that much: 0.79 radians is about 0.005
        // away from pi / 4.
        EXPECT_NEAR(back, std::numbers::pi / 4, 0.01) << c.text;
    }
    // A bare number is read in the units asked for; surveyor's units write
    // the four quarters as bare directions, and read them back.
    struct Read
    {
        const char16_t* text;
        int mode;
        double radians;
    };
    constexpr double pi = std::numbers::pi;
    for (const Read& c : {Read{u"200", 2, pi}, Read{u"3.5", 3, 3.5}, Read{u"90", 0, pi / 2}, Read{u"N", 4, pi / 2},
                          Read{u"w", 4, pi}, Read{u"S", 4, 1.5 * pi}, Read{u"E", 4, 0.0}}) {
        // Starts at -1 so that the expected 0 for E shows the result was really written.
        double back = -1;
        EXPECT_EQ(units->StringToAngle(back, CZrString(c.text), false, c.mode), OdRoadResult::kNormal)
            << QString::fromStdU16String(c.text).toStdString();
        EXPECT_NEAR(back, c.radians, 1e-12) << QString::fromStdU16String(c.text).toStdString();
    }
    CZrString north;
    EXPECT_EQ(units->AngleToString(north, pi / 2, 4, 2), OdRoadResult::kNormal);
    EXPECT_EQ(north.toQString(), QStringLiteral("N"));
    double back = 0;
    // A bare N is a direction in surveyor's units alone; read in degrees it is refused.
    EXPECT_EQ(units->StringToAngle(back, CZrString(u"N"), false, 0), OdRoadResult::kError);
}

} // namespace
