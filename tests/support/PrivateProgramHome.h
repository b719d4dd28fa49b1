#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A private home for runs of the real program: its own configuration, data,
// runtime and working folders, so runs never share profiles or find each
// other's instance.
class PrivateProgramHome
{
public:
    PrivateProgramHome()
    {
        for (const char* sub : {"config", "data", "runtime", "work"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Writes a file into the working folder and answers its path.
    QString Script(const QString& name, const QString& text) const
    {
        QFile file(Path(QStringLiteral("work/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return file.fileName();
    }

    // The environment of a run: offscreen, no "OrvelArgs", the private folders
    // and, when asked, the private home as HOME too.
    QProcessEnvironment ProgramEnvironment(bool withHome = false) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OrvelArgs");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (withHome)
            environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        return environment;
    }

    QTemporaryDir home;
};
