#pragma once

// A document and a host for the input engine's benchmarks: nobody waits,
// every printed text is dropped.

#include "platform/drawing/OdResult.h"
#include "tests/support/WindowlessDocument.h"
#include "input/CZrUserIOHost.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocument.h"

#include <vector>

// The engine's document: a command is running.
class BenchDocument : public WindowlessDocument
{};

// Takes the prompts and echoes and drops them; nobody waits.
class QuietHost : public CZrUserIOHost
{
public:
    void PutTextToCommandWindow(const CZrString& text, CZrDocument*) override { characters += text.getLength(); }
    OdResBufPtr WaitForAnswer(CZrDocument*, bool, bool) override { return OdResBufPtr(); }
    bool IsQuitting() override { return false; }
    void RecordAnswer(const OdResBufPtr&) override {}
    void ClearRepeat() override {}
    void SetInputStateFlag(bool) override {}
    int MessageBox(const CZrString&, const CZrString&, int) override { return 0; }
    int GetFileName(int*, CZrString*, quintptr, int, const CZrString&, const CZrString&, const CZrString&,
                    const CZrString&, int*, CZrString*, int) override
    {
        return OdRoadResult::kError;
    }
    int GetFileNames(int*, std::vector<CZrString>* paths, int, const CZrString&, const CZrString&, const CZrString&,
                     const CZrString&, int*, CZrString*, int, int*) override
    {
        ++dialogs;
        paths->push_back(CZrString(u"one.dxf"));
        return OdRoadResult::kNormal;
    }
    int GetSystemCodePage() override { return 29; }
    bool GetFILEDIA() override { return false; }
    int GetOSMODE() override { return 0; }
    long long characters = 0;
    int dialogs = 0;
};
