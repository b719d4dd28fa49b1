#pragma once

#include "input/CZrUserIOHost.h"
#include "platform/drawing/OdResult.h"

#include <vector>

// The part of an input engine's host that tests and benchmarks answer alike:
// no message box shows, file names are typed (FILEDIA 0) in code page 29, the
// repeat and input-state calls change nothing, and a dialog asking for
// several files answers "one.dxf", counted in `dialogs`.
class UserIOHostStandIn : public CZrUserIOHost
{
public:
    void ClearRepeat() override {}
    void SetInputStateFlag(bool) override {}
    int MessageBox(const CZrString&, const CZrString&, int) override { return 0; }
    int GetFileNames(int*, std::vector<CZrString>* paths, int, const CZrString&, const CZrString&, const CZrString&,
                     const CZrString&, int*, CZrString*, int, int*) override
    {
        ++dialogs;
        paths->push_back(CZrString(u"one.dxf"));
        return OdRoadResult::kNormal;
    }
    int GetSystemCodePage() override { return 29; }
    bool GetFILEDIA() override { return false; }

    int dialogs = 0;
};
