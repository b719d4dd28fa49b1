/*
 * Answers without a services object: the program's folder and file path come from CZrUtils, the
 * documents folder from Qt, a language folder name exists for two numbers, and the file search
 * finds nothing.
 */
#include "profiles/FileLocationServices.h"

#include "platform/kernel/CZrUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

QString FileLocationServices::ProgramFolder() const
{
    return CZrUtils::applicationDirPath().toQString();
}

QString FileLocationServices::ApplicationFilePath() const
{
    return CZrUtils::applicationFilePath().toQString();
}

QString FileLocationServices::LanguageFolderName(int language) const
{
    // Without the customisation model: English for language 2, the system
    // locale's two-letter name for 0.
    QString name;
    // Any number but 2 and 0 leaves the name empty; with the system locale "de_DE", 0 gives
    // "/de/".
    if (language == 2)
        name = QStringLiteral("en");
    else if (language == 0)
        name = QLocale::system().name().left(2);
    if (name.isEmpty())
        return {};
    return QStringLiteral("/") + name + QStringLiteral("/");
}

QString FileLocationServices::DocumentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString FileLocationServices::FindFile(const QString&, int) const
{
    return {};
}
