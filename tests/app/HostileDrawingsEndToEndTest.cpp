// End to end: drawings another program or a damaged disk may hand the real
// program. Each opens in a batch run, is shown at its extents and saved, the
// run ends by itself, and nothing the file held is lost on the way.
#include "tests/support/DoubledBlockChainDxf.h"
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <utility>

namespace {

class HostileDrawings : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Opens `drawing`, zooms to its extents (the view is drawn there), runs
    // the lines `then` and saves it as `saved`; true when the run ended by
    // itself with 0.
    bool OpenShowAndSave(const QString& drawing, const QString& saved, QString* errors, const QString& then = {})
    {
        const QString script =
            Script(QStringLiteral("show.scr"), QStringLiteral("_ZOOM\n_E\n%1_SAVE %2\n_EXIT\n").arg(then, saved));
        return RunScriptOn(drawing, script, {}, errors);
    }

    // A block definition `name` holding a line and the given entities.
    static QString Block(const QString& name, const QString& entities)
    {
        return QStringLiteral("0\nBLOCK\n8\n0\n2\n%1\n70\n0\n10\n0\n20\n0\n30\n0\n3\n%1\n").arg(name) +
               DxfLine(0, 0, 1, 0) + entities + QStringLiteral("0\nENDBLK\n8\n0\n");
    }
    // A reference to block `name` at (x, y), at half its size.
    static QString Reference(const QString& name, double x, double y)
    {
        return QStringLiteral("0\nINSERT\n8\n0\n2\n%1\n10\n%2\n20\n%3\n30\n0\n41\n0.5\n42\n0.5\n43\n0.5\n")
            .arg(name)
            .arg(x)
            .arg(y);
    }
};

// A block may not hold itself, yet a file can say so, directly or through
// another block. Drawn copy within copy, two such references at every level
// would cost two to the power of the nesting and the view would never be
// drawn nor a crossing window through it ever closed: each block is entered
// once on the way down, and every reference is saved as it came.
TEST_F(HostileDrawings, BlocksThatHoldThemselvesAreShownAndSavedWhole)
{
    struct Case
    {
        const char* name;
        QString blocks;
        QString entities;
    };
    const Case cases[] = {
        {"itself twice",
         Block(QStringLiteral("SELF"),
               Reference(QStringLiteral("SELF"), 2, 0) + Reference(QStringLiteral("SELF"), 0, 2)),
         Reference(QStringLiteral("SELF"), 0, 0)},
        {"through another block",
         Block(QStringLiteral("A"), Reference(QStringLiteral("B"), 2, 0) + Reference(QStringLiteral("B"), 0, 2)) +
             Block(QStringLiteral("B"), Reference(QStringLiteral("A"), 2, 0) + Reference(QStringLiteral("A"), 0, 2)),
         Reference(QStringLiteral("A"), 0, 0) + Reference(QStringLiteral("B"), 10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing =
            Write(QStringLiteral("work/nested.dxf"), QStringLiteral("0\nSECTION\n2\nBLOCKS\n") + c.blocks +
                                                         QStringLiteral("0\nENDSEC\n") +
                                                         DxfDrawingOf(c.entities + DxfLine(0, 0, 5, 5)));
        const QString saved = Path(QStringLiteral("work/saved.dxf"));
        QFile::remove(saved);
        QString errors;
        ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors, QStringLiteral("_PSELECT\nC\n-1,-1\n0.5,0.5\n\n")))
            << errors.toStdString();
        // Model space's references and lines and the blocks' own, as filed.
        const int references =
            int(c.entities.count(QStringLiteral("INSERT")) + c.blocks.count(QStringLiteral("INSERT")));
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("INSERT"), 2).size(), references);
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("LINE"), 10).size(), 1 + c.blocks.count(QStringLiteral("BLOCK\n")));
    }
}

// A multiline text's height may be filed as zero or below. Such a text takes
// no room and shows nothing; the drawing opens, is drawn and saved, and the
// text keeps its height and contents as filed.
TEST_F(HostileDrawings, AMultilineTextWithoutAUsableHeightIsKeptAsFiled)
{
    const std::pair<const char*, const char*> heights[] = {{"0", "0.0"}, {"-5", "-5.0"}};
    for (const auto& [height, written] : heights) {
        SCOPED_TRACE(height);
        const QString drawing = Write(
            QStringLiteral("work/flat.dxf"),
            DxfDrawingOf(QStringLiteral("0\nMTEXT\n8\n0\n10\n1\n20\n1\n30\n0\n40\n%1\n41\n10\n1\nno room\\Pat all\n")
                             .arg(QLatin1String(height)) +
                         DxfLine(0, 0, 5, 5)));
        const QString saved = Path(QStringLiteral("work/saved.dxf"));
        QFile::remove(saved);
        QString errors;
        ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors)) << errors.toStdString();
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("MTEXT"), 40), QStringList{QLatin1String(written)});
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("MTEXT"), 1), QStringList{QStringLiteral("no room\\Pat all")});
    }
}

// Some writers leave the subclass markers out. A hatch, a leader or a region
// filed so opens here all the same; the saved drawing puts the markers where
// other readers look for the kind's groups, so it reads back in them, and the
// hatch is read as one: it gives the drawing's extents.
TEST_F(HostileDrawings, EntitiesFiledWithoutSubclassMarkersAreSavedForOtherReaders)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf reads the saved drawing";
    const QString hatch =
        QStringLiteral("0\nHATCH\n8\n0\n62\n3\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n"
                       "70\n1\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n2\n20\n3\n10\n6\n20\n3\n"
                       "10\n6\n20\n7\n10\n2\n20\n7\n97\n0\n75\n0\n76\n1\n98\n0\n");
    const QString leader =
        QStringLiteral("0\nLEADER\n8\n0\n3\nStandard\n71\n1\n72\n0\n73\n3\n74\n1\n75\n0\n40\n1\n41\n1\n"
                       "76\n2\n10\n3\n20\n4\n30\n0\n10\n5\n20\n5\n30\n0\n");
    const QString region = QStringLiteral("0\nREGION\n8\n0\n70\n1\n");
    const QString drawing = Write(QStringLiteral("work/unmarked.dxf"),
                                  QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n") +
                                      DxfDrawingOf(hatch + leader + region));
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    QString errors;
    ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors)) << errors.toStdString();
    const QString kinds =
        PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                         "d = ezdxf.readfile(sys.argv[1])\n"
                                         "print(' '.join(sorted(e.dxftype() for e in d.modelspace())))\n"),
                          {saved});
    EXPECT_EQ(kinds.trimmed(), QStringLiteral("HATCH LEADER REGION"));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("HATCH"), 62), QStringList{QStringLiteral("3")});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$EXTMIN")).mid(0, 2), (QList<double>{2, 3}));
    EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$EXTMAX")).mid(0, 2), (QList<double>{6, 7}));
}

// Lines may end with a CR alone (as older systems wrote them), or with CR,
// CRLF and LF in one file partly written again elsewhere. Such a drawing
// opens whole, without recovery, and its saved copy reads back in a strict
// reader with every entity; where lines end with CRLF, a CR inside a text
// value stays in the value and ends no line.
TEST_F(HostileDrawings, ADrawingWhoseLinesEndWithACarriageReturnAloneOpensWhole)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf makes and reads the drawings";
    // Writes, from one drawing of five kinds, cr.dxf, mixed.dxf (two CR ends
    // first, then CR, CRLF and LF in turn) and crlf.dxf, whose text holds a CR.
    const QString made = PythonCodePrinted(
        QStringLiteral("import ezdxf, io\n"
                       "d = ezdxf.new('R2010')\n"
                       "m = d.modelspace()\n"
                       "m.add_line((0, 0), (10, 5))\n"
                       "m.add_circle((3, 3), 2)\n"
                       "m.add_text('left right', dxfattribs={'height': 1})\n"
                       "m.add_lwpolyline([(0, 0), (1, 1), (2, 0)])\n"
                       "m.add_arc((0, 0), 3, 0, 90)\n"
                       "s = io.StringIO()\n"
                       "d.write(s)\n"
                       "lines = s.getvalue().split('\\n')[:-1]\n"
                       "def put(name, ends, text=lambda l: l):\n"
                       "    out = ''.join(text(l) + ends(i) for i, l in enumerate(lines))\n"
                       "    open(name, 'wb').write(out.encode('utf-8'))\n"
                       "put('cr.dxf', lambda i: '\\r')\n"
                       "put('mixed.dxf', lambda i: '\\r' if i < 2 else ['\\r', '\\r\\n', '\\n'][i % 3])\n"
                       "put('crlf.dxf', lambda i: '\\r\\n', lambda l: 'left\\rright' if l == 'left right' else l)\n"),
        {}, Path(QStringLiteral("work")));
    ASSERT_FALSE(made.isNull());
    const char* const kReadBack = "import sys, ezdxf\n"
                                  "from ezdxf import recover\n"
                                  "d, audit = recover.readfile(sys.argv[1])\n"
                                  "d = ezdxf.readfile(sys.argv[1])\n"
                                  "texts = [e.dxf.text for e in d.modelspace().query('TEXT')]\n"
                                  "print(len(audit.errors), ' '.join(sorted(e.dxftype() for e in d.modelspace())),\n"
                                  "      texts)\n";
    const struct
    {
        const char* name;
        const char* text; // of the saved TEXT: a CR in a value is saved as ^J
    } drawings[] = {{"cr", "left right"}, {"mixed", "left right"}, {"crlf", "left^Jright"}};
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        const QString saved = Path(QStringLiteral("work/%1-saved.dxf").arg(QString::fromLatin1(d.name)));
        QString errors;
        ASSERT_TRUE(
            OpenShowAndSave(Path(QStringLiteral("work/%1.dxf").arg(QString::fromLatin1(d.name))), saved, &errors))
            << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("recovery"))) << errors.toStdString();
        EXPECT_EQ(PythonCodePrinted(QString::fromLatin1(kReadBack), {saved}).trimmed(),
                  QStringLiteral("0 ARC CIRCLE LINE LWPOLYLINE TEXT ['%1']").arg(QString::fromLatin1(d.text)));
    }
}

// A file cut short between sections, after a code line (a copy broken off in
// its last bytes), goes to recovery, which keeps every section read before the
// cut instead of finding the whole drawing not valid.
TEST_F(HostileDrawings, ADrawingCutShortAfterACodeLineKeepsWhatCameBefore)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf reads the saved drawings";
    const QString entities = QStringLiteral("0\nSECTION\n2\nENTITIES\n") + DxfLine(0, 0, 10, 5) +
                             QStringLiteral("0\nCIRCLE\n8\n0\n10\n3\n20\n3\n30\n0\n40\n2\n0\nENDSEC\n");
    const struct
    {
        const char* name;
        QString text;
    } cuts[] = {
        {"after the code line of the end marker", entities + QStringLiteral("0\n")},
        {"after the code line of a section's name", entities + QStringLiteral("0\nSECTION\n2\n")},
        {"before a section's name", entities + QStringLiteral("0\nSECTION\n8\n0\n")},
    };
    int run = 0;
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const QString drawing = Write(QStringLiteral("work/cut%1.dxf").arg(++run), cut.text);
        const QString saved = Path(QStringLiteral("work/cut%1-saved.dxf").arg(run));
        QString errors;
        ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("requires recovery"))) << errors.toStdString();
        EXPECT_EQ(PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                   "d = ezdxf.readfile(sys.argv[1])\n"
                                                   "print(' '.join(sorted(e.dxftype() for e in d.modelspace())))\n"),
                                    {saved})
                      .trimmed(),
                  QStringLiteral("CIRCLE LINE"));
    }
}

// Extended data may come with its lists (the control groups 1002) broken: a
// "}" that closes nothing, a "{" never closed, a control text that is no list
// marker. The saved drawing reads back in a strict reader all the same, with
// every value of each application in its order.
TEST_F(HostileDrawings, ExtendedDataWithBrokenListsIsSavedForOtherReaders)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with ezdxf reads the saved drawing";
    const QString drawing =
        Write(QStringLiteral("work/lists.dxf"),
              DxfDrawingOf(QStringLiteral("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                          "1001\nFIRST\n1002\n}\n1000\na\n1002\n{\n1070\n5\n1002\nnote\n"
                                          "1001\nSECOND\n1002\n{\n1000\nb\n1002\n}\n1002\n}\n")));
    const QString saved = Path(QStringLiteral("work/lists-saved.dxf"));
    QString errors;
    ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors)) << errors.toStdString();
    EXPECT_EQ(PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                               "from ezdxf import recover\n"
                                               "d, audit = recover.readfile(sys.argv[1])\n"
                                               "line = d.modelspace().query('LINE')[0]\n"
                                               "print(len(audit.errors))\n"
                                               "for app in ('FIRST', 'SECOND'):\n"
                                               "    print([tuple(t) for t in line.get_xdata(app)])\n"),
                                {saved})
                  .trimmed(),
              QStringLiteral("0\n"
                             "[(1000, 'a'), (1002, '{'), (1070, 5), (1000, 'note'), (1002, '}')]\n"
                             "[(1002, '{'), (1000, 'b'), (1002, '}')]"));
}

// Forty levels of blocks that each hold two references of the next: a few
// dozen entities filed, two to the power of forty lines shown. The drawing
// opens and is shown at its extents; a window or crossing takes the one
// reference where it holds a whole copy and not where it lies between the
// copies (what it takes moves up by 100); the saved drawing holds every
// reference as filed and its extents, and reads back in a strict reader.
TEST_F(HostileDrawings, DoubledNestedBlocksOpenAreSelectedAndSaved)
{
    constexpr int kDepth = 40;
    const QString drawing = Write(QStringLiteral("work/doubled.dxf"), DoubledBlockChainDxf(kDepth));
    const QString far = QString::number(std::ldexp(1.0, kDepth + 1) - 1, 'f', 0); // the last line ends here
    const QString gap = QString::number(std::ldexp(1.0, kDepth) - 1, 'f', 0);     // the halves' gap of one starts here
    const struct
    {
        const char* name;
        QString selection;
        const char* insertY;
    } cases[] = {
        // (A window a trillion units wide is to be a thousand high: a thinner
        // one counts as crossing itself.)
        {"a window around it", QStringLiteral("_W -1,-1000 %1.5,1000").arg(far), "100.0"},
        {"a crossing in the gap between its halves", QStringLiteral("_C %1.2,0.4 %1.8,0.6").arg(gap), "0.0"},
        {"a crossing around its first half", QStringLiteral("_C -1,-1000 %1.5,1000").arg(gap), "100.0"},
    };
    const bool strictReader = !PythonCodePrinted(QStringLiteral("import ezdxf")).isNull();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = Path(QStringLiteral("work/saved.dxf"));
        QFile::remove(saved);
        QString errors;
        ASSERT_TRUE(OpenShowAndSave(drawing, saved, &errors,
                                    QStringLiteral("_PSELECT %1\n\n._GRIP_MOVE 0,0 0,100\n").arg(c.selection)))
            << errors.toStdString();
        const QStringList insertYs = DxfGroupsOf(saved, QStringLiteral("INSERT"), 20);
        ASSERT_EQ(insertYs.size(), 2 * kDepth + 1);
        EXPECT_EQ(insertYs.back(), QLatin1String(c.insertY));
        EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("LINE"), 10).size(), 1);
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(DxfHeaderPoint(text, QStringLiteral("$EXTMAX")).value(0), std::ldexp(1.0, kDepth + 1) - 1);
        if (strictReader) {
            EXPECT_EQ(PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                                       "d = ezdxf.readfile(sys.argv[1])\n"
                                                       "print(len(d.blocks.get('D%1')))\n")
                                            .arg(kDepth),
                                        {saved})
                          .trimmed(),
                      QStringLiteral("2"));
        }
    }
}

} // namespace
