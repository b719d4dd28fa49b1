#pragma once

#include "platform/kernel/CZrHRTDialogs.h"

#include <string>
#include <vector>

// The programmable-dialogs library's stand-in: its object records the set-up
// calls it hears and refuses every forwarded dialog operation with kError.
// Dialogs are shown through the dialog library's exports (ZRDCL.h), which is
// the road add-ons and LISP take.
class ZrDLGDialogs final : public CZrHRTDialogs
{
public:
    void SetDocument(CZrDocument* document) override;
    void SetLispData(void* data) override;
    void SetInterface(CZrAPI* api) override;
    void SetImages(CZrImages* images) override;
    int Forward(int operation, const void* const* arguments, int count) override;

    // "document", "lisp", "interface", "images" with "null" or "set", in order.
    const std::vector<std::string>& Calls() const { return m_calls; }
    CZrDocument* Document() const { return m_document; }

private:
    std::vector<std::string> m_calls;
    CZrDocument* m_document = nullptr;
};

CZrHRTDialogs* CreateHRTDialogs();
void DeleteHRTDialogs(CZrHRTDialogs* dialogs);
