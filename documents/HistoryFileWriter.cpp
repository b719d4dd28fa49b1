#include "documents/HistoryFileWriter.h"

#include <QSaveFile>

bool WriteHistoryFile(const QString& path, const QString& text)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
