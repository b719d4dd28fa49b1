#pragma once

#include "platform/kernel/CZrString.h"

#include <functional>

class CZrPlPlotEngine;
class QImage;

// Makes the engines that preview and publish plots. One engine works at a
// time: while one exists, a request is refused (non-zero) and the engine
// pointer stays null.
class CZrPlPlotFactory
{
public:
    enum Result
    {
        kOk = 0,
        kBusy = 1
    };

    // A preview engine draws the page into an image handed to the preview
    // sink (nothing is shown without one).
    static int createPreviewEngine(CZrPlPlotEngine** engine, int what, bool full, const CZrString& text);
    // A publish engine writes the page to a file for the layout's device.
    static int createPublishEngine(CZrPlPlotEngine** engine);

    static void SetPreviewSink(std::function<void(const QImage&)> sink);
    // Tests refuse every engine request, as when another plot is running.
    static void SetRefuseEngines(bool refuse);
    static bool EngineAlive();
};
