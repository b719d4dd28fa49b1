/*
 * Guesses a drawing's type from marker text near the start of its data, without parsing the
 * format.
 */
#include "services/DrawingTypeRecognition.h"

#include <QFile>

QString RecogniseDrawingTypeFromBytes(const QByteArray& firstBytes)
{
    QString kept;
    for (const char byte : firstBytes.left(100)) {
        const QChar c = QChar::fromLatin1(byte);
        if (c.isLetterOrNumber())
            kept += c;
    }
    if (kept.startsWith(QStringLiteral("AC"), Qt::CaseInsensitive))
        return QStringLiteral("dwg");
    // Must follow the prefix test, because text that starts with AC also contains it: "AC1027" is
    // dwg, while "0SECTION2HEADER9ACADVER" gets here and is dxf.
    if (kept.contains(QStringLiteral("AC"), Qt::CaseInsensitive))
        return QStringLiteral("dxf");
    if (kept.startsWith(QStringLiteral("DWF"), Qt::CaseInsensitive))
        return QStringLiteral("dwf");
    if (kept.contains(QStringLiteral("ZEMB"), Qt::CaseInsensitive))
        return QStringLiteral("vkr");
    return {};
}

QString RecogniseDrawingType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(100);
    if (bytes.isEmpty())
        return {};
    return RecogniseDrawingTypeFromBytes(bytes);
}
