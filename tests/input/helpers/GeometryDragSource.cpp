// Another program dragging a drawing file: a small window that, when pressed,
// starts a drag with the text "._DROPGEOMETRY", the file's URL, and the drag
// formats filled with data that means nothing outside its own process (an
// unknown token, handles of entities the drop target may have, a base point
// far from the file's). Prints the drop's action when the drag is over and
// ends a few seconds later.
//
//   geometry_drag_source <drawing file>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSourceWindow : public QWidget
{
public:
    explicit DragSourceWindow(QString file) : m_file(std::move(file))
    {
        setWindowTitle(QStringLiteral("Geometry drag source"));
        setFixedSize(160, 90);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        data->setText(QStringLiteral("._DROPGEOMETRY"));
        data->setUrls({QUrl::fromLocalFile(m_file)});
        data->setData(QStringLiteral("DATABASE"), QByteArrayLiteral("0123456789abcdef:0123456789abcdef"));
        data->setData(QStringLiteral("ENTITIES"), QByteArrayLiteral("1 2 3 20 21 22 23 24 25 26 27 28 29 2A 2B 2C"));
        data->setData(QStringLiteral("BASE_POINT"), QByteArrayLiteral("-5000 -5000 0"));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        std::printf("drop action %d\n", int(action));
        std::fflush(stdout);
        // The drop target fetches the data from this program after the drag
        // itself is over: stay a while, as a program that goes on would.
        QTimer::singleShot(4000, qApp, &QApplication::quit);
    }

private:
    QString m_file;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: geometry_drag_source <drawing file>\n");
        return 2;
    }
    DragSourceWindow window(QString::fromLocal8Bit(argv[1]));
    window.show();
    return application.exec();
}
