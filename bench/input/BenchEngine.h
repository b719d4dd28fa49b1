#pragma once

// A document and a host for the input engine's benchmarks: nobody waits,
// every printed text is dropped.

#include "platform/drawing/OdResult.h"
#include "tests/support/WindowlessDocument.h"
#include "tests/support/UserIOHostStandIn.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocument.h"

#include <vector>

// The engine's document: a command is running.
class BenchDocument : public WindowlessDocument
{};

// Takes the prompts and echoes and drops them; nobody waits.
class QuietHost : public UserIOHostStandIn
{
public:
    void PutTextToCommandWindow(const CZrString& text, CZrDocument*) override { characters += text.getLength(); }
    OdResBufPtr WaitForAnswer(CZrDocument*, bool, bool) override { return OdResBufPtr(); }
    bool IsQuitting() override { return false; }
    void RecordAnswer(const OdResBufPtr&) override {}
    int GetFileName(int*, CZrString*, quintptr, int, const CZrString&, const CZrString&, const CZrString&,
                    const CZrString&, int*, CZrString*, int) override
    {
        return OdRoadResult::kError;
    }
    int GetOSMODE() override { return 0; }
    long long characters = 0;
};
