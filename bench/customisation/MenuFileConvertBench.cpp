// Converting an older menu file of 20,000 lines into a group against reading
// its lines with a plain text stream in the same run: the converter's cost
// over reading the text (goal: at most twenty times the plain pass).
#include "customisation/CZrMenuFileConverter.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString MakeMenuFile(const QTemporaryDir& dir)
{
    QByteArray text = "***MENUGROUP=Bench\n***AUX1\n;\n^C^C\n";
    int lines = 4;
    for (int menu = 1; lines < 20000; ++menu) {
        text += "***POP" + QByteArray::number(menu) + "\n**M" + QByteArray::number(menu) + "\nID_M" +
                QByteArray::number(menu) + " [/MMenu]\n";
        lines += 3;
        for (int entry = 0; entry < 195 && lines < 20000; ++entry, ++lines) {
            const QByteArray id = QByteArray::number(menu * 1000 + entry);
            if (entry % 20 == 19)
                text += "[--]\n";
            else if (entry % 50 == 7)
                text += "ID_" + id + " [/EEntry " + id + "\\tCtrl+Shift+" + QByteArray(1, char('A' + entry % 26)) +
                        "]^C^C_line;0,0;+\n1,1;;\n";
            else
                text += "ID_" + id + " [Entry " + id + "]^C^C_line " + id + "\n";
        }
    }
    const QString path = dir.filePath(QStringLiteral("bench.mnu"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

const QString& MenuFile()
{
    static QTemporaryDir dir;
    static const QString path = MakeMenuFile(dir);
    return path;
}

void PlainLineReading(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(MenuFile());
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        QTextStream stream(&file);
        qsizetype characters = 0;
        while (!stream.atEnd())
            characters += stream.readLine().size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(PlainLineReading)->Unit(benchmark::kMillisecond);

void ConvertMenuFile(benchmark::State& state)
{
    CZrUIImpl root;
    for (auto _ : state) {
        auto group = std::make_unique<CZrUIGroupImpl>(root);
        benchmark::DoNotOptimize(CZrMenuFileConverter(*group).Convert(MenuFile()));
        // Only the conversion is timed, not taking the group down again.
        state.PauseTiming();
        group.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ConvertMenuFile)->Unit(benchmark::kMillisecond);

} // namespace
