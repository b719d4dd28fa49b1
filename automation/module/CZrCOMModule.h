#pragma once

#include "platform/com/ComObjects.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

// The automation server's module: the process entry, registration of the server
// ("RegServer", "UnregServer" and their per-user forms), the class objects of
// the creatable classes, and the lock monitor that ends a process started for
// clients once their last object is gone.
class CZrCOMModule
{
public:
    using ProgramMain = int (*)(int, char**);

    static CZrCOMModule& Instance();

    // The process entry: a registration switch registers or unregisters and ends
    // with that step's result, without running the program; otherwise the program's
    // main runs and its result is the exit code.
    int Entry(int argc, char** argv, ProgramMain programMain);

    // Only the arguments after the program path are scanned; the first switch
    // word after "-" or "/" that matches decides. True when the program is to run.
    bool ParseCommandLine(const QStringList& arguments, HRESULT* result);

    HRESULT RegisterServer(bool perUser);
    HRESULT UnregisterServer(bool perUser);

    // Once the services exist; revoked after the program's main loop.
    HRESULT RegisterClassObjects();
    HRESULT RevokeClassObjects();

    // The quiet period after the last object went, and the pause after main.
    void SetTimeouts(std::chrono::milliseconds timeout, std::chrono::milliseconds pause);
    // Starts watching the lock count; a drop to zero quits the event loop after the
    // quiet period unless a new object came meanwhile. Quits at most once.
    void StartMonitor();
    void StopMonitor();
    bool QuitPosted() const { return m_quitPosted; }

    QString ModulePath() const;
    void SetModulePath(const QString& path) { m_modulePath = path; }

private:
    CZrCOMModule();
    void LastUnlock();
    void QuietPeriodEnded();

    QString m_modulePath;
    std::chrono::milliseconds m_timeout{5000};
    std::chrono::milliseconds m_pause{1000};
    std::vector<uint32_t> m_classCookies;
    QPointer<QTimer> m_monitor; // belongs to the application object, which goes first
    bool m_quitPosted = false;
    bool m_perUser = false;
};

// The AppID text of the server.
inline constexpr const char* kAutomationAppId = "1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2";
