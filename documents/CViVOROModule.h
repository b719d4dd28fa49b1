#pragma once

#include "platform/lisp/ViVOROInterface.h"

#include <QLibrary>

// The LISP engine module of the process: libVIVORO.so, loaded once at start-up
// from the program's own folder by its absolute path (never through a search
// path or the working folder), and unloaded at shut-down.
class CViVOROModule
{
public:
    // The folder searched; the program folder when empty.
    explicit CViVOROModule(QString folder = QString());
    virtual ~CViVOROModule();

    CViVOROModule(const CViVOROModule&) = delete;
    CViVOROModule& operator=(const CViVOROModule&) = delete;

    virtual bool Load();
    virtual void Unload();
    // An engine instance, or null without the module or its export.
    virtual ViVOROEngine* CreateEngine();
    virtual void DeleteEngine(ViVOROEngine* engine);

    bool IsLoaded() const { return m_library.isLoaded(); }
    QString FilePath() const;

private:
    QString m_folder;
    QLibrary m_library;
};
