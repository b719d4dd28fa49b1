#include "platform/commands/SaveAsAnswer.h"

#include "platform/drawing/db/OdDbEnums.h"

#include <QRegularExpression>

namespace {

struct FormatWord
{
    const char* word;
    CZrFileData::FileType type;
};

// DWG is known so that a script asking for it fails with the writer's own
// reason instead of saving a file named after the request.
constexpr FormatWord kFormats[] = {
    {"DXF", CZrFileData::kDXF},
    {"DXB", CZrFileData::kDXB},
    {"DWG", CZrFileData::kDWG},
};

struct VersionWord
{
    const char* word;
    OdDb::DwgVersion version;
};

constexpr VersionWord kVersions[] = {
    {"R12", OdDb::vAC12},   {"12", OdDb::vAC12},   {"R2000", OdDb::vAC15}, {"2000", OdDb::vAC15},
    {"R2004", OdDb::vAC18}, {"2004", OdDb::vAC18}, {"R2007", OdDb::vAC21}, {"2007", OdDb::vAC21},
    {"R2010", OdDb::vAC24}, {"2010", OdDb::vAC24}, {"R2013", OdDb::vAC27}, {"2013", OdDb::vAC27},
    {"R2018", OdDb::vAC32}, {"2018", OdDb::vAC32},
};

// A word as a script writes it: the leading "_" of a global keyword is no part of it.
QString Bare(const QString& word)
{
    return word.startsWith(u'_') ? word.mid(1) : word;
}

QString Unquoted(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

} // namespace

SaveAsAnswer ReadSaveAsAnswer(const QString& answer)
{
    static const QRegularExpression kWords(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)(?:\\s+(.*))?$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch words = kWords.match(answer);
    if (words.hasMatch()) {
        const QString format = Bare(words.captured(1));
        const QString version = Bare(words.captured(2));
        for (const FormatWord& f : kFormats) {
            if (format.compare(QLatin1String(f.word), Qt::CaseInsensitive) != 0)
                continue;
            for (const VersionWord& v : kVersions)
                if (version.compare(QLatin1String(v.word), Qt::CaseInsensitive) == 0)
                    return {CZrSaveAsFormat{f.type, int32_t(v.version)}, Unquoted(words.captured(3))};
        }
    }
    return {std::nullopt, answer};
}
