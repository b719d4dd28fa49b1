// Reads the system clipboard as another program would and prints, for each
// format named, one line: the format, a tab and its bytes in base64 ("-" when
// the clipboard has no such entry).
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    for (int i = 1; i < argc; ++i) {
        const QString format = QString::fromLocal8Bit(argv[i]);
        const QByteArray line = data && data->hasFormat(format) ? data->data(format).toBase64() : QByteArray("-");
        std::printf("%s\t%s\n", argv[i], line.constData());
    }
    std::fflush(stdout);
    return 0;
}
