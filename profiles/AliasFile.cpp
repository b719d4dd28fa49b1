#include "profiles/AliasFile.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

namespace {

// The (alias, command) of each "record" element directly below the document
// element, in the file's order; none when the file is not well-formed XML.
std::vector<std::pair<QString, QString>> ReadRecords(const QByteArray& content)
{
    std::vector<std::pair<QString, QString>> records;
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth == 2 && reader.qualifiedName() == u"record") {
                const QXmlStreamAttributes attributes = reader.attributes();
                records.emplace_back(attributes.value(QStringLiteral("alias")).toString(),
                                     attributes.value(QStringLiteral("command")).toString());
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        records.clear();
    return records;
}

} // namespace

void ReadAliasFile(const QString& filePath, AliasTable& table)
{
    QByteArray content;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll(); // an unreadable file has no records
    file.close();

    const QFileInfo info(filePath);
    const QString backupPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
    if (!QFileInfo::exists(backupPath)) {
        QSaveFile backup(backupPath);
        // The copy is the user's alone, as every file the program writes is.
        if (backup.open(QIODevice::WriteOnly) && MakePrivate(backup)) {
            backup.write(content);
            backup.commit();
        }
    }

    for (const auto& [alias, command] : ReadRecords(content))
        table[alias.toUpper()] = command.toUpper();
}
