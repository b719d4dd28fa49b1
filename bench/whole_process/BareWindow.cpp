// The start-up's floor as a process: a bare Qt main window with what the
// program's first frame shows (a menu bar, a tool bar, the drawing's area
// with its Model and sheet tabs, a command window docked along the bottom
// and a status bar of drafting toggles), built by Qt alone. It writes a frame
// line to its error output when the drawing's area first paints, the way the
// program logs its drawn frames; the benchmark ends it.
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {
class Canvas : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The program's drawing background: a watched region of the screen
        // sees the floor's picture arrive as it sees the program's.
        painter.fillRect(rect(), QColor(33, 40, 48));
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
    for (const char* title : {"File", "Edit", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    QToolBar* tools = window.addToolBar(QStringLiteral("Standard"));
    for (int i = 0; i < 12; ++i)
        tools->addAction(QStringLiteral("T%1").arg(i));

    auto* drawing = new QWidget;
    auto* layout = new QVBoxLayout(drawing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new Canvas, 1);
    auto* sheets = new QTabBar;
    for (const char* sheet : {"Model", "Layout1", "Layout2"})
        sheets->addTab(QString::fromLatin1(sheet));
    layout->addWidget(sheets);
    window.setCentralWidget(drawing);

    auto* command = new QDockWidget(QStringLiteral("Command"));
    auto* commandArea = new QWidget;
    auto* commandLayout = new QVBoxLayout(commandArea);
    commandLayout->addWidget(new QPlainTextEdit);
    auto* input = new QLineEdit(QStringLiteral("Command: "));
    commandLayout->addWidget(input);
    command->setWidget(commandArea);
    window.addDockWidget(Qt::BottomDockWidgetArea, command);

    for (const char* toggle : {"Snap", "Grid", "Ortho", "Polar", "ESnap", "ETrack", "LWeight", "Model"}) {
        auto* button = new QToolButton;
        button->setText(QString::fromLatin1(toggle));
        button->setCheckable(true);
        window.statusBar()->addPermanentWidget(button);
    }
    // The program's window, maximised at its first start and then as it was
    // left, has the size Qt gives a window whose contents ask for more than
    // the screen: two thirds of it, where no window manager maximises. The
    // floor draws the same area, and is maximised alike.
    const QSize screen = window.screen()->availableGeometry().size();
    window.resize(screen.width() * 2 / 3, screen.height() * 2 / 3);
    window.showMaximized();
    input->setFocus();
    return application.exec();
}
