#pragma once

#include <QString>
#include <QStringList>

// The names under which drawings and their pictures travel on the clipboard.
// A mime type belongs to a name when it begins with it (letter case counts),
// so a type with a parameter appended still finds its format.
namespace ClipboardFormatNames {

inline const QString& EmbedSource()
{
    static const QString name = QStringLiteral("Embed Source");
    return name;
}
inline const QString& ObjectDescriptor()
{
    static const QString name = QStringLiteral("Object Descriptor");
    return name;
}
inline const QString& EnhancedMetafile()
{
    static const QString name = QStringLiteral("Enhanced Metafile");
    return name;
}
inline const QString& WindowsMetafile()
{
    static const QString name = QStringLiteral("Windows Metafile");
    return name;
}
inline const QString& Bitmap()
{
    static const QString name = QStringLiteral("Bitmap");
    return name;
}

// The drawing-data names, oldest first; the last is the one a copy writes.
inline const QStringList& DrawingData()
{
    static const QStringList names = {QStringLiteral("Orvel.Drawing.1"), QStringLiteral("Orvel.Drawing.2"),
                                      QStringLiteral("Orvel.Drawing.3"), QStringLiteral("Orvel.Drawing.4"),
                                      QStringLiteral("Orvel.Drawing.5")};
    return names;
}
inline const QString& NewestDrawingData()
{
    return DrawingData().last();
}

// The first of `names` that `mimeType` begins with; empty when none.
inline QString Matching(const QString& mimeType, const QStringList& names)
{
    for (const QString& name : names)
        if (mimeType.startsWith(name, Qt::CaseSensitive))
            return name;
    return {};
}

} // namespace ClipboardFormatNames
