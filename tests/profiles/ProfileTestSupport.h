#pragma once

#include "profiles/ProfileMessages.h"
#include "profiles/ProfileSeams.h"
#include "profiles/XmlSettingsFormat.h"
#include "shared/CZrSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

class RecordingMessages final : public ProfileMessages
{
public:
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// Stands in for the host services: keeps one "live" variable and records
// when it is saved or loaded.
class RecordingVariables final : public ProfileVariables
{
public:
    void SaveVariables(CZrSettings& settings) override
    {
        ++saves;
        settings.SetValue(QStringLiteral("variables"), QStringLiteral("GRIDMODE"), gridMode);
    }
    void LoadVariables(CZrSettings& settings) override
    {
        ++loads;
        gridMode = settings.GetValue<int>(QStringLiteral("variables"), QStringLiteral("GRIDMODE"));
    }
    int gridMode = 0;
    int saves = 0;
    int loads = 0;
};

inline QByteArray ReadBytes(const QString& path)
{
    // An empty result can mean an empty file or one that could not be opened.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing creates the file but not its folder, so the folder comes first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline SettingsKeyMap ReadKeys(const QString& path)
{
    SettingsKeyMap map;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ReadXmlFile(file, map);
    // The reader's verdict is dropped, so a missing file gives an empty map.
    return map;
}

inline void WriteKeys(const QString& path, const SettingsKeyMap& map)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        WriteXmlFile(file, map);
}

inline QString TestDataPath(const QString& relative)
{
    // The environment variable wins over the path compiled in.
    QString root = QString::fromLocal8Bit(qgetenv("ORVEL_TEST_DATA"));
    if (root.isEmpty())
        root = QStringLiteral(ORVEL_PROFILES_TEST_DATA); // run outside CTest
    return QDir(root).filePath(relative);
}

// Readable failure output.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
