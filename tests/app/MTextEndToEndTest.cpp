// End to end: multiline text from another program's drawing goes through the
// real `orvel` unchanged. The outside DXF library makes texts with and
// without a filled background (an index colour, a true colour, the window's
// colour), long contents filed in chunks, a turned and a wrapped text; a
// `-b` script saves the drawing as it opened, selects and moves everything by
// a grip move and saves it again. The library reads the same texts and fills
// back, the moved ones moved.
#include "tests/support/PrivateProgramHome.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class MTextEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs a Python script with the outside DXF library; its output, with
    // "FAILED" before it when the script failed.
    QString Python(const QString& script, const QStringList& arguments) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("FAILED");
        const QString out = QString::fromUtf8(p.readAll());
        return p.exitCode() == 0 ? out : QStringLiteral("FAILED ") + out;
    }
};

const char* const kMakeTexts = R"(import sys, ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_mtext("Plain\\Pline two", dxfattribs={"insert": (0, 0), "char_height": 2.5, "width": 40,
              "attachment_point": 5, "rotation": 30, "line_spacing_factor": 1.5, "layer": "NOTES"})
long = msp.add_mtext("Word " * 70 + "{\\C1;end}", dxfattribs={"insert": (0, 50), "char_height": 1.0, "width": 60})
long.set_bg_color(1, scale=2.0)
true = msp.add_mtext("true \\U+00C4", dxfattribs={"insert": (0, 80), "char_height": 1.0, "text_direction": (0, 1, 0)})
true.set_bg_color((10, 200, 30))
canvas = msp.add_mtext("canvas", dxfattribs={"insert": (0, 100), "char_height": 1.0, "attachment_point": 9})
canvas.set_bg_color("canvas")
doc.saveas(sys.argv[1])
print("made")
)";

// Each text's attributes as the library reads them (its default where the
// file has none; numbers as reals, a missing width is none), its contents and
// its rotation; the insertion point less a shift.
const char* const kDumpTexts = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
shift = float(sys.argv[2])
reals = ["char_height", "width", "line_spacing_factor", "box_fill_scale", "defined_height"]
names = ["attachment_point", "flow_direction", "style", "line_spacing_style", "bg_fill", "bg_fill_color",
         "bg_fill_true_color", "bg_fill_color_name", "bg_fill_transparency", "layer", "color"]
def value(m, name):
    try:
        v = getattr(m.dxf, name)
    except Exception:
        v = None
    if name in reals:
        return None if v is None or (name == "width" and v == 0) else float(v)
    return v
for m in doc.modelspace().query("MTEXT"):
    x, y, z = m.dxf.insert
    print(repr(m.text), (round(x - shift, 9), round(y, 9), round(z, 9)), float(round(m.get_rotation(), 6)),
          [(n, value(m, n)) for n in reals + names])
)";

TEST_F(MTextEndToEnd, TextsAndTheirFillsComeBackFromASaveAndMoveWithTheDrawing)
{
    const QString original = Path(QStringLiteral("work/texts.dxf"));
    const QString made = Python(QString::fromUtf8(kMakeTexts), {original});
    if (made.trimmed() != QStringLiteral("made"))
        GTEST_SKIP() << "python3 with the ezdxf module is not installed: " << made.toStdString();

    const QString copy = Path(QStringLiteral("work/copy.dxf"));
    const QString moved = Path(QStringLiteral("work/moved.dxf"));
    const QString script =
        Script(QStringLiteral("texts.scr"),
               QStringLiteral("_SAVE %1\n_PSELECT\nALL\n\n._GRIP_MOVE 0,0 10,0\n_SAVE %2\n_EXIT\n").arg(copy, moved));
    QString errors;
    ASSERT_TRUE(RunScriptOn(original, script, {}, &errors)) << errors.toStdString();

    const QString before = Python(QString::fromUtf8(kDumpTexts), {original, QStringLiteral("0")});
    ASSERT_EQ(before.count(QLatin1Char('\n')), 4) << before.toStdString();
    // The library's reading of the texts' defining groups, as we check them.
    EXPECT_TRUE(before.contains(QStringLiteral("('bg_fill', 1), ('bg_fill_color', 1)"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("('bg_fill_true_color', 706590)"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("('bg_fill', 3)"))) << before.toStdString();

    EXPECT_EQ(Python(QString::fromUtf8(kDumpTexts), {copy, QStringLiteral("0")}).toStdString(), before.toStdString());
    EXPECT_EQ(Python(QString::fromUtf8(kDumpTexts), {moved, QStringLiteral("10")}).toStdString(), before.toStdString());
}

} // namespace
