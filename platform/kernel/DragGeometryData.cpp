#include "platform/kernel/DragGeometryData.h"

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <cmath>

namespace DragGeometry
{
namespace
{

const QString kDatabaseFormat = QStringLiteral("DATABASE");
const QString kEntitiesFormat = QStringLiteral("ENTITIES");
const QString kBasePointFormat = QStringLiteral("BASE_POINT");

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
  DragSources().remove(m_key);
}

void SourceScope::Fill(QMimeData& data, const std::vector<OdDbObjectId>& ids, const QString& file,
                       const OdGePoint3d& base) const
{
  data.setText(DropText());
  data.setUrls({QUrl::fromLocalFile(file)});
  data.setData(kDatabaseFormat, ProcessToken() + ':' + m_key);
  QVariantList handles;
  for (const OdDbObjectId& id : ids)
    handles.append(QVariant::fromValue<quint64>(id.handle().value()));
  QByteArray entities;
  {
    QDataStream stream(&entities, QIODevice::WriteOnly);
    stream << handles;
  }
  data.setData(kEntitiesFormat, entities);
  QByteArray point;
  {
    QDataStream stream(&point, QIODevice::WriteOnly);
    stream << QVector<double>{base.x, base.y, base.z};
  }
  data.setData(kBasePointFormat, point);
}

Source Read(const QMimeData& data, bool fromThisProcess)
{
  Source source;
  if (const QList<QUrl> urls = data.urls(); !urls.isEmpty() && urls.first().isLocalFile())
    source.file = urls.first().toLocalFile();
  {
    QVector<double> point;
    QDataStream stream(data.data(kBasePointFormat));
    stream >> point;
    if (stream.status() == QDataStream::Ok && point.size() == 3 && std::isfinite(point[0]) &&
        std::isfinite(point[1]) && std::isfinite(point[2])) {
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
  source.database = DragSources().value(named.mid(colon + 1), nullptr);
  if (!source.database)
    return source;
  QVariantList handles;
  QDataStream stream(data.data(kEntitiesFormat));
  stream >> handles;
  if (stream.status() != QDataStream::Ok)
    return source;
  for (const QVariant& handle : handles) {
    bool ok = false;
    const quint64 value = handle.toULongLong(&ok);
    if (!ok || value == 0)
      continue;
    const OdDbObjectId id = source.database->getOdDbObjectId(OdDbHandle(value));
    if (!id.isNull() && !id.isErased() && !OdDbEntity::cast(id.openObject().get()).isNull())
      source.ids.push_back(id);
  }
  return source;
}

} // namespace DragGeometry
