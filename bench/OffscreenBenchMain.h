#pragma once

// The main of a benchmark whose code needs a GUI application (`Application`:
// QGuiApplication for text and painting, QApplication for widgets); none is
// shown. `prepare` runs once the application exists, before the benchmarks.

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <functional>

template <class Application>
int RunBenchmarksOffscreen(int argc, char** argv, const std::function<void()>& prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
