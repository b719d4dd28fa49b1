#include "shared/CZrUIImplEventHandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <atomic>

namespace {

constexpr unsigned kActivityMove = 1;
constexpr unsigned kActivityWheel = 2;
constexpr unsigned kActivityAnyMouse = 4;
constexpr unsigned kActivityKey = 8;

// One word and one lock for the whole process, as every watcher and every
// query share what the user did. Stores take the lock; reads need none for a
// single word (atomic, so the reads are also well defined).
std::atomic<unsigned> g_activity{0};
QMutex g_activityLock;

void StoreActivity(unsigned word)
{
    QMutexLocker lock(&g_activityLock);
    g_activity.store(word, std::memory_order_relaxed);
}

unsigned ActivityBitsOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        return kActivityMove | kActivityAnyMouse;
    case QEvent::Wheel:
        return kActivityWheel | kActivityAnyMouse;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return kActivityAnyMouse;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return kActivityKey;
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
        return (anyMouse && (word & kActivityAnyMouse)) || (key && (word & kActivityKey)) ||
               (wheel && (word & kActivityWheel)) || (move && (word & kActivityMove));
    }

    void ClearActivity() override { StoreActivity(0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const unsigned bits = ActivityBitsOf(event->type());
        if (bits != 0) {
            const unsigned old = g_activity.load(std::memory_order_relaxed);
            // A stream of moves costs one locked store until the next clear.
            if ((old | bits) != old)
                StoreActivity(old | bits);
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
