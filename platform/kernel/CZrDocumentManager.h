#pragma once

#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrDocumentIterator.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>

class CZrDocument;
class CZrDocumentManagerReactor;
class QWidget;

// The request of a new drawing. First-phase codes 0, 1, 38 and 40; the DOCINIT
// command answers with code 44 and the document that receives the drawing.
struct CZrNewDocumentRequest
{
    std::int32_t code = 0;
    std::int32_t measurement = 0; // bit 0: imperial
    CZrDocument* document = nullptr;
    std::int32_t previousNumber = -1;
};

// The request to open a drawing. First-phase codes 0-3, 32, 34, 35, 36; the DOCINIT
// command answers with code 43.
struct CZrOpenDocumentRequest
{
    enum Flags : std::int32_t
    {
        kRecover = 1,
        kReadOnly = 2
    };
    std::int32_t code = 0;
    std::int32_t flags = 0;
    CZrDocument* document = nullptr;
    std::int32_t previousNumber = -1;
    std::int32_t userValue = 0;
};

// The one document manager of the process: creates documents in two phases,
// numbers, activates and closes them and tells its reactors.
class CZrDocumentManager
{
public:
    virtual ~CZrDocumentManager() = default;

    virtual CZrDocument* NewDocument(const CZrString& templatePath, const CZrNewDocumentRequest& request,
                                     const OdString& text, const CZrString& documentName) = 0;
    virtual CZrDocument* OpenDocument(const CZrString& path, const OdCodePageId* codePage,
                                      const CZrOpenDocumentRequest& request, const OdString& password) = 0;
    virtual void CloseDocument(CZrDocument* document) = 0;
    virtual CZrDocument* GetCurrentDocument() const = 0;
    virtual CZrDocument* ActivateByWindow(QWidget* window) = 0;
    virtual CZrDocument* Activate(CZrDocument* document) = 0;
    virtual int GetDocumentCount() const = 0;
    virtual CZrDocument* GetDocumentAt(int index) const = 0;
    virtual CZrDocument* GetDocumentByNumber(int number) const = 0;
    virtual CZrDocument* GetDocumentByName(const CZrString& name) const = 0;
    virtual CZrDocument* GetDocumentByDatabase(const OdRxObject* database) const = 0;
    virtual void AddReactor(CZrDocumentManagerReactor* reactor) = 0;
    virtual void RemoveReactor(CZrDocumentManagerReactor* reactor) = 0;
    virtual CZrDocumentIteratorPtr NewIterator() const = 0;
    virtual CZrDocument* ActivateDocumentByWindow(QWidget* window) = 0;
    virtual CZrDocument* ActivateDocument(CZrDocument* document) = 0;
};
