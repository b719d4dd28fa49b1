/*
 * Keeps one renderer pointer for the whole program; setting it replaces the old pointer without
 * deleting that renderer.
 */
#include "platform/drawing/db/OdDbPdfPageRenderer.h"

namespace {
OdDbPdfPageRenderer*& PdfPageRendererSlot()
{
    static OdDbPdfPageRenderer* renderer = nullptr;
    return renderer;
}
} // namespace

void odSetPdfPageRenderer(OdDbPdfPageRenderer* renderer)
{
    PdfPageRendererSlot() = renderer;
}

OdDbPdfPageRenderer* odPdfPageRenderer()
{
    return PdfPageRendererSlot();
}
