#pragma once

#include "platform/kernel/CZrString.h"

class CZrPlPlotInfo;
class CZrPlPlotPageInfo;

// One plot, driven step by step: a plot holds documents, a document holds
// pages, a page holds its graphics. Every step answers 0 on success; a step
// out of order is refused. The declaration order is the slot order callers
// were built against.
class CZrPlPlotEngine
{
public:
    enum Result
    {
        kOk = 0,
        kOutOfOrder = 1,
        kCannotOpen = 2,
        kCannotWrite = 3,
        kNothingToPlot = 4
    };

    virtual int BeginPlot(void* progress, void* reserved) = 0;
    virtual int EndPlot(void* reserved) = 0;
    // The document's name is the drawing's file name; without a file the
    // output goes beside that drawing.
    virtual int BeginDocument(const CZrPlPlotInfo& info, const CZrString& documentName, void* reserved, int copies,
                              bool toFile, const CZrString& fileName, int options) = 0;
    virtual int EndDocument(void* reserved) = 0;
    virtual int BeginPage(const CZrPlPlotPageInfo& page, const CZrPlPlotInfo& info, bool lastPage, void* reserved) = 0;
    virtual int EndPage(void* reserved) = 0;
    virtual int BeginHiddenPass(void* reserved) = 0; // kept for the slot order; not used by plots
    virtual int BeginGraphics(void* reserved) = 0;
    virtual int EndGraphics(void* reserved) = 0;
    // Ends the engine and frees it; the pointer is not used afterwards.
    virtual void Destroy() = 0;

protected:
    virtual ~CZrPlPlotEngine() = default;
};
