/*
 * Looks up hatch patterns by type, name and measurement, loading pattern files when they are
 * needed. Parsed patterns are kept in m_cache, one map for each pairing of measurement and type,
 * which appendPatterns and retrievePattern both fill through loadFile and parsePatterns. A lookup
 * tries the cache first, then the files that belong to the type, then the built-in patterns.
 * Finding files depends on the service given to setApplicationService.
 */
#include "platform/drawing/db/OdHatchPatternManager.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <numbers>

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject)

namespace {
constexpr double kRadians = std::numbers::pi / 180.0;

std::u16string keyOf(const OdString& name)
{
    // Folding the case makes pattern names match however they are written; storing and looking up
    // must both go through this key.
    return odFoldCase(name.text());
}

// The patterns every drawing can use without a file.
const char kBuiltInPatterns[] = "*SOLID, Solid fill\n"
                                "*ANSI31, Lines at 45 degrees\n"
                                "45, 0,0, 0,.125\n";
} // namespace

void OdHatchPatternManager::setApplicationService(OdDbBaseHostAppServices* services)
{
    m_services = services;
}

int OdHatchPatternManager::parsePatterns(const QString& text, std::map<std::u16string, OdHatchPattern>& into)
{
    // Counts headers, not lines, so a pattern without any line, such as SOLID, is included.
    int count = 0;
    OdHatchPattern* current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        const qsizetype comment = line.indexOf(u';');
        if (comment >= 0)
            line.truncate(comment);
        // Trimming also removes the carriage return left by files with Windows line ends.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'*')) {
            // The name ends at the first comma: "*ANSI31, Lines at 45 degrees" gives ANSI31.
            const QString name = line.mid(1).section(u',', 0, 0).trimmed();
            if (name.isEmpty()) {
                // Dropping the current pattern keeps the lines under a nameless header from
                // joining the pattern before it.
                current = nullptr;
                continue;
            }
            // Pointers to map values survive later insertions, so current stays valid. Clearing
            // makes a repeated name replace the earlier definition instead of adding to it.
            current = &into[keyOf(OdString(name))];
            current->clear();
            ++count;
            continue;
        }
        if (!current)
            continue; // a line outside any pattern
        const QStringList fields = line.split(u',');
        if (fields.size() < 5)
            continue; // not a pattern line: passed over
        std::vector<double> values;
        bool ok = true;
        for (const QString& f : fields) {
            bool fieldOk = false;
            const double v = f.trimmed().toDouble(&fieldOk);
            // One field that is not a finite number discards the whole line; an empty field, as
            // after a trailing comma, counts as such.
            ok = ok && fieldOk && std::isfinite(v);
            values.push_back(v);
        }
        if (!ok)
            continue;
        OdHatchPatternLine patternLine;
        // The first five fields are angle, base point and offset, and any further ones are dashes.
        // "45, 0,0, 0,.125" becomes about 0.785 radians, base (0, 0), offset (0, 0.125) and no
        // dashes.
        patternLine.angle = values[0] * kRadians;
        patternLine.basePoint = OdGePoint2d(values[1], values[2]);
        patternLine.patternOffset = OdGeVector2d(values[3], values[4]);
        patternLine.dashes.assign(values.begin() + 5, values.end());
        current->push_back(patternLine);
    }
    return count;
}

OdResult OdHatchPatternManager::loadFile(std::map<std::u16string, OdHatchPattern>& cache, const OdString& fileName)
{
    OdString path;
    if (m_services)
        path = m_services->findFile(fileName, nullptr, OdDbHostAppServicesFind::kPatternFile);
    // Also the outcome when no service has been set, since the path then stays empty.
    if (path.isEmpty())
        return eCantOpenFile;
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return eCantOpenFile;
    // Adds to what the cache already holds; a file without any pattern still counts as loaded.
    parsePatterns(QString::fromUtf8(file.readAll()), cache);
    return eOk;
}

OdResult OdHatchPatternManager::appendPatterns(OdHatchPatternType::Type type, const OdString& fileName,
                                               OdDb::MeasurementValue measurement)
{
    // The type is an index into m_cache below, so values outside the range must stop here.
    if (type < OdHatchPatternType::kUserDefined || type > OdHatchPatternType::kCustomDefined)
        return eInvalidInput;
    return loadFile(m_cache[measurement == OdDb::kMetric ? 1 : 0][type], fileName);
}

OdResult OdHatchPatternManager::retrievePattern(OdHatchPatternType::Type type, const OdString& name,
                                                OdDb::MeasurementValue measurement, OdHatchPattern& pattern)
{
    if (type < OdHatchPatternType::kUserDefined || type > OdHatchPatternType::kCustomDefined || name.isEmpty())
        return eInvalidInput;
    auto& cache = m_cache[measurement == OdDb::kMetric ? 1 : 0][type];
    const std::u16string key = keyOf(name);
    auto found = cache.find(key);
    if (found == cache.end()) {
        // Stays as it is for user-defined patterns, which have no file of their own to load.
        OdResult res = eKeyNotFound;
        if (type == OdHatchPatternType::kCustomDefined) {
            // File names keep their case on this system; pattern names do not.
            for (const OdString& candidate : {name, name.toUpper(), name.toLower()}) {
                // For Brick this tries Brick.pat, BRICK.pat and brick.pat, and stops at the first
                // file that loads, whether or not it contains the pattern.
                res = loadFile(cache, candidate + OdString(u".pat"));
                if (res == eOk)
                    break;
            }
        } else if (type == OdHatchPatternType::kPreDefined)
            res = loadFile(cache, OdString(measurement == OdDb::kMetric ? u"patternsiso.pat" : u"patterns.pat"));
        found = cache.find(key);
        // Built-in patterns come last, so a definition from a file wins over them. The one found
        // is added to the cache and the next lookup ends there.
        if (found == cache.end() && type != OdHatchPatternType::kCustomDefined) {
            std::map<std::u16string, OdHatchPattern> builtIn;
            parsePatterns(QString::fromLatin1(kBuiltInPatterns), builtIn);
            auto b = builtIn.find(key);
            if (b != builtIn.end())
                found = cache.emplace(key, b->second).first;
        }
        // Tells a file that could not be opened from one that was read but lacks the name; the
        // caller's pattern is left untouched in both cases.
        if (found == cache.end())
            return res == eCantOpenFile ? eCantOpenFile : eKeyNotFound;
    }
    pattern = found->second;
    return eOk;
}

// Drops appended patterns as well as loaded ones, but keeps the service, so later lookups can read
// the files again.
void OdHatchPatternManager::clear()
{
    for (auto& perMeasurement : m_cache)
        for (auto& perType : perMeasurement)
            perType.clear();
}
