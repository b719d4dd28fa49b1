#pragma once

#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The drawing the program is started with, read on a thread of its own while
// the window is built. The thread reads the file once, from the file opened
// when the read starts, into the objects of a database no document holds
// yet, and tells no one: no reactor of the program, meter, command window or
// add-on hears of it (they may not be there yet, and none may run off the
// window's thread). The open of that file takes the database over on the
// window's thread and tells everything there, in the order a read tells it
// (takeOverReadInAdvance); whatever else happens, Drop() ends the thread and
// lets the database go.
class OdDbHostAppServices;

class DrawingReadInAdvance
{
public:
    // `path` names the drawing; nothing is read until Start().
    explicit DrawingReadInAdvance(const QString& path);
    ~DrawingReadInAdvance();
    DrawingReadInAdvance(const DrawingReadInAdvance&) = delete;
    DrawingReadInAdvance& operator=(const DrawingReadInAdvance&) = delete;

    // Whether the path names a file that a DXF open reads (by its suffix).
    bool Readable() const;
    // Opens the file and starts the thread on `database`, made of the
    // program's class on the caller's thread and held by nobody else.
    // `beforeRead` runs on the reading thread before the first object is made
    // (for the database's own listeners, which hear the objects as they are
    // read). A file that does not open starts nothing: its open fails as it
    // would have.
    void Start(OdDbDatabasePtr database, std::function<void(OdDbDatabase*)> beforeRead);
    // Whether `fileName` names the file being read (after Start, until taken).
    bool IsFor(const OdString& fileName) const;
    // The file as it was opened, for the open that takes the read over. The
    // thread reads it until its end, so the one who takes it waits for that
    // (Built, Wait) before touching it.
    OdStreamBuf* Stream() const { return m_stream.get(); }

    // Whether the thread builds a database: false for a file whose first
    // bytes are no DXF text's (a DWG file, an empty one), which the open
    // reads from Stream() as any file (it stands at its start).
    bool Built();
    struct Result
    {
        OdDbDatabasePtr database;
        std::vector<OdString> warnings; // what the read said, in order
        std::exception_ptr failure;     // what the read threw
    };
    // Waits for the read's end, telling `progress` (position, size) on the
    // caller's thread as the read moves on, and hands its result over once.
    Result Wait(const std::function<void(qsizetype, qsizetype)>& progress);
    // Stops the read at its next object, waits for the thread and lets what
    // it made go, here on the caller's thread.
    void Drop();

private:
    void Run(std::function<void(OdDbDatabase*)> beforeRead);
    void Decide(bool builds);

    QString m_path;
    QString m_canonicalPath;
    OdStreamBufPtr m_stream;
    OdDbDatabasePtr m_database;
    std::thread m_thread;
    std::atomic<bool> m_dropped{false};
    std::atomic<qsizetype> m_position{0};
    qsizetype m_size = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_decided = false; // guarded by m_lock
    bool m_builds = false;  // guarded by m_lock
    bool m_done = false;    // guarded by m_lock
    std::vector<OdString> m_warnings;
    std::exception_ptr m_failure;
};

// What `services`' readFile gives for the file `ahead` read, in its place
// (OdError as a read throws it): the database bound to the services, its
// meter moved while the thread ends, the read told, its warnings said and its
// external references resolved. Null for a file `ahead` left to the open (no
// DXF text): the open reads ahead.Stream() as any file.
OdDbDatabasePtr takeOverReadInAdvance(OdDbHostAppServices* services, DrawingReadInAdvance& ahead);
