// Opening a menu of 200 entries from the model (labels through the evaluator
// hook, marks parsed, shortcut texts looked up, actions made from the
// definitions) against creating 200 plain actions in a menu, same run (goal: at
// most five times the plain actions). The bench has no drawing: the evaluator
// hook returns the label, and shortcut texts are looked up among the start-up
// group's keys only, so the lookup over every group's keys is not measured.
#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "bench/OffscreenBenchMain.h"

#include <QApplication>
#include <QBuffer>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 200;

CZrUIGroupImpl* BenchGroup(CZrUIImpl& root, int number, bool withMenu)
{
    QByteArray text =
        "<ui><group name=\"G" + QByteArray::number(number) + "\" id=\"g" + QByteArray::number(number) + "\"><menus>";
    if (withMenu) {
        text += "<menu UID=\"M\" name=\"&amp;Draw\" definition_ref=\"\">";
        for (int entry = 0; entry < kEntries; ++entry)
            text += "<menu UID=\"E" + QByteArray::number(entry) + "\" name=\"" +
                    (entry % 3 == 0   ? "!."
                     : entry % 3 == 1 ? "~"
                                      : "") +
                    "Entry $(getvar,clayer)\" definition_ref=\"ID_" + QByteArray::number(entry) + "\"/>";
        text += "</menu>";
    }
    text += "</menus><shortcut_keys>";
    for (int key = 0; key < kEntries; ++key)
        text += "<shortcut uid=\"MA_" + QByteArray::number(key) + "\" definition_ref=\"ID_" +
                QByteArray::number(key + number * 7) + "\" name=\"k\" accelerator=\"Ctrl+Shift+F" +
                QByteArray::number(key % 12 + 1) + "\"/>";
    text += "</shortcut_keys><definitions>";
    for (int id = 0; id < kEntries + 20; ++id)
        text += "<definition id=\"ID_" + QByteArray::number(id) + "\" name=\"Command\" command=\"^C^C_LINE\"/>";
    text += "</definitions></group></ui>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    UIXmlNode document;
    UIXmlError error;
    ParseUIXml(buffer, document, error);
    auto* group = static_cast<CZrUIGroupImpl*>(root.CreateGroup({}, {}));
    group->ReadXml(document);
    root.AddGroup(group);
    return group;
}

void PlainActions(benchmark::State& state)
{
    for (auto _ : state) {
        QMenu menu;
        for (int entry = 0; entry < kEntries; ++entry) {
            auto* action = new QAction(QStringLiteral("Entry %1").arg(entry), &menu);
            menu.addAction(action);
        }
        benchmark::DoNotOptimize(menu.actions().size());
    }
}
BENCHMARK(PlainActions)->Unit(benchmark::kMicrosecond);

void OpenModelMenu(benchmark::State& state)
{
    CZrUIImpl root;
    CZrUIImpl::Environment environment;
    environment.evaluateDiesel = [](const QString& text) { return text; };
    root.SetEnvironment(environment);
    CZrUIGroupImpl* group = BenchGroup(root, 1, true);
    BenchGroup(root, 2, false);
    BenchGroup(root, 3, false);
    for (auto _ : state) {
        CZrMenuImpl menu(group->Menus().ItemAt(0), nullptr);
        emit menu.aboutToShow();
        benchmark::DoNotOptimize(menu.actions().size());
    }
}
BENCHMARK(OpenModelMenu)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
