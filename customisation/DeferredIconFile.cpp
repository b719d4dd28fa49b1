#include "customisation/DeferredIconFile.h"

#include "customisation/FileStamp.h"
#include "shared/PrivateFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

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
    if (!IsVectorDrawingName(path)) {
        // Asked first of the reader its name's suffix names: left to find the
        // format, a reader loads every image module to ask each one.
        QImageReader named(path, QFileInfo(path).suffix().toLower().toLatin1());
        named.setAutoDetectImageFormat(false);
        return named.canRead() || QImageReader(path).canRead();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    // A compressed drawing is taken by its compression's mark.
    return head.startsWith("\x1f\x8b") || head.contains("<svg");
}

// The store's form: numbers as this machine holds them (the file never leaves
// it), then each picture's file name, its stamp, the size it was asked at and
// its premultiplied pixels. Raised whenever the form changes.
constexpr quint32 kIconPicturesMark = 0x4F495043;
constexpr quint32 kIconPicturesVersion = 1;
// A file written within the last seconds could be written again within the
// same tick of the file times, keeping its stamp: its pictures wait.
constexpr qint64 kIconSettledMs = 2000;
// Larger than any icon a tool bar or menu asks for; a larger count is damage.
constexpr quint32 kIconPictureMaxSide = 1024;

// Past this size a store keeps only the pictures this run drew or took: the
// pictures of files no longer in use (another profile's) go. The store is read
// whole at the first icon drawn; the shipped tool bars' pictures take 60 KB.
constexpr qint64 kIconPicturesKeptBytes = 1024 * 1024;

// Begins the names of made icons' pictures, which no file's path does.
const QLatin1Char kMadeIconMark('\x01');

struct KeptIconPicture
{
    FileStamp stamp;
    QImage image;
    // Drawn or taken this run.
    bool used = false;
};

QString IconPictureKey(const QString& path, const QSize& size)
{
    return path + QLatin1Char('\n') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

class IconPictureStore
{
public:
    static IconPictureStore& Instance()
    {
        static IconPictureStore store;
        return store;
    }

    void SetFolder(const QString& folder)
    {
        if (folder == m_folder)
            return;
        WriteIfDue();
        m_folder = folder;
        m_read = false;
        m_pictures.clear();
        m_files.clear();
    }

    bool Find(const QString& path, const FileStamp& stamp, const QSize& size, QImage& image)
    {
        if (m_folder.isEmpty())
            return false;
        ReadOnce();
        const auto found = m_pictures.find(IconPictureKey(path, size));
        if (found == m_pictures.end() || !(found->stamp == stamp))
            return false;
        found->used = true;
        image = found->image;
        return true;
    }

    // Whether a picture is kept of the file as it is now: it held an image
    // then and is unchanged, its stamp (the one its pictures are kept with)
    // given back. Only files the store knows are looked at.
    bool Holds(const QString& path, FileStamp& stamp)
    {
        if (m_folder.isEmpty())
            return false;
        ReadOnce();
        const auto found = m_files.constFind(path);
        return found != m_files.cend() && FileStampOf(path, stamp) && found.value() == stamp;
    }

    void Keep(const QString& path, const FileStamp& stamp, const QSize& size, const QImage& image)
    {
        const qint64 settled = (QDateTime::currentMSecsSinceEpoch() - kIconSettledMs) * 1000000;
        if (m_folder.isEmpty() || image.isNull() || stamp.modified >= settled)
            return;
        ReadOnce();
        m_pictures.insert(IconPictureKey(path, size),
                          {stamp, image.convertToFormat(QImage::Format_ARGB32_Premultiplied), true});
        m_files.insert(path, stamp);
        // Written once the pictures of this paint are all drawn.
        if (!m_writeDue && QCoreApplication::instance()) {
            m_writeDue = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [] { Instance().WriteIfDue(); });
        }
    }

    void WriteIfDue()
    {
        if (!std::exchange(m_writeDue, false) || m_folder.isEmpty())
            return;
        QByteArray out;
        const auto number = [&out](auto value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
        number(kIconPicturesMark);
        number(kIconPicturesVersion);
        // Pictures of files changed or gone since are left out.
        QHash<QString, std::optional<FileStamp>> current;
        std::vector<std::pair<QString, const KeptIconPicture*>> kept;
        qint64 bytes = 0;
        for (const KeptIconPicture& picture : m_pictures)
            bytes += picture.image.sizeInBytes();
        const bool onlyUsed = bytes > kIconPicturesKeptBytes;
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
            if (onlyUsed && !it->used)
                continue;
            const QString path = it.key().left(it.key().lastIndexOf(QLatin1Char('\n')));
            if (path.startsWith(kMadeIconMark)) {
                kept.emplace_back(it.key(), &*it);
                continue;
            }
            auto now = current.constFind(path);
            if (now == current.cend()) {
                FileStamp stamp;
                now = current.insert(path, FileStampOf(path, stamp) ? std::optional(stamp) : std::nullopt);
            }
            if (*now == it->stamp)
                kept.emplace_back(it.key(), &*it);
        }
        number(quint32(kept.size()));
        for (const auto& [key, picture] : kept) {
            number(quint32(key.size()));
            out.append(reinterpret_cast<const char*>(key.constData()), key.size() * qsizetype(sizeof(QChar)));
            out.append(reinterpret_cast<const char*>(&picture->stamp), sizeof picture->stamp);
            const QImage& image = picture->image;
            number(quint32(image.width()));
            number(quint32(image.height()));
            for (int y = 0; y < image.height(); ++y)
                out.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
        }
        if (!MakeMissingFolders(m_folder))
            return;
        QSaveFile file(StorePath());
        if (!file.open(QIODevice::WriteOnly) || !MakePrivate(file) || file.write(out) != out.size()) {
            file.cancelWriting();
            return;
        }
        file.commit();
    }

private:
    QString StorePath() const { return QDir(m_folder).filePath(QStringLiteral("icon-pictures")); }

    void ReadOnce()
    {
        if (std::exchange(m_read, true))
            return;
        QFile file(StorePath());
        if (!file.open(QIODevice::ReadOnly))
            return;
        QHash<QString, KeptIconPicture> read;
        const QByteArray bytes = file.readAll();
        // A damaged or older store is passed over whole: its pictures are drawn again.
        if (!ReadStore(bytes, read))
            return;
        m_pictures = std::move(read);
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
            m_files.insert(it.key().left(it.key().lastIndexOf(QLatin1Char('\n'))), it->stamp);
    }

    static bool ReadStore(const QByteArray& bytes, QHash<QString, KeptIconPicture>& pictures)
    {
        const char* at = bytes.constData();
        const char* const end = at + bytes.size();
        const auto left = [&] { return std::size_t(end - at); };
        const auto take = [&](void* to, std::size_t size) {
            if (left() < size)
                return false;
            std::memcpy(to, at, size);
            at += size;
            return true;
        };
        quint32 mark = 0;
        quint32 version = 0;
        quint32 count = 0;
        if (!take(&mark, sizeof mark) || mark != kIconPicturesMark || !take(&version, sizeof version) ||
            version != kIconPicturesVersion || !take(&count, sizeof count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            quint32 length = 0;
            if (!take(&length, sizeof length) || length > left() / sizeof(QChar))
                return false;
            QString key(qsizetype(length), Qt::Uninitialized);
            take(key.data(), length * sizeof(QChar));
            KeptIconPicture picture;
            quint32 width = 0;
            quint32 height = 0;
            if (!take(&picture.stamp, sizeof picture.stamp) || !take(&width, sizeof width) ||
                !take(&height, sizeof height) || width == 0 || height == 0 || width > kIconPictureMaxSide ||
                height > kIconPictureMaxSide || left() < std::size_t(width) * height * 4)
                return false;
            picture.image = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
            if (picture.image.isNull())
                return false;
            for (int y = 0; y < int(height); ++y)
                take(picture.image.scanLine(y), std::size_t(width) * 4);
            pictures.insert(key, std::move(picture));
        }
        return at == end;
    }

    QString m_folder;
    bool m_read = false;
    bool m_writeDue = false;
    QHash<QString, KeptIconPicture> m_pictures;
    // The files of the kept pictures with their stamps.
    QHash<QString, FileStamp> m_files;
};

// Shared by the copies Qt makes of an icon, so the file is read once.
struct LoadedIcon
{
    // The icon's file; for an icon made by `make`, the name its pictures are kept under.
    QString path;
    std::function<QIcon()> make;
    QIcon icon;
    bool loaded = false;
    // Pictures were added to it: no longer the one file's.
    bool added = false;
    bool stamped = false;
    bool hasStamp = false;
    FileStamp stamp;
    // The pictures drawn or taken this run, by the size asked and the mode.
    std::map<std::tuple<int, int, int>, QPixmap> pictures;

    QIcon& get()
    {
        if (!loaded) {
            loaded = true;
            icon = make ? make() : QIcon(path);
        }
        return icon;
    }

    // The icon as its own engine draws it in its plain mode at `size`, from
    // the store when the file is the one the kept picture was drawn from.
    QPixmap Plain(const QSize& size)
    {
        const std::tuple<int, int, int> key(size.width(), size.height(), int(QIcon::Normal));
        if (const auto found = pictures.find(key); found != pictures.end())
            return found->second;
        // A made icon's name says all its pictures depend on: its stamp is none.
        if (!std::exchange(stamped, true))
            hasStamp = make || FileStampOf(path, stamp);
        IconPictureStore& store = IconPictureStore::Instance();
        QImage image;
        QPixmap picture;
        if (hasStamp && store.Find(path, stamp, size, image)) {
            picture = QPixmap::fromImage(image);
        } else {
            picture = get().pixmap(size, QIcon::Normal, QIcon::Off);
            if (hasStamp && !picture.isNull())
                store.Keep(path, stamp, size, picture.toImage());
        }
        pictures.emplace(key, picture);
        return picture;
    }

    // Every mode and state from the plain picture, as the icon engines make
    // them for a file of one picture: the style's own change of it.
    QPixmap Drawn(const QSize& size, QIcon::Mode mode)
    {
        QPixmap picture = Plain(size);
        if (mode == QIcon::Normal || picture.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return picture;
        const std::tuple<int, int, int> key(size.width(), size.height(), int(mode));
        if (const auto found = pictures.find(key); found != pictures.end())
            return found->second;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        return pictures.emplace(key, generated.isNull() ? picture : generated).first->second;
    }
};

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<LoadedIcon> icon) : m_icon(std::move(icon)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Both of Qt's engines draw the picture of the rectangle's size in pixels.
        if (OnePicture() && painter->device() && painter->device()->devicePixelRatio() == 1.0) {
            painter->drawPixmap(rect, m_icon->Drawn(rect.size(), mode));
            return;
        }
        m_icon->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return OnePicture() ? m_icon->Drawn(size, mode) : m_icon->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (OnePicture() && scale == 1.0)
            return m_icon->Drawn(size, mode);
        return m_icon->get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return OnePicture() ? m_icon->Drawn(size, mode).size() : m_icon->get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon->get().availableSizes(mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().addFile(fileName, size, mode, state);
        m_icon->added = true;
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon->get().addPixmap(pixmap, mode, state);
        m_icon->added = true;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconFile"); }
    // Qt clones an engine only to change the copy: the copy's file is read
    // apart from the one it was copied from.
    QIconEngine* clone() const override { return new DeferredIconEngine(std::make_shared<LoadedIcon>(*m_icon)); }

private:
    // Pictures added to the icon have modes of their own: Qt's engine answers.
    bool OnePicture() const { return !m_icon->added; }

    std::shared_ptr<LoadedIcon> m_icon;
};

} // namespace

QIcon DeferredIconFile(const QString& path)
{
    auto loaded = std::make_shared<LoadedIcon>();
    loaded->path = path;
    // A file drawn before and unchanged since is not opened to be asked: its
    // stamp, wanted for its picture anyway, answers.
    if (IconPictureStore::Instance().Holds(path, loaded->stamp))
        loaded->stamped = loaded->hasStamp = true;
    else if (!HoldsAnImage(path))
        return QIcon();
    return QIcon(new DeferredIconEngine(std::move(loaded)));
}

void KeepIconPicturesIn(const QString& folder)
{
    IconPictureStore::Instance().SetFolder(folder);
}

QIcon DeferredMadeIcon(const QString& name, std::function<QIcon()> make)
{
    auto loaded = std::make_shared<LoadedIcon>();
    loaded->path = kMadeIconMark + name;
    loaded->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(loaded)));
}
