// End-to-end: a text style naming a font collection (".ttc") and a typeface
// is drawn and measured with that face of the collection, not its first.
// The collection is made here from two installed fonts whose family names are
// changed, so that no other file offers them.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

QByteArray ReadFont(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A collection of `fonts`, each face's tables copied after its directory;
// "DejaVu" in the name tables becomes "Orvtst" (same length, so nothing moves).
QByteArray MakeCollection(const QList<QByteArray>& fonts)
{
    const auto u32 = [](const QByteArray& d, qsizetype at) { return qFromBigEndian<quint32>(d.constData() + at); };
    const auto put32 = [](QByteArray& d, qsizetype at, quint32 v) { qToBigEndian<quint32>(v, d.data() + at); };
    QByteArray out("ttcf\0\1\0\0", 8);
    out.append(QByteArray(4 + 4 * fonts.size(), '\0'));
    put32(out, 8, quint32(fonts.size()));
    for (qsizetype f = 0; f < fonts.size(); ++f) {
        const QByteArray& font = fonts[f];
        const int tables = qFromBigEndian<quint16>(font.constData() + 4);
        put32(out, 12 + 4 * f, quint32(out.size()));
        const qsizetype directory = out.size();
        out.append(font.left(12 + 16 * tables));
        for (int t = 0; t < tables; ++t) {
            const qsizetype record = 12 + 16 * t;
            QByteArray table = font.mid(u32(font, record + 8), u32(font, record + 12));
            if (font.mid(record, 4) == "name") {
                table.replace(QByteArray("D\0e\0j\0a\0V\0u", 11).prepend('\0'),
                              QByteArray("O\0r\0v\0t\0s\0t", 11).prepend('\0'));
                table.replace("DejaVu", "Orvtst");
            }
            while (out.size() % 4 != 0)
                out.append('\0');
            put32(out, directory + record + 8, quint32(out.size()));
            out.append(table);
        }
    }
    return out;
}

QString StyleEntry(const QStringList& groups)
{
    return groups.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// "iiii" five high in a style of `file`, with `typeface` as the style's face.
QString TextDrawing(const QString& file, const QString& typeface)
{
    QString style = StyleEntry({"0",   "STYLE",
                                "5",   "F10",
                                "100", "AcDbSymbolTableRecord",
                                "100", "AcDbTextStyleTableRecord",
                                "2",   "Shown",
                                "70",  "0",
                                "40",  "0",
                                "41",  "1",
                                "50",  "0",
                                "71",  "0",
                                "42",  "2.5",
                                "3",   file,
                                "4",   ""});
    if (!typeface.isEmpty())
        style += StyleEntry({"1001", "ACAD", "1000", typeface, "1071", "0"});
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n"
                          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n") +
           StyleEntry({"0", "APPID", "5", "F11", "2", "ACAD", "70", "0"}) +
           QStringLiteral("0\nENDTAB\n0\nTABLE\n2\nSTYLE\n") + style +
           QStringLiteral("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") +
           StyleEntry({"0", "TEXT", "5", "F20", "8", "0", "10", "0", "20", "0", "30", "0", "40", "5", "1", "iiii", "7",
                       "Shown"}) +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

class TrueTypeCollectionProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The right end of the saved drawing's extents: how wide the text's glyphs came out.
    double SavedRightEnd(const QString& name, const QString& file, const QString& typeface)
    {
        const QString drawing = Write(QStringLiteral("work/%1.dxf").arg(name), TextDrawing(file, typeface));
        const QString saved = Path(QStringLiteral("work/%1-saved.dxf").arg(name));
        EXPECT_TRUE(RunScriptOn(drawing,
                                Script(name + QStringLiteral(".scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved))));
        bool ok = false;
        const double right = DxfHeaderValue(saved, QStringLiteral("$EXTMAX")).toDouble(&ok);
        EXPECT_TRUE(ok) << name.toStdString();
        return right;
    }
};

TEST_F(TrueTypeCollectionProgram, TheStylesTypefacePicksTheFaceOfTheCollection)
{
    const QByteArray sans = ReadFont(kSansFile);
    const QByteArray mono = ReadFont(kMonoFile);
    if (sans.isEmpty() || mono.isEmpty())
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    // Where the font configuration looks for the user's own fonts.
    QDir().mkpath(Path("data/fonts"));
    QFile collection(Path("data/fonts/pair.ttc"));
    ASSERT_TRUE(collection.open(QIODevice::WriteOnly));
    collection.write(MakeCollection({sans, mono}));
    collection.close();

    // The two fonts by their own files.
    const double sansWidth = SavedRightEnd("sans", "DejaVuSans.ttf", "");
    const double monoWidth = SavedRightEnd("mono", "DejaVuSansMono.ttf", "");
    ASSERT_GT(monoWidth, sansWidth * 1.5) << "a fixed pitch \"i\" is far wider";

    struct Case
    {
        const char* name;
        const char* typeface;
        double width;
    };
    const Case cases[] = {
        {"first", "Orvtst Sans", sansWidth},
        {"second", "Orvtst Sans Mono", monoWidth},
        {"unnamed", "", sansWidth}, // no typeface: the collection's first face
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SavedRightEnd(c.name, "pair.ttc", c.typeface), c.width, 1e-6) << c.name;
}

} // namespace
