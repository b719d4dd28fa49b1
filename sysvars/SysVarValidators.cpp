#include "sysvars/SysVarValidators.h"

#include "platform/drawing/OdString.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace sysvar_rules {

bool IsBoolean(bool value)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &value, 1);
    return byte == 0 || byte == 1;
}

bool IsValidFolder(const OdString& path)
{
    const QString text = path.toQString();
    if (text.isEmpty())
        return QDir::current().exists();
    const QFileInfo info(text);
    return info.exists() && info.isDir();
}

} // namespace sysvar_rules
