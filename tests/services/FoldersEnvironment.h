#pragma once

#include "services/ServicesLinks.h"

#include <QString>

// The services' surroundings as a test sets them: the user's settings
// folder, the network cache's folder and the proxy cipher key setting, each
// empty (unset) unless the test gives it.
class FoldersEnvironment : public ServicesEnvironment
{
public:
    QString UserAppDataFolder() override { return folder; }
    QString NetworkCacheFolder() override { return cache; }
    QString ProxyCipherKeySetting() override { return key; }
    QString folder;
    QString cache;
    QString key;
};
