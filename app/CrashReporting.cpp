/*
 * Gets the crash manager ready before any failure and tells the user about a report left by the
 * last run. The installing function first gathers the version, proxy file and folders, then sets
 * the reports folder, and only then installs the manager with its callback. Without a manager it
 * stops early. The uninstalling function is the counterpart and acts only on a manager that is
 * installed.
 */
#include "app/CrashReporting.h"

#include "app/CZrApplication.h"
#include "app/ProgramLogFolder.h"
#include "app/ProgramComposition.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/crash/CZrCrashManager.h"
#include "platform/resources/CZrResources.h"
#include "platform/win/PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

void InstallCrashReporting(CZrApplication& application)
{
    const CZrResources resources;
    CZrSystemServicesImpl& services = application.GetSystemServices();
    const QString version = services.GetVersionString().toQString();
    // The path alone: the network access manager is made on first use.
    const QString proxyFile = services.ProxyConfigFilePath();
    CZrCrashManager* manager = GetCrashManager();
    if (!manager)
        return;
    const QString messages = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QDir::separator() +
                                                      QStringLiteral("messages") + QDir::separator());
    // The folder gets a closing slash only when it lacks one: "/tmp/a" becomes "/tmp/a/", while
    // "/tmp/a/" stays as it is.
    QString temporary = ProgramTemporaryFolder(application.Composition().Profiles());
    if (!temporary.endsWith(QLatin1Char('/')))
        temporary += QLatin1Char('/');
    // Reports are kept below the user's state folder, which logging out does
    // not empty (the runtime folder would go, the temporary one may).
    const QString reports = UserStateFolder() + QStringLiteral("/crash-reports");
    // When the private folder can't be made, no reports folder is set and no old report is looked
    // for, but the manager is still installed below.
    if (MakePrivateFolder(reports)) {
        manager->SetReportsFolder(reports);
        const QString untold = CZrCrashManager::TakeUntoldReport(reports);
        if (!untold.isEmpty()) {
            QString text = QCoreApplication::translate("CrashReporting",
                                                       "The last run of the program failed; its crash report is in %1")
                               .arg(QDir::toNativeSeparators(untold));
            // What became of the drawings open then: where their recovery copies are.
            for (const QString& note : CZrCrashManager::ReportNotes(untold))
                text += QLatin1Char('\n') + note;
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
            // The message is escaped for the host window, since a path or note holding "<" or "&"
            // would otherwise be read as markup; stderr gets the plain text.
            application.Composition().WriteHostMessage(CZrString(text.toHtmlEscaped()));
        }
    }
    const int options[5] = {1, 2, 3, 0, 0};
    manager->Install(resources.getProgramName(), version, &CZrApplication::CrashCallback,
                     resources.getCrashReportEmail(), resources.getCrashReportTitle(), resources.getCrashScriptUrl(),
                     options, nullptr, QString(), messages, QDir::toNativeSeparators(temporary), proxyFile);
}

void UninstallCrashReporting()
{
    if (CZrCrashManager* manager = GetCrashManager(); manager && manager->IsInstalled())
        manager->Uninstall();
}
