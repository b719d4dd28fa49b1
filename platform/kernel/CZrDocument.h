#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>

class CZrAPI;
class CZrCommandContext;
class CZrDocumentManager;
class CZrExpressionParser;
class CZrInputPointManagerImpl;
class QWidget;

// One open drawing as the rest of the program sees it. The number is written only
// by the document manager; the drawing is attached in the second phase of a new
// or open request and stays null before.
class CZrDocument : public OdRxObject
{
public:
    std::uint16_t GetZrNumber() const { return m_number; }
    const OdRxObjectPtr& GetZrDatabase() const { return m_database; }

    virtual CZrCommandContext* GetCommandContext() = 0;
    // The manager that made the document; the DOCINIT command answers it.
    virtual CZrDocumentManager* GetDocumentManager() const = 0;
    virtual QWidget* GetDocumentWindow() const = 0;
    // The document's add-on interface object; selections ask it whether an
    // entity passes an add-on's filter list. Null where there is none.
    virtual CZrAPI* GetAPI() const { return nullptr; }
    // The input points and views of the document's input engine; null where
    // the document has none.
    virtual CZrInputPointManagerImpl* GetZrInputPointManager() { return nullptr; }
    virtual CZrString GetCommandWindowText() const = 0;
    // The file the drawing came from or will be saved to; empty without a drawing.
    virtual CZrString GetFileName() const = 0;
    virtual void SetFileName(const CZrString& name) = 0;
    virtual bool IsOpen() const = 0;
    virtual bool HasCommand() const = 0;

    virtual void InitializeDocument() = 0;
    virtual void AttachDatabase(const OdRxObjectPtr& database) = 0;
    virtual void DetachDatabase() = 0;
    virtual void CloseDocument() = 0;

protected:
    void SetZrNumberValue(std::uint16_t number) { m_number = number; }
    void SetZrDatabaseValue(const OdRxObjectPtr& database) { m_database = database; }

private:
    std::uint16_t m_number = 0;
    OdRxObjectPtr m_database;
};
