/*
 * Writes a drag of drawing entities into mime data and reads it back. A scope files its drawing in
 * a process-wide table under a random key for as long as it lives, and filling the data writes
 * that key behind the process's token. Reading takes the file and base point from any drag, but
 * resolves the drawing and its entities only when token and key both match, so the scope must
 * still exist when the drop is read.
 */
#include "platform/kernel/DragGeometryData.h"

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <QHash>
#include <QIODevice>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>
#include <QVector>

#include <cmath>

namespace DragGeometry {
namespace {

const QString kDatabaseFormat = QStringLiteral("DATABASE");
const QString kEntitiesFormat = QStringLiteral("ENTITIES");
const QString kBasePointFormat = QStringLiteral("BASE_POINT");

// Sixteen random bytes become 32 hex digits, which never contain the colon that parts token and
// key.
QByteArray RandomHex()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

// This process's token: only data that carries it may name drawings here.
const QByteArray& ProcessToken()
{
    static const QByteArray token = RandomHex();
    return token;
}

QHash<QByteArray, OdDbDatabase*>& DragSources()
{
    static QHash<QByteArray, OdDbDatabase*> sources;
    return sources;
}

} // namespace

QString DropText()
{
    return QStringLiteral("._DROPGEOMETRY");
}

bool IsGeometryDrag(const QMimeData& data)
{
    return data.hasText() && data.text().compare(DropText(), Qt::CaseInsensitive) == 0;
}

SourceScope::SourceScope(OdDbDatabase* database) : m_key(RandomHex()), m_held(database)
{
    if (database)
        DragSources().insert(m_key, database);
}

SourceScope::~SourceScope()
{
    // The key is removed before the member lets go of the drawing, so the table never outlasts
    // this scope's hold on it.
    DragSources().remove(m_key);
}

void SourceScope::Fill(QMimeData& data, const std::vector<OdDbObjectId>& ids, const QString& file,
                       const OdGePoint3d& base) const
{
    data.setText(DropText());
    data.setUrls({QUrl::fromLocalFile(file)});
    data.setData(kDatabaseFormat, ProcessToken() + ':' + m_key);
    // Handles and the base point travel as plain text: a reader never sizes
    // anything by a count the data itself claims.
    QByteArray entities;
    // Each handle is written in hex with a space after it, so 255 gives "ff "; the last space is
    // trimmed off below.
    for (const OdDbObjectId& id : ids)
        entities += QByteArray::number(id.handle().value(), 16) + ' ';
    data.setData(kEntitiesFormat, entities.trimmed());
    // Seventeen significant digits bring a double back exactly.
    data.setData(kBasePointFormat, QByteArray::number(base.x, 'g', 17) + ' ' + QByteArray::number(base.y, 'g', 17) +
                                       ' ' + QByteArray::number(base.z, 'g', 17));
}

Source Read(const QMimeData& data, bool fromThisProcess)
{
    Source source;
    if (const QList<QUrl> urls = data.urls(); !urls.isEmpty() && urls.first().isLocalFile())
        source.file = urls.first().toLocalFile();
    {
        const QList<QByteArray> words = data.data(kBasePointFormat).split(' ');
        double point[3] = {0.0, 0.0, 0.0};
        // Missing data does not split into three words, and the first word that fails to parse
        // ends the loop; either way hasBase stays false.
        bool ok = words.size() == 3;
        for (qsizetype i = 0; ok && i < 3; ++i)
            point[i] = words[i].toDouble(&ok);
        // Text such as "nan" or "inf" parses as a double, so it is turned away here.
        if (ok && std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2])) {
            source.base = OdGePoint3d(point[0], point[1], point[2]);
            source.hasBase = true;
        }
    }
    if (!fromThisProcess)
        return source;
    const QByteArray named = data.data(kDatabaseFormat);
    const qsizetype colon = named.indexOf(':');
    if (colon < 0 || named.left(colon) != ProcessToken())
        return source;
    // A key whose scope has ended is not found and gives null, leaving only the file and base
    // point.
    source.database = DragSources().value(named.mid(colon + 1), nullptr);
    if (!source.database)
        return source;
    const QList<QByteArray> handles = data.data(kEntitiesFormat).split(' ');
    for (const QByteArray& handle : handles) {
        bool ok = false;
        const quint64 value = handle.toULongLong(&ok, 16);
        // An empty or malformed word is skipped without giving up the rest.
        if (!ok || value == 0)
            continue;
        const OdDbObjectId id = source.database->getOdDbObjectId(OdDbHandle(value));
        if (!id.isNull() && !id.isErased() && !OdDbEntity::cast(id.openObject().get()).isNull())
            source.ids.push_back(id);
    }
    return source;
}

} // namespace DragGeometry
