// The start-up's plain baseline as a process: a Qt main window with a menu
// bar, a tool bar and a status bar around an empty central widget. It writes
// a frame line to its error output when the central widget first paints, the
// way the program logs its drawn frames; the benchmark ends it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

namespace {
class Canvas : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_painted) {
            m_painted = true;
            std::fprintf(stderr, "frame: 0 entities in 0 ms\n");
            std::fflush(stderr);
        }
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : {"File", "Edit", "View", "Draw", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < 12; ++i)
        tools->addAction(QStringLiteral("T%1").arg(i));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setCentralWidget(new Canvas);
    window.resize(1024, 768);
    window.show();
    return application.exec();
}
