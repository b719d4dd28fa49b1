#include "modules/layers/LinetypeFile.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// A drawing keeps at most this many dashes per linetype.
constexpr std::size_t kMostDashes = 12;

} // namespace

std::vector<LinetypeDefinition> ReadLinetypeFile(const QString& text, QStringList* skipped)
{
    std::vector<LinetypeDefinition> found;
    LinetypeDefinition pending;
    bool inDefinition = false;
    const auto skip = [&](const QString& name) {
        if (skipped && !name.isEmpty())
            skipped->append(name);
        inDefinition = false;
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            if (inDefinition)
                skip(pending.name); // a header without its pattern line
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            pending = LinetypeDefinition{};
            pending.name = (comma < 0 ? line.mid(1) : line.mid(1, comma - 1)).trimmed();
            pending.description = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
            inDefinition = !pending.name.isEmpty();
            continue;
        }
        if (!inDefinition)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.front().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) != 0 ||
            line.contains(QLatin1Char('['))) {
            skip(pending.name);
            continue;
        }
        bool readable = fields.size() > 1 && std::size_t(fields.size() - 1) <= kMostDashes;
        for (qsizetype i = 1; readable && i < fields.size(); ++i) {
            bool ok = false;
            const double dash = QLocale::c().toDouble(fields[i].trimmed(), &ok);
            readable = ok && std::isfinite(dash) && std::fabs(dash) < 1e6;
            pending.dashes.push_back(dash);
        }
        if (readable)
            found.push_back(pending);
        else
            skip(pending.name);
        inDefinition = false;
    }
    if (inDefinition)
        skip(pending.name);
    return found;
}
