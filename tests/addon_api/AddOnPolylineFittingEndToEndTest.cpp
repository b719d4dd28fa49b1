// End-to-end: the probe add-on fits, unfits and smooths 2D polylines of the
// real program and asks for an entity to be drawn again, in -b runs; the
// answers come back through the command window's log and the saved drawing.
#include "tests/support/DxfText.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>

namespace {

class AddOnPolylineFitting : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool RunOn(const QString& drawing, const QString& text)
    {
        return RunTextOn(drawing, QStringLiteral("fit.scr"), text);
    }

    // The entities of a saved DXF drawing's ENTITIES section: type and groups.
    struct Entity
    {
        QString type;
        QList<QPair<int, QString>> groups;
        QString value(int code) const
        {
            for (const auto& group : groups)
                if (group.first == code)
                    return group.second;
            return {};
        }
    };
    static QList<Entity> Entities(const QString& drawing)
    {
        QList<Entity> entities;
        bool inside = false;
        for (const auto& [code, value] : DxfFileGroups(drawing)) {
            if (code == 2 && value == u"ENTITIES")
                inside = true;
            else if (code == 0 && value == u"ENDSEC")
                inside = false;
            else if (inside && code == 0)
                entities.append({value, {}});
            else if (inside && !entities.isEmpty())
                entities.last().groups.append({code, value});
        }
        return entities;
    }
};

TEST_F(AddOnPolylineFitting, TheProbeFitsSmoothsAndUnfits2dPolylines)
{
    // P1: an open 2D polyline of four vertices; P2: a closed square; a line
    // and a lightweight polyline.
    QString vertices;
    for (const char* at : {"0\n20\n0", "10\n20\n0", "10\n20\n10", "20\n20\n10"})
        vertices += QStringLiteral("0\nVERTEX\n8\nP1\n10\n%1\n30\n0\n70\n0\n").arg(QString::fromLatin1(at));
    QString square;
    for (const char* at : {"0\n20\n0", "10\n20\n0", "10\n20\n10", "0\n20\n10"})
        square += QStringLiteral("0\nVERTEX\n8\nP2\n10\n%1\n30\n0\n70\n0\n").arg(QString::fromLatin1(at));
    const QString input =
        Write(QStringLiteral("work/fit.dxf"),
              QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                             "0\nPOLYLINE\n5\n100\n8\nP1\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n") +
                  vertices +
                  QStringLiteral("0\nSEQEND\n8\nP1\n"
                                 "0\nPOLYLINE\n5\n200\n8\nP2\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n") +
                  square +
                  QStringLiteral("0\nSEQEND\n8\nP2\n"
                                 "0\nLINE\n5\n300\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                 "0\nLWPOLYLINE\n5\n400\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n5\n20\n5\n"
                                 "0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/fit-out.dxf");
    ASSERT_TRUE(RunOn(
        input,
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(setq p1 (probe-handent \"100\") p2 (probe-handent \"200\") ln (probe-handent \"300\")"
                           " lw (probe-handent \"400\"))\n"
                           "(princ (strcat \"fitline=\" (itoa (probe-fit 346 ln))))\n"
                           "(princ (strcat \" fitlw=\" (itoa (probe-fit 346 lw))))\n"
                           "(princ (strcat \" unfitsimple=\" (itoa (probe-fit 347 p1))))\n"
                           "(princ (strcat \" strictstale=\" (itoa (probe-fit 349 99999))))\n"
                           "(princ (strcat \" tension=\" (itoa (probe-fit 348 p1 0 1.5))))\n"
                           "(princ (strcat \" negative=\" (itoa (probe-fit 348 p1 0 -0.1))))\n"
                           // The closed square: a cubic spline fit, then the fit removed again.
                           "(princ (strcat \" fit=\" (itoa (probe-fit 346 p2))))\n"
                           "(progn (princ \" fitted=\") (princ (probe-entget p2)))\n"
                           "(princ (strcat \" unfit=\" (itoa (probe-fit 347 p2))))\n"
                           "(progn (princ \" unfitted=\") (princ (probe-entget p2)))\n"
                           "(princ (strcat \" again=\" (itoa (probe-fit 349 p2))))\n"
                           // The open polyline smoothed with step kind 99: 20 points a segment.
                           "(princ (strcat \" smooth=\" (itoa (probe-fit 348 p1 99 0.5))))\n"
                           "(princ (strcat \" redraw=\" (itoa (probe-fit 208 ln))))\n"
                           "(princ (strcat \" redrawstale=\" (itoa (probe-fit 208 99999))))\n"
                           "_SAVE %1\n")
                .arg(output))));
    const QString log = CommandLog();
    ExpectLogShows(log, {"fitline={kError}", " fitlw={kError}", " unfitsimple={kError}", " strictstale={kError}",
                         " tension={kError}", " negative={kError}", " fit={kNormal}", " unfit={kNormal}",
                         " again={kError}", " smooth={kNormal}", " redraw={kNormal}", " redrawstale={kError}"});
    // The spline fit made the closed square a cubic spline (flags 1 + 4); the
    // fit's removal left it closed and simple.
    const auto flagsAfter = [&](const QString& label) {
        const qsizetype at = log.indexOf(label);
        const qsizetype flags = at < 0 ? -1 : log.indexOf(QStringLiteral(" 70 "), at);
        return flags < 0 ? QString() : log.mid(flags + 4, 2).trimmed().remove(QLatin1Char(')'));
    };
    EXPECT_EQ(flagsAfter(QStringLiteral(" fitted=(")), QStringLiteral("5"));
    EXPECT_EQ(flagsAfter(QStringLiteral(" unfitted=(")), QStringLiteral("1"));

    int p1Control = 0, p1Fit = 0, p2Vertices = 0;
    QString p1Flags, firstFit, lastFit;
    for (const Entity& entity : Entities(output)) {
        if (entity.type == u"POLYLINE" && entity.value(8) == u"P1")
            p1Flags = entity.value(70);
        if (entity.type != u"VERTEX")
            continue;
        if (entity.value(8) == u"P2") {
            ++p2Vertices;
            EXPECT_EQ(entity.value(70).toInt(), 0);
            continue;
        }
        const int flags = entity.value(70).toInt();
        if (flags == 16)
            ++p1Control;
        if (flags == 8) {
            if (p1Fit++ == 0)
                firstFit = entity.value(10) + QLatin1Char(',') + entity.value(20);
            lastFit = entity.value(10) + QLatin1Char(',') + entity.value(20);
        }
    }
    // Four control vertices; the fit begins with two at the first vertex,
    // three segments of twenty points and the last segment's end, and ends
    // with one more at the last vertex.
    EXPECT_EQ(p1Flags.toInt() & 2, 2);
    EXPECT_EQ(p1Control, 4);
    EXPECT_EQ(p1Fit, 63);
    EXPECT_EQ(firstFit, QStringLiteral("0.0,0.0"));
    EXPECT_EQ(lastFit, QStringLiteral("20.0,10.0"));
    EXPECT_EQ(p2Vertices, 4);
}

TEST_F(AddOnPolylineFitting, SmoothingALightweightPolylineKeepsItsIdAndUndoBringsItBack)
{
    // An open lightweight polyline of three vertices on layer "L" with
    // extended data, a bulge and a constant width, and a one-vertex one.
    const QString input = Write(
        QStringLiteral("work/light.dxf"),
        QStringLiteral(
            "0\nSECTION\n2\nHEADER\n9\n$"
            "ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nPROBEAPP\n70\n0\n"
            "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
            "0\nLWPOLYLINE\n5\n400\n8\nL\n90\n3\n70\n0\n43\n0.5\n"
            "10\n0\n20\n0\n42\n0.25\n10\n10\n20\n0\n10\n10\n20\n10\n"
            "1001\nPROBEAPP\n1000\nkept\n"
            "0\nLWPOLYLINE\n5\n500\n8\n0\n90\n1\n70\n0\n10\n3\n20\n3\n"
            "0\nENDSEC\n0\nEOF\n"));
    const QString smoothed = Path("work/light-smoothed.dxf");
    const QString undone = Path("work/light-undone.dxf");
    const QString redone = Path("work/light-redone.dxf");
    ASSERT_TRUE(
        RunOn(input, AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                                     QStringLiteral("(setq lw (probe-handent \"400\") one (probe-handent \"500\"))\n"
                                                    "(princ (strcat \"single=\" (itoa (probe-fit 348 one 6 0.5))))\n"
                                                    "(princ (strcat \" smooth=\" (itoa (probe-fit 348 lw 6 0.5))"
                                                    " \" same=\" (itoa (- (probe-handent \"400\") lw))))\n"
                                                    "_SAVE %1\n_UNDO 1\n_SAVE %2\n_REDO\n_SAVE %3\n")
                                         .arg(smoothed, undone, redone))));
    const QString log = CommandLog();
    ExpectLogShows(log, {"single={kError}", " smooth={kNormal}", " same=0"});

    // Smoothed and redone: a 2D polyline of fit type under handle 400 that
    // kept its layer, width and extended data, its three frame vertices and
    // the fit vertices after them; the one-vertex polyline is untouched.
    for (const QString& drawing : {smoothed, redone}) {
        SCOPED_TRACE(drawing.toStdString());
        const QList<Entity> entities = Entities(drawing);
        int frame = 0, fit = 0;
        bool converted = false, single = false;
        for (const Entity& entity : entities) {
            if (entity.type == u"POLYLINE" && entity.value(5) == u"400") {
                converted = true;
                EXPECT_EQ(entity.value(8), QStringLiteral("L"));
                EXPECT_EQ(entity.value(70).toInt() & 2, 2);
                EXPECT_EQ(entity.value(1000), QStringLiteral("kept"));
            }
            single = single || (entity.type == u"LWPOLYLINE" && entity.value(5) == u"500");
            EXPECT_FALSE(entity.type == u"LWPOLYLINE" && entity.value(5) == u"400");
            if (entity.type == u"VERTEX") {
                const int flags = entity.value(70).toInt();
                frame += flags == 16 ? 1 : 0;
                fit += flags == 8 ? 1 : 0;
            }
        }
        EXPECT_TRUE(converted);
        EXPECT_TRUE(single);
        EXPECT_EQ(frame, 3);
        EXPECT_GT(fit, 3);
    }
    // Undone: the lightweight polyline as it was, with no vertices left over.
    bool restored = false;
    for (const Entity& entity : Entities(undone)) {
        EXPECT_NE(entity.type, QStringLiteral("VERTEX"));
        EXPECT_NE(entity.type, QStringLiteral("POLYLINE"));
        if (entity.type == u"LWPOLYLINE" && entity.value(5) == u"400") {
            restored = true;
            EXPECT_EQ(entity.value(90), QStringLiteral("3"));
            EXPECT_EQ(entity.value(42), QStringLiteral("0.25"));
            EXPECT_EQ(entity.value(8), QStringLiteral("L"));
            EXPECT_EQ(entity.value(1000), QStringLiteral("kept"));
        }
    }
    EXPECT_TRUE(restored);
}

} // namespace
