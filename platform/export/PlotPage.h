#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QImage>
#include <QSizeF>

class OdDbLayout;
class QPainter;

// The page a layout plots on, as its plot settings give it: the paper as
// filed (or named by its media), turned by the plot rotation. A layout that
// names no usable paper plots on A4 across with its drawing fitted.
struct PlotPage
{
    QSizeF paper;       // millimetres, as filed, before the turn
    int rotation = 0;   // quarter turns counter-clockwise, 0 to 3
    bool named = false; // false: the A4 stand-in

    // The page in millimetres, turned.
    QSizeF PageSize() const;
};

PlotPage PlotPageOf(const OdDbLayout& layout);
// Paints the layout's plot on white paper `pageSize` painter units big (the
// turned page of PlotPageOf).
void PaintPlotPage(QPainter& painter, const QSizeF& pageSize, const OdDbLayout& layout);
// The plotted page as an image at `dotsPerInch` (fewer where the paper would
// be over 4000 dots long); null when the layout does not open or its host
// hands out no bitmap device.
QImage PlotPageImage(const OdDbObjectId& layoutId, int dotsPerInch);
