// The start-up's floor as a process: a bare Qt main window with what the
// program's first frame shows, built by Qt alone in the cheapest way Qt
// offers: the menu bar with the program's menus, its tool bars on their
// first start with as many buttons (icons drawn in memory, never read from
// a file) and property lists, the drawing's window maximised in the
// document area with its Model and sheet tabs, a command window docked
// along the bottom and a status bar of drafting toggles. It writes a frame
// line to its error output when the drawing's area first paints, the way the
// program logs its drawn frames; the benchmark ends it.
//
// Kept to the program's first start: when the shipped menus or tool bars
// change (app/resources/default_files/UI/english/menu.xml), the tables below
// follow, or the start-up rows compare unlike windows.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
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

// The menus and the tool bars the program shows at its first start.
constexpr const char* kMenus[] = {"File", "Edit", "Draw", "Modify", "Dimension", "Format", "View", "Tools", "Help"};

struct ToolBarShape
{
    const char* name;
    Qt::ToolBarArea area;
    int buttons;
    int lists; // the property lists (layer, colour, linetype, lineweight)
};

constexpr ToolBarShape kToolBars[] = {
    {"Standard", Qt::TopToolBarArea, 5, 0},   {"Layers", Qt::TopToolBarArea, 7, 0},
    {"Properties", Qt::TopToolBarArea, 0, 4}, {"Draw", Qt::LeftToolBarArea, 15, 0},
    {"Modify", Qt::LeftToolBarArea, 18, 0},
};

// A button's picture, drawn rather than read: the least an icon can cost.
QIcon DrawnIcon(int i)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(40, 40, 40));
    painter.drawLine(2, 13, 13, 2 + i % 11);
    return QIcon(picture);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : kMenus)
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    int icon = 0;
    for (const ToolBarShape& shape : kToolBars) {
        auto* bar = new QToolBar(QString::fromLatin1(shape.name));
        for (int i = 0; i < shape.buttons; ++i, ++icon)
            bar->addAction(DrawnIcon(icon), QStringLiteral("T%1").arg(icon));
        for (int i = 0; i < shape.lists; ++i) {
            auto* list = new QComboBox;
            list->addItem(QStringLiteral("ByLayer"));
            list->setMinimumWidth(150);
            bar->addWidget(list);
        }
        window.addToolBar(shape.area, bar);
    }

    auto* drawing = new QWidget;
    auto* layout = new QVBoxLayout(drawing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new Canvas, 1);
    auto* sheets = new QTabBar;
    for (const char* sheet : {"Model", "Layout1", "Layout2"})
        sheets->addTab(QString::fromLatin1(sheet));
    layout->addWidget(sheets);
    // The drawing's window in the document area, maximised as the
    // program's is: its window buttons then sit in the menu bar.
    auto* documents = new QMdiArea;
    QMdiSubWindow* document = documents->addSubWindow(drawing);
    document->setWindowTitle(QStringLiteral("Drawing1.dxf"));
    document->showMaximized();
    window.setCentralWidget(documents);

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
