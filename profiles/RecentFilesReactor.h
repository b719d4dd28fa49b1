#pragma once

#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/drawing/OdEditorImpl.h"

class CZrDocumentManager;
class CZrRecentFilesImpl;

// Keeps the recent-file list up to date: a document created on a file and a
// save of an open document's drawing put that file at the front of the list.
// Attached to the document manager and the editor for the profile manager's
// lifetime between start-up and shut-down.
class RecentFilesReactor final : public CZrDocumentManagerReactor, public CZrEditorReactor
{
public:
    explicit RecentFilesReactor(CZrRecentFilesImpl& files) : m_files(files) {}
    ~RecentFilesReactor() override;

    RecentFilesReactor(const RecentFilesReactor&) = delete;
    RecentFilesReactor& operator=(const RecentFilesReactor&) = delete;

    // Either source may be null (no documents or no editor yet).
    void Attach(CZrDocumentManager* documentManager, OdEditor* editor);
    void Detach();

    void addRef() override {}
    void release() override {}

    void DocumentCreated(CZrDocument* document) override;
    void saveComplete(OdDbDatabase* database, const OdString& fileName) override;
    // What saveComplete does, for any database object.
    void DatabaseSaved(const OdRxObject* database, const QString& fileName);

private:
    CZrRecentFilesImpl& m_files;
    CZrDocumentManager* m_documentManager = nullptr;
    OdEditorPtr m_editor; // held, so detaching never reaches a destroyed editor
};
