#include "profiles/AliasFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

void ReadAliasFile(const QString& filePath, AliasTable& table)
{
    QDomDocument document;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file, true); // an unreadable file gives an empty document
    file.close();

    const QFileInfo info(filePath);
    const QString backupPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
    if (!QFileInfo::exists(backupPath)) {
        QSaveFile backup(backupPath);
        if (backup.open(QIODevice::WriteOnly)) {
            QTextStream stream(&backup);
            stream.setEncoding(QStringConverter::Utf8);
            document.save(stream, 4, QDomNode::EncodingFromTextStream);
            stream.flush();
            backup.commit();
        }
    }

    for (QDomElement record = document.documentElement().firstChildElement(QStringLiteral("record")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("record"))) {
        table[record.attribute(QStringLiteral("alias")).toUpper()] =
            record.attribute(QStringLiteral("command")).toUpper();
    }
}
