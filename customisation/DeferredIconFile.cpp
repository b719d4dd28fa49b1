#include "customisation/DeferredIconFile.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <memory>

namespace {

// Vector drawings by their names, as Qt's icon modules take them.
bool IsVectorDrawingName(const QString& path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".svg.gz"), Qt::CaseInsensitive);
}

bool HoldsAnImage(const QString& path)
{
    if (!IsVectorDrawingName(path))
        return QImageReader(path).canRead();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    // A compressed drawing is taken by its compression's mark.
    return head.startsWith("\x1f\x8b") || head.contains("<svg");
}

// Shared by the copies Qt makes of an icon, so the file is read once.
struct LoadedIcon
{
    QString path;
    QIcon icon;
    bool loaded = false;

    QIcon& get()
    {
        if (!loaded) {
            loaded = true;
            icon = QIcon(path);
        }
        return icon;
    }
};

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<LoadedIcon> icon) : m_icon(std::move(icon)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return m_icon->get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().availableSizes(mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().addFile(fileName, size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().addPixmap(pixmap, mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconFile"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_icon); }

private:
    std::shared_ptr<LoadedIcon> m_icon;
};

} // namespace

QIcon DeferredIconFile(const QString& path)
{
    if (!HoldsAnImage(path))
        return QIcon();
    auto loaded = std::make_shared<LoadedIcon>();
    loaded->path = path;
    return QIcon(new DeferredIconEngine(std::move(loaded)));
}
