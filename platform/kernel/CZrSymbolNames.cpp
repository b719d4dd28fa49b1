#include "platform/kernel/CZrUtils.h"

namespace {

// Characters that separate a name from a path, a reference or a pattern.
bool IsSeparatingCharacter(QChar c)
{
    static const QString kSeparating = QStringLiteral("<>/\\\":;?*|,=`");
    return kSeparating.contains(c) || c.unicode() < 0x20;
}

} // namespace

bool CZrUtils::IsValidBlockName(const QString& name)
{
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    for (QChar c : name)
        if (IsSeparatingCharacter(c))
            return false;
    return true;
}

bool CZrUtils::IsValidXRefName(const QString& name)
{
    return IsValidBlockName(name) && !name.endsWith(QLatin1Char('.'));
}
