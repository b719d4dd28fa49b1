#pragma once

#include "platform/kernel/CZrRenderBaseGate.h"

#include <QFont>
#include <QPointF>

class OdDbText;

// Draws a block's entities with a QPainter through a view's world-to-output
// transform (uniform in scale, y pointing up in the world): the one drawing
// of the drawing view and of thumbnails.
class CZrPainterRendererImpl : public CZrPainterRenderer
{
public:
    explicit CZrPainterRendererImpl(QPainter* painter) : m_painter(painter) {}

    void SetView(const CZrViewDrawInfo& view) override { SetWorldToOutput(view.WorldToOutput()); }
    void SetWorldToOutput(const OdGeMatrix3d& transform);
    int Draw(const OdDbBlockTableRecord* block) override;
    // The font a text is drawn with: the TrueType face its style's font file
    // means, as the platform's hook finds it, else the painter's own.
    QFont TextFont(const OdDbText* text) const;

private:
    QPointF Map(const OdGePoint3d& p) const;

    QPainter* m_painter;
    OdGeMatrix3d m_toOutput;
    double m_scale = 1.0;
};

// The render library's gate, registered while the program runs.
class CZrRenderBaseGateImpl : public CZrRenderBaseGate
{
public:
    std::unique_ptr<CZrPainterRenderer> CreateRenderer(int kind, QPainter* painter) override;
    OdRxObjectPtr CreateBitmapDevice() override;
};
