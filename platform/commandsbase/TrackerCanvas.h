#pragma once

#include "platform/drawing/OdGePoint3d.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class CZrOverallWindow;
class OdDbDatabase;
class QPainter;

// Where a tracker draws: the document's view window that the overlay's
// painter paints, over the drawing's kept picture. It maps drawing points
// to the window's pixels, gives the ink that stands out on the view's
// background, and reads the variables that style what trackers draw. A
// painter on anything else (no view) draws no tracker.
class TrackerCanvas
{
public:
    explicit TrackerCanvas(QPainter* painter);
    explicit operator bool() const { return m_window != nullptr; }

    QPainter& Painter() const { return *m_painter; }
    QPointF ToScreen(const OdGePoint3d& point) const;
    QRectF Bounds() const;
    // White on model space's dark background, black on paper.
    QColor Ink() const;
    int Variable(const char16_t* name, int fallback) const;
    OdDbDatabase* Database() const { return m_database; }
    // How many pixels one drawing unit spans in the window.
    double PixelsPerUnit() const;

private:
    QPainter* m_painter;
    CZrOverallWindow* m_window = nullptr;
    OdDbDatabase* m_database = nullptr;
};
