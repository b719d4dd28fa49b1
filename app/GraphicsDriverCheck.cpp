// The graphics driver checked against the render library's list once the
// main window exists, with the preferences that remember the answer.
#include "app/GraphicsDriverCheck.h"

#include "app/CZrApplication.h"
#include "app/ProgramComposition.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/render/CZrDriverBlacklist.h"
#include "platform/resources/CZrResources.h"
#include "profiles/CZrPreferencesGroups.h"
#include "services/CZrSystemServicesImpl.h"

#include "shared/PrivateFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

// The graphics driver against the render library's list, warned about at most once.
void CheckGraphicsDriver(CZrApplication& application)
{
    ProgramComposition& parts = application.Composition();
    // Read once before anything below can clear the preference, so both checks judge by the same
    // value: after Ignore the stored setting is already false, yet the back-buffer branch still
    // sees true.
    const bool checkBackBuffer =
        parts.SystemPreference([](CZrPreferencesSystem& system) { return system.GetCheckBackBufferIssues(); });
    CZrIncrementalTimerHelper timer("main: CZrDriverBlacklist", true, true);
    CZrDriverBlacklist blacklist;
    if (blacklist.IsDriverBlackListed()) {
        const CZrResources resources;
        QString text = QCoreApplication::translate(
                           "CZrOverallWindowGL",
                           "Your graphics driver version (%1) is known to be very unstable and can cause unexpected "
                           "graphics artifacts or even crashes. Please update your graphics driver.")
                           .arg(blacklist.GetBlackListedDriverInfo());
        const QString support = resources.getDriverProblemsSupportUrl();
        // The help paragraph is added only when the resources name an address; otherwise the text
        // ends after the advice to update.
        if (!support.isEmpty())
            text += QCoreApplication::translate("CZrOverallWindowGL", "<p>Visit for help: <a href=\"%1\">%1</a></p>")
                        .arg(support);
        // With the preference off, the && stops before the box is shown and the answer counts as
        // not aborted. Abort is the default button.
        const bool abort =
            checkBackBuffer &&
            CZrMessageBox::critical(nullptr,
                                    QCoreApplication::translate("CZrOverallWindowGL", "Driver incompatibility"), text,
                                    QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Abort) == QMessageBox::Abort;
        // Aborting leaves the preference set, so a later start with the same driver can warn
        // again. Ignore clears it, which is what keeps the warning from coming back.
        if (abort)
            application.GetSystemServices().Quit(0);
        else
            parts.SetSystemPreference([](CZrPreferencesSystem& system) { system.SetCheckBackBufferIssues(false); });
    }
    if (CZrHostAppServicesImpl* host = parts.HostServices()) {
        if (blacklist.IsBackBufferProblem() && checkBackBuffer) {
            host->setDEBUGMODE(0);
            parts.SetSystemPreference([](CZrPreferencesSystem& system) { system.SetCheckBackBufferIssues(false); });
        }
        const auto options = host->getDEVOPTIONS();
        // Only the bit with value 8 is added and the other options are kept: 5 becomes 13, while
        // 12 already has the bit and is not written again.
        if (blacklist.IsIntelProblem() && (options & 8) == 0)
            host->setDEVOPTIONS(options | 8);
    }
    // The folders the program makes for its own files are the user's alone.
    MakeMissingFolders(QFileInfo(blacklist.InfoFilePath()).path());
    // Written whether or not a problem was found, and only after its folder has been made.
    blacklist.WriteGLInfoFile(true);
}
