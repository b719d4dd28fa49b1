// Watches a region of the X screen from outside any program: grabs it over
// and over and writes "change SECONDS" (the monotonic clock, as Python's
// time.monotonic reads it) on its output each time its pixels differ from the
// grab before, until its input closes. The benchmark times what a user sees
// with it: a picture is shown when the region stops changing.
// Each grab is a round trip through the X server, which the watched program
// needs as well: after a grab the watcher waits twice as long as the grab
// took, so it takes at most a third of the server's time and does not slow
// the start of what it watches (grabbing without a pause, it held programs
// that talk to the server at length back by a few hundred milliseconds).
// A line "save PATH" on its input grabs the region at once and writes it to
// PATH as a binary PPM, then answers "saved PATH": the benchmark keeps the
// picture a program ended on and checks that it shows the drawing.
//   screen_watch X Y WIDTH HEIGHT
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <string>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {
double Now()
{
    timespec at{};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    return double(at.tv_sec) + double(at.tv_nsec) / 1e9;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen_watch X Y WIDTH HEIGHT\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage last;
    QTimer grab;
    grab.setSingleShot(true);
    grab.setInterval(1);
    QObject::connect(&grab, &QTimer::timeout, [&] {
        const double began = Now();
        const QImage now = screen->grabWindow(0, x, y, w, h).toImage();
        const double at = Now();
        grab.start(std::max(1, int((at - began) * 2000.0)));
        if (!last.isNull() && now != last)
            std::printf("change %.6f\n", at);
        else if (last.isNull())
            std::printf("ready %.6f\n", at);
        std::fflush(stdout);
        last = now;
    });
    grab.start();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            application.quit();
            return;
        }
        pending.append(buffer, size_t(got));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.rfind("save ", 0) != 0)
                continue;
            const QString path = QString::fromStdString(line.substr(5));
            const QImage shot = screen->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB888);
            std::printf("%s %s\n", shot.save(path, "PPM") ? "saved" : "unsaved", line.substr(5).c_str());
            std::fflush(stdout);
        }
    });
    return application.exec();
}
