#include "shared/CZrUIImplEventHandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <atomic>

namespace {

constexpr unsigned kMove = 1;
constexpr unsigned kWheel = 2;
constexpr unsigned kAnyMouse = 4;
constexpr unsigned kKey = 8;

// One word and one lock for the whole process, as every watcher and every
// query share what the user did. Stores take the lock; reads need none for a
// single word (atomic, so the reads are also well defined).
std::atomic<unsigned> g_activity{0};
QMutex g_activityLock;

void Store(unsigned word)
{
    QMutexLocker lock(&g_activityLock);
    g_activity.store(word, std::memory_order_relaxed);
}

unsigned BitsOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        return kMove | kAnyMouse;
    case QEvent::Wheel:
        return kWheel | kAnyMouse;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return kAnyMouse;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return kKey;
    default:
        return 0;
    }
}

class ActivityFilter final : public QObject, public CZrUIImplEventHandler
{
public:
    ActivityFilter() { QCoreApplication::instance()->installEventFilter(this); }
    ~ActivityFilter() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    bool HasActivity(bool anyMouse, bool wheel, bool move, bool key) override
    {
        const unsigned word = g_activity.load(std::memory_order_relaxed);
        return (anyMouse && (word & kAnyMouse)) || (key && (word & kKey)) || (wheel && (word & kWheel)) ||
               (move && (word & kMove));
    }

    void ClearActivity() override { Store(0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const unsigned bits = BitsOf(event->type());
        if (bits != 0) {
            const unsigned old = g_activity.load(std::memory_order_relaxed);
            // A stream of moves costs one locked store until the next clear.
            if ((old | bits) != old)
                Store(old | bits);
        }
        return QObject::eventFilter(watched, event); // only watching: never consumes
    }
};

} // namespace

CZrUIImplEventHandler* CZrUIImplEventHandler::Create()
{
    if (!QCoreApplication::instance())
        return nullptr;
    return new ActivityFilter();
}

unsigned CZrUIImplEventHandler::ActivityWord()
{
    return g_activity.load(std::memory_order_relaxed);
}
