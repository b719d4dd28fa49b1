/*
 * Collects TrueType faces into a list and picks from it the face a descriptor means. fromSystem
 * adds the faces of a given folder before those fontconfig lists, and findByDescriptor keeps the
 * earlier of two equal matches, so the order of adding is part of the result. One database is
 * shared by the whole process: install sets a ready one, installMaker leaves a function that the
 * first instance call runs, and uninstall drops both. Changes to that shared state happen under
 * its lock, while readers who find the atomic pointer set go without it.
 */
#include "platform/kernel/CZrTTFDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>

CZrTTFStyle::CZrTTFStyle(const QString& path, int faceIndex, const QString& typeface, const QString& styleName,
                         bool bold, bool italic)
    : m_path(path), m_faceIndex(faceIndex), m_family{typeface, QFileInfo(path).fileName()}, m_styleName(styleName),
      m_bold(bold), m_italic(italic)
{}

bool CZrTTFStyle::isFromFile(const OdString& path) const
{
    const QString asked = QDir::fromNativeSeparators(path.toQString());
    if (asked.isEmpty())
        return false;
    if (QFileInfo(asked).isAbsolute())
        return QFileInfo(asked) == QFileInfo(m_path);
    // A relative path is cut down to its last part, so "fonts/Arial.ttf" asks the same as
    // "arial.ttf".
    return QFileInfo(asked).fileName().compare(m_family.fileName, Qt::CaseInsensitive) == 0;
}

namespace {
// The installed database, or its maker until it is first asked for. Text is
// drawn on the view's band threads as well, so the first ask is guarded.
struct Installed
{
    std::mutex lock;
    std::unique_ptr<CZrTTFDatabase> database;
    std::function<std::unique_ptr<CZrTTFDatabase>()> maker;
    // Mirrors database.get() for reads without the lock and owns nothing; null sends instance() to
    // the lock.
    std::atomic<CZrTTFDatabase*> ready{nullptr};
};

Installed& installed()
{
    static Installed state;
    return state;
}

QString text(FcPattern* pattern, const char* object)
{
    // The string belongs to the pattern; fromUtf8 copies it, so the result outlives the font set.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

int number(FcPattern* pattern, const char* object, int fallback)
{
    // Fontconfig leaves the value alone when the property is absent, so the fallback stands.
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// TrueType faces only; named instances of variable fonts are not separate faces.
void addFaces(CZrTTFDatabase& database, FcFontSet* set)
{
    if (!set)
        return;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        if (text(face, FC_FONTFORMAT) != QLatin1String("TrueType"))
            continue;
        const int index = number(face, FC_INDEX, 0);
        // Fontconfig keeps the instance number in the upper 16 bits and the face number in the
        // lower: 0x00000001 is the second face of a collection and stays, 0x00020000 is an
        // instance of face 0 and is skipped.
        if (index >> 16)
            continue;
        const QString path = text(face, FC_FILE);
        const QString family = text(face, FC_FAMILY);
        if (path.isEmpty() || family.isEmpty())
            continue;
        // Weights below FC_WEIGHT_BOLD, semi-bold among them, count as not bold, and an oblique
        // face counts as italic.
        database.addStyle(CZrTTFStyle(path, index & 0xFFFF, family, text(face, FC_STYLE),
                                      number(face, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD,
                                      number(face, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN));
    }
}
} // namespace

CZrTTFDatabase* CZrTTFDatabase::instance()
{
    Installed& state = installed();
    if (CZrTTFDatabase* database = state.ready.load(std::memory_order_acquire))
        return database;
    const std::lock_guard<std::mutex> guard(state.lock);
    // Asked again under the lock: a thread that waited here finds the database made and does not
    // run the maker twice. The maker runs with the lock held, so it must not call instance() or
    // the install functions itself.
    if (!state.database && state.maker) {
        state.database = state.maker();
        state.maker = nullptr;
    }
    state.ready.store(state.database.get(), std::memory_order_release);
    return state.database.get();
}

void CZrTTFDatabase::install(std::unique_ptr<CZrTTFDatabase> database)
{
    Installed& state = installed();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.maker = nullptr;
    state.database = std::move(database);
    state.ready.store(state.database.get(), std::memory_order_release);
}

void CZrTTFDatabase::installMaker(std::function<std::unique_ptr<CZrTTFDatabase>()> maker)
{
    Installed& state = installed();
    const std::lock_guard<std::mutex> guard(state.lock);
    // Cleared before the database is destroyed, so that a new reader goes to the lock and waits.
    // Pointers handed out earlier are not kept alive.
    state.ready.store(nullptr, std::memory_order_release);
    state.database.reset();
    state.maker = std::move(maker);
}

void CZrTTFDatabase::uninstall()
{
    Installed& state = installed();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.ready.store(nullptr, std::memory_order_release);
    state.maker = nullptr;
    state.database.reset();
}

std::unique_ptr<CZrTTFDatabase> CZrTTFDatabase::fromSystem(const QString& fontsFolder)
{
    auto database = std::make_unique<CZrTTFDatabase>();
    if (!FcInit())
        return database;
    if (!fontsFolder.isEmpty()) {
        const QDir folder(fontsFolder);
        for (const QFileInfo& file : folder.entryInfoList(
                 {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.TTF"), QStringLiteral("*.TTC")},
                 QDir::Files, QDir::Name)) {
            FcFontSet* set = FcFontSetCreate();
            const QByteArray path = QFile::encodeName(file.absoluteFilePath());
            FcFileScan(set, nullptr, nullptr, nullptr, reinterpret_cast<const FcChar8*>(path.constData()), FcTrue);
            addFaces(*database, set);
            FcFontSetDestroy(set);
        }
    }
    // The object set lists what each result carries; a property addFaces reads but this list lacks
    // would look absent there.
    FcPattern* pattern = FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, static_cast<char*>(nullptr));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT,
                                            static_cast<char*>(nullptr));
    FcFontSet* system = FcFontList(nullptr, pattern, objects);
    addFaces(*database, system);
    if (system)
        FcFontSetDestroy(system);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return database;
}

QStringList CZrTTFDatabase::getFamilyNames() const
{
    QStringList names;
    for (const CZrTTFStyle& style : m_styles)
        if (!names.contains(style.family().typeface, Qt::CaseInsensitive))
            names << style.family().typeface;
    return names;
}

// The result points into m_styles, so a later addStyle may leave it dangling.
const CZrTTFStyle* CZrTTFDatabase::findByDescriptor(const OdTtfDescriptor& descriptor, bool fileMustMatch) const
{
    const QString typeface = descriptor.typeface().toQString();
    const OdString& file = descriptor.fileName();
    if (typeface.isEmpty() && file.isEmpty())
        return nullptr;
    const bool checkFile = !file.isEmpty() && (fileMustMatch || typeface.isEmpty());
    const CZrTTFStyle* best = nullptr;
    int bestScore = -1;
    for (const CZrTTFStyle& style : m_styles) {
        if (!typeface.isEmpty() && style.family().typeface.compare(typeface, Qt::CaseInsensitive) != 0)
            continue;
        if (checkFile && !style.isFromFile(file))
            continue;
        // The face whose weight and slant match best; the first of equals.
        const int score = (style.isBold() == descriptor.isBold()) * 2 +
                          (style.isItalic() == descriptor.isItalic()) * 2 + (style.faceIndex() == 0);
        // Bold and italic count 2 each and face 0 of a file counts 1, so the face number decides
        // only between equal styles. Asked for bold upright, a bold upright face 1 scores 4 and
        // beats a regular upright face 0 with 3. Starting from -1 lets a face with score 0 still
        // be returned.
        if (score > bestScore) {
            best = &style;
            bestScore = score;
        }
    }
    return best;
}
