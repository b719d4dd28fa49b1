#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocument.h"

// A document with a drawing and a file name and nothing else: no window, no
// manager, no command context. The input engine, selection and their
// benchmarks run their requests against it, and tests of what reads a
// document's drawing or name. `commandActive` is what HasCommand answers.
class WindowlessDocument : public OdStaticRxObject<CZrDocument>
{
public:
    explicit WindowlessDocument(bool commandActive = true) : m_commandActive(commandActive) {}

    CZrCommandContext* GetCommandContext() override { return nullptr; }
    CZrDocumentManager* GetDocumentManager() const override { return nullptr; }
    QWidget* GetDocumentWindow() const override { return nullptr; }
    CZrString GetCommandWindowText() const override { return {}; }
    CZrString GetFileName() const override { return m_fileName; }
    void SetFileName(const CZrString& name) override { m_fileName = name; }
    bool IsOpen() const override { return true; }
    bool HasCommand() const override { return m_commandActive; }
    void InitializeDocument() override {}
    void AttachDatabase(const OdRxObjectPtr& database) override { SetZrDatabaseValue(database); }
    void DetachDatabase() override { SetZrDatabaseValue(OdRxObjectPtr()); }
    void CloseDocument() override {}

private:
    bool m_commandActive;
    CZrString m_fileName;
};
