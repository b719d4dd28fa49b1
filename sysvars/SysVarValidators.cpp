/*
 * Tests a proposed folder against the file system at the moment of the call.
 */
#include "sysvars/SysVarValidators.h"

#include "platform/drawing/OdString.h"

#include <QDir>
#include <QFileInfo>

namespace sysvar_rules {

bool IsValidFolder(const OdString& path)
{
    const QString text = path.toQString();
    // QFileInfo on an empty string would report nonexistence.
    if (text.isEmpty())
        return QDir::current().exists();
    const QFileInfo info(text);
    return info.exists() && info.isDir();
}

} // namespace sysvar_rules
