// Everything here may run inside a signal handler of a process in any state:
// only async-signal-safe calls (write, _Fork, alarm, waitpid, kill, nanosleep,
// clock_gettime, sigaction, sigprocmask, raise, _exit) and lock-free atomics.
#include "platform/crash/CrashHandlers.h"

#include "platform/crash/CZrCrashManager.h"

#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <ctime>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
// Large enough for the report's Qt code in the child, which runs on this stack;
// reserved, so only the pages touched cost memory.
constexpr std::size_t kAlternateStackSize = 8 * 1024 * 1024;

std::atomic<bool> g_reportClaimed{false};
std::atomic<CZrCrashManager*> g_manager{nullptr};
std::atomic<unsigned> g_timeLimitSeconds{30};
std::atomic<void (*)()> g_childHeapSwitch{nullptr};
int g_noticeDescriptor = -1;
void* g_alternateStack = nullptr;
stack_t g_previousStack{};
struct sigaction g_previousActions[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
bool g_installed = false;

static_assert(std::atomic<bool>::is_always_lock_free, "the one-report flag must be usable from a signal handler");

bool ClaimReportFlag()
{
    return !g_reportClaimed.exchange(true);
}

void WriteText(const char* text)
{
    if (g_noticeDescriptor < 0)
        return;
    std::size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0) {
        const ssize_t written = ::write(g_noticeDescriptor, text, length);
        if (written <= 0) {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void WriteNumber(unsigned long value)
{
    char digits[24];
    int at = sizeof(digits) - 1;
    digits[at] = '\0';
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && at > 0);
    WriteText(digits + at);
}

void RestoreDefaultAction(int signalNumber)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

double MonotonicSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Waits for the child; past the time limit (plus a margin for its own alarm)
// it is killed, so the failing process never hangs here.
void WaitForChild(pid_t child)
{
    const double deadline = MonotonicSeconds() + g_timeLimitSeconds.load() + 2.0;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return;
        if (MonotonicSeconds() > deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            WriteText("The crash report took too long and was stopped.\n");
            return;
        }
        timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// A fault inside malloc may hold its locks; fork() would take them for its
// fork handlers and hang. _Fork runs no handlers and is safe in a signal
// handler; the child may still hang on such a lock, which its alarm ends.
pid_t ForkFromHandler()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

const char* SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "";
    }
}

void OnFatalSignal(int signalNumber, siginfo_t*, void*)
{
    const int savedErrno = errno;
    if (ClaimReportFlag()) {
        WriteText("Fatal signal ");
        WriteNumber(static_cast<unsigned long>(signalNumber));
        WriteText(": writing a crash report.\n");
        CrashHandlers::RunReportInChild(signalNumber, 0);
    }
    // The process ends as it would have without us: by this same signal.
    RestoreDefaultAction(signalNumber);
    errno = savedErrno;
    ::raise(signalNumber);
}

QString ExceptionDescription()
{
    try {
        if (std::exception_ptr pending = std::current_exception())
            std::rethrow_exception(pending);
        return QStringLiteral("std::terminate without an exception");
    } catch (const std::exception& failure) {
        return QStringLiteral("uncaught exception: %1").arg(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        return QStringLiteral("uncaught exception of an unknown type");
    }
}

[[noreturn]] void OnTerminate()
{
    CZrCrashManager* manager = g_manager.load();
    if (manager && ClaimReportFlag()) {
        // On this path the program's objects are whole: the callback runs
        // here, on the failing thread, and may ask the user.
        try {
            manager->RunReport(ExceptionDescription(), 0, true);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

namespace CrashHandlers {

bool ClaimReport()
{
    return ClaimReportFlag();
}

void SetTimeLimitSeconds(unsigned seconds)
{
    g_timeLimitSeconds = seconds ? seconds : 1;
}

void SetChildHeapSwitch(void (*switchHeap)())
{
    g_childHeapSwitch = switchHeap;
}

void RunReportInChild(int signalNumber, uint32_t code)
{
    CZrCrashManager* manager = g_manager.load();
    if (!manager)
        return;
    const pid_t child = ForkFromHandler();
    if (child < 0) {
        WriteText("No crash report: the report process could not start.\n");
        return;
    }
    if (child == 0) {
        // The failure may lie in the heap itself (corrupted, or locked by the
        // thread that failed): the child's allocations go elsewhere first.
        if (void (*switchHeap)() = g_childHeapSwitch.load())
            switchHeap();
        // A hang in the report ends the child by the alarm's default action.
        RestoreDefaultAction(SIGALRM);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        ::sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
        ::alarm(g_timeLimitSeconds.load());
        const QString reason =
            signalNumber
                ? QStringLiteral("signal %1 (%2)").arg(signalNumber).arg(QLatin1String(SignalName(signalNumber)))
                : QStringLiteral("exception code 0x%1").arg(QString::number(code, 16).toUpper());
        manager->RunReport(reason, code, false);
        ::_exit(0);
    }
    WaitForChild(child);
}

bool Install(CZrCrashManager* manager)
{
    if (g_installed) {
        g_manager = manager;
        return true;
    }
    g_noticeDescriptor = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    g_alternateStack = ::mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (g_alternateStack == MAP_FAILED) {
        g_alternateStack = nullptr;
    } else {
        stack_t stack{};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = kAlternateStackSize;
        stack.ss_flags = 0;
        ::sigaltstack(&stack, &g_previousStack);
    }
    g_manager = manager;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
    g_previousTerminate = std::set_terminate(&OnTerminate);
    g_installed = true;
    return true;
}

void Uninstall()
{
    if (!g_installed)
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_alternateStack) {
        ::sigaltstack(&g_previousStack, nullptr);
        ::munmap(g_alternateStack, kAlternateStackSize);
        g_alternateStack = nullptr;
    }
    if (g_noticeDescriptor >= 0)
        ::close(g_noticeDescriptor);
    g_noticeDescriptor = -1;
    g_manager = nullptr;
    g_installed = false;
}

bool IsInstalled()
{
    return g_installed;
}

} // namespace CrashHandlers
