#pragma once

#include "platform/com/ComTypes.h"

#include <QMap>
#include <QString>

class RegistryStore;

// Runs registry scripts in the class library's registrar syntax: nested keys with
// "= s 'text'" default values, "val name = s 'text'" named values, and the
// NoRemove, ForceRemove and Delete flags. "%NAME%" placeholders are replaced
// before the script is read (names compared without regard to case).
class Registrar
{
public:
    explicit Registrar(RegistryStore& registry) : m_registry(registry) {}

    void AddReplacement(const QString& name, const QString& value) { m_replacements[name.toUpper()] = value; }
    // The script's root "HKCR" is written under HKEY_CURRENT_USER\Software\Classes.
    void SetPerUser(bool perUser) { m_perUser = perUser; }

    HRESULT Register(const QString& script);
    HRESULT Unregister(const QString& script);

private:
    HRESULT Run(const QString& script, bool registering);
    QString Expanded(const QString& script) const;

    RegistryStore& m_registry;
    QMap<QString, QString> m_replacements;
    bool m_perUser = false;
};
