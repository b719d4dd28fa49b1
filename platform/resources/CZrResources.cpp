/*
 * Supplies the program's identity texts as fixed literals, apart from the version, which is read
 * from VersionInfo on each call.
 */
#include "platform/resources/CZrResources.h"

#include "platform/win/VersionInfo.h"

QString CZrResources::getProgramName() const
{
    return QStringLiteral("Orvel");
}

QString CZrResources::getProgramNamePretty() const
{
    // The same text is written out separately in getProgramName and getVSTAHostId, so changing it
    // here leaves those two as they are.
    return QStringLiteral("Orvel");
}

QString CZrResources::getManufacturer() const
{
    return QStringLiteral("Orvel Developers");
}

QString CZrResources::getUrl() const
{
    // A reserved documentation domain: the program contacts no real host by default.
    return QStringLiteral("orvel.example.org");
}

QString CZrResources::getMainUIFileName() const
{
    return QStringLiteral("menu.xml");
}

QString CZrResources::getVSTAHostId() const
{
    return QStringLiteral("Orvel");
}

QString CZrResources::getLegacyFormatExtension() const
{
    // The dot is part of the value, so callers must not add another.
    return QStringLiteral(".vkr");
}

QString CZrResources::getVersion() const
{
    return VersionInfo::current().productVersion;
}
