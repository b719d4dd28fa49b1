/*
 * Answers the document manager interface with fixed values and keeps no state, so no call changes
 * what a later one returns.
 */
#pragma once

#include "platform/kernel/CZrDocumentManager.h"

// A document manager that makes, opens and finds nothing; tests override
// what their subject asks of it.
class DocumentManagerStandIn : public CZrDocumentManager
{
public:
    CZrDocument* NewDocument(const CZrString&, const CZrNewDocumentRequest&, const OdString&, const CZrString&) override
    {
        return nullptr;
    }
    CZrDocument* OpenDocument(const CZrString&, const OdCodePageId*, const CZrOpenDocumentRequest&,
                              const OdString&) override
    {
        return nullptr;
    }
    // Leaves the document untouched, so a test that passes one in must still end it itself.
    void CloseDocument(CZrDocument*) override {}
    CZrDocument* GetCurrentDocument() const override { return nullptr; }
    CZrDocument* ActivateByWindow(QWidget*) override { return nullptr; }
    // Hands back its argument, null included, but records nothing: GetCurrentDocument still
    // answers null afterwards.
    CZrDocument* Activate(CZrDocument* d) override { return d; }
    // Goes with GetDocumentAt: a loop up to this count never runs, so override both together.
    int GetDocumentCount() const override { return 0; }
    CZrDocument* GetDocumentAt(int) const override { return nullptr; }
    CZrDocument* GetDocumentByNumber(int) const override { return nullptr; }
    CZrDocument* GetDocumentByName(const CZrString&) const override { return nullptr; }
    CZrDocument* GetDocumentByDatabase(const OdRxObject*) const override { return nullptr; }
    // The reactor is not stored, so it hears of no event.
    void AddReactor(CZrDocumentManagerReactor*) override {}
    void RemoveReactor(CZrDocumentManagerReactor*) override {}
    CZrDocumentIteratorPtr NewIterator() const override { return {}; }
    CZrDocument* ActivateDocumentByWindow(QWidget*) override { return nullptr; }
    CZrDocument* ActivateDocument(CZrDocument* d) override { return d; }
};
