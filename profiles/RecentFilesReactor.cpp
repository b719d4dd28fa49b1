#include "profiles/RecentFilesReactor.h"

#include "profiles/CZrRecentFilesImpl.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"

RecentFilesReactor::~RecentFilesReactor()
{
    Detach();
}

void RecentFilesReactor::Attach(CZrDocumentManager* documentManager, OdEditor* editor)
{
    Detach();
    m_documentManager = documentManager;
    m_editor = editor;
    if (m_documentManager)
        m_documentManager->AddReactor(this);
    if (!m_editor.isNull())
        m_editor->addReactor(static_cast<OdEditorReactor*>(this));
}

void RecentFilesReactor::Detach()
{
    if (m_documentManager)
        m_documentManager->RemoveReactor(this);
    if (!m_editor.isNull())
        m_editor->removeReactor(static_cast<OdEditorReactor*>(this));
    m_documentManager = nullptr;
    m_editor = OdEditorPtr();
}

void RecentFilesReactor::DocumentCreated(CZrDocument* document)
{
    if (!document || document->GetZrDatabase().isNull())
        return;
    // A new drawing's file does not exist yet, so only drawings read from a file are added.
    m_files.DocumentCreated(true, false, document->GetFileName().toQString());
}

void RecentFilesReactor::saveComplete(OdDbDatabase* database, const OdString& fileName)
{
    DatabaseSaved(database, fileName.toQString());
}

void RecentFilesReactor::DatabaseSaved(const OdRxObject* database, const QString& fileName)
{
    // Saves of drawings that belong to no open document (such as block
    // writes to another file) leave the list alone.
    const bool ofOpenDocument =
        m_documentManager && database && m_documentManager->GetDocumentByDatabase(database) != nullptr;
    m_files.SaveComplete(ofOpenDocument, fileName);
}
