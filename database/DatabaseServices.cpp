/*
 * Answers the database layer's questions by going from the system services through the document
 * manager to a document, with a fallback wherever a link is null. Callers reach these answers
 * through GetDatabaseServices, which prefers an installed object over the built-in one. Installing
 * swaps one global pointer that has no locking, and nested scopes must end in reverse order to
 * restore it correctly.
 */
#include "database/DatabaseServices.h"

#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A null database gives null without asking the manager.
CZrDocument* DocumentOf(const OdRxObject* database)
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    return manager && database ? manager->GetDocumentByDatabase(database) : nullptr;
}

CZrDocument* ActiveDocument()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    return manager ? manager->GetCurrentDocument() : nullptr;
}

// Not owned: an installed object must outlive the scope that installed it.
DatabaseServices* g_installed = nullptr;

} // namespace

void SystemDatabaseServices::WriteToCommandWindow(const CZrString& text)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteToCommandWindow(text, ActiveDocument());
}

void SystemDatabaseServices::WriteLineToCommandWindow(const CZrString& text)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteLineToCommandWindow(text, ActiveDocument());
}

int SystemDatabaseServices::MessageBox(const CZrString& text, const CZrString& caption, int flags)
{
    CZrSystemServices* services = GetZrSystemServices();
    // Without services the answer is 2, the Windows value for Cancel, so no caller takes silence
    // for consent.
    return services ? services->MessageBox(text, caption, flags) : 2;
}

const OdRxObject* SystemDatabaseServices::ActiveDocumentDatabase()
{
    CZrDocument* document = ActiveDocument();
    return document ? document->GetZrDatabase().get() : nullptr;
}

CZrString SystemDatabaseServices::ActiveCommandName()
{
    CZrDocument* document = ActiveDocument();
    CZrCommandContext* context = document ? document->GetCommandContext() : nullptr;
    return context ? context->GetCommandName() : CZrString();
}

CZrString SystemDatabaseServices::ProgramName()
{
    CZrSystemServices* services = GetZrSystemServices();
    // The cast of a null host is null too, so missing services and a host of another type share
    // the fallback name.
    auto* host = dynamic_cast<OdDbBaseHostAppServices*>(services ? services->GetHostAppServices() : nullptr);
    return host ? CZrString(host->program().c_str()) : CZrString(u"Orvel");
}

QString SystemDatabaseServices::TemporaryFolder()
{
    CZrSystemServices* services = GetZrSystemServices();
    return UndoSpillFolder(services ? services->GetHostAppServices() : nullptr);
}

bool SystemDatabaseServices::HasDocument(const OdRxObject* database)
{
    return DocumentOf(database) != nullptr;
}

QString UndoSpillFolder(const CZrHostAppServices* host)
{
    const QString prefix = host ? host->getTEMPPREFIX().toQString() : QString();
    if (!prefix.isEmpty()) {
        // Checked on each call, so a folder that has since vanished or become read-only gives way
        // to the system's. Cleaning drops a trailing separator: "/tmp/undo/" becomes "/tmp/undo".
        const QFileInfo folder(prefix);
        if (folder.isDir() && folder.isWritable())
            return QDir::cleanPath(QDir::fromNativeSeparators(prefix));
    }
    return QDir::tempPath();
}

DatabaseServices& GetDatabaseServices()
{
    static SystemDatabaseServices systemServices;
    return g_installed ? *g_installed : systemServices;
}

ScopedDatabaseServices::ScopedDatabaseServices(DatabaseServices* services) : m_previous(g_installed)
{
    // Null is allowed and puts the built-in services in force for this scope, even inside another
    // installation.
    g_installed = services;
}

ScopedDatabaseServices::~ScopedDatabaseServices()
{
    g_installed = m_previous;
}
