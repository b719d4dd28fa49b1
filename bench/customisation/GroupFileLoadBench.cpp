// Loading a group file of 10,000 entries against one bare XML reader pass over
// the same file in the same run: the model's cost over reading the bytes
// (goal: at most four times the bare pass).
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

// Generates a group file in a temporary folder, then times two readers of it: a bare pass that
// counts start elements and a full load into a group object. The text holds 100 menus of 50
// entries, which makes 5,100 menu elements, and 4,900 definitions, 10,000 in all. The entries
// refer only to the definitions ID_0 to ID_49. Both benchmarks get the path from one function,
// which writes the file on its first call.
QString MakeFile(const QTemporaryDir& dir)
{
    QByteArray text = "<ui><partial_file_list/><group name=\"Bench\" id=\"{b}\"><menus>";
    for (int menu = 0; menu < 100; ++menu) {
        text += "<menu UID=\"M" + QByteArray::number(menu) + "\" name=\"Menu\" definition_ref=\"\">";
        for (int entry = 0; entry < 50; ++entry)
            text += "<menu UID=\"E" + QByteArray::number(menu * 50 + entry) + "\" name=\"Entry\" definition_ref=\"ID_" +
                    QByteArray::number(entry) + "\"/>";
        text += "</menu>";
    }
    text += "</menus><toolbars/><definitions>";
    for (int id = 0; id < 4900; ++id)
        text += "<definition id=\"ID_" + QByteArray::number(id) +
                "\" name=\"Command\" command=\"^C^C_LINE\" "
                "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"Draws\"/>";
    text += "</definitions></group></ui>";
    const QString path = dir.filePath(QStringLiteral("group.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

const QString& File()
{
    // The folder is declared before the path because the file is written into it. Both last until
    // the program exits, when the folder is removed with the file.
    static QTemporaryDir dir;
    static const QString path = MakeFile(dir);
    return path;
}

void BareReaderPass(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(File());
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&file);
        int elements = 0;
        // atEnd also turns true after a parse error, so malformed text ends the loop too.
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BareReaderPass)->Unit(benchmark::kMillisecond);

void LoadGroupFile(benchmark::State& state)
{
    CZrUIImpl root;
    for (auto _ : state) {
        // A new group for each pass, so that no load adds to an earlier one; its construction and
        // destruction are timed along with Load.
        CZrUIGroupImpl group(root);
        benchmark::DoNotOptimize(group.Load(File()));
    }
}
BENCHMARK(LoadGroupFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
