#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdSmartPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class OdDbBlockTableRecord;
class OdDbDatabase;
class QPainter;

// A view to draw: the field it shows (centred on the eye's origin), where
// the eye looks, and the transform from eye coordinates to output pixels.
class CZrViewDrawInfo
{
public:
    // The database's active viewport for an output of cx × cy pixels; false
    // (the view left as it was) when the database has none.
    bool InitializeFromDbViewport(OdDbDatabase* database, int cx, int cy, bool includePaper = false);

    double FieldWidth() const { return m_fieldWidth; }
    double FieldHeight() const { return m_fieldHeight; }
    void SetField(double width, double height);
    const OdGePoint3d& Target() const { return m_target; }
    void SetTarget(const OdGePoint3d& target) { m_target = target; }
    const OdGeMatrix3d& EyeToOutput() const { return m_eyeToOutput; }
    void SetEyeToOutput(const OdGeMatrix3d& transform) { m_eyeToOutput = transform; }
    // World coordinates to output pixels.
    OdGeMatrix3d WorldToOutput() const;
    // 0xAARRGGBB colours of the index colours the view draws with.
    const std::vector<std::uint32_t>& Palette() const { return m_palette; }
    void SetPalette(std::vector<std::uint32_t> palette) { m_palette = std::move(palette); }

private:
    double m_fieldWidth = 1.0;
    double m_fieldHeight = 1.0;
    OdGePoint3d m_target{0, 0, 0};
    OdGeMatrix3d m_eyeToOutput;
    std::vector<std::uint32_t> m_palette;
};

// Draws the entities of a block into a painter through a view.
class CZrPainterRenderer
{
public:
    virtual ~CZrPainterRenderer() = default;
    virtual void SetView(const CZrViewDrawInfo& view) = 0;
    // The number of entities drawn.
    virtual int Draw(const OdDbBlockTableRecord* block) = 0;
};

// The render library's gate: renderers that paint with a QPainter.
class CZrRenderBaseGate
{
public:
    virtual ~CZrRenderBaseGate() = default;
    virtual std::unique_ptr<CZrPainterRenderer> CreateRenderer(int kind, QPainter* painter) = 0;
    // A new bitmap device (a CZrBitmapDevice); null from a gate that makes none.
    virtual OdRxObjectPtr CreateBitmapDevice() { return OdRxObjectPtr(); }
};

// Registered by the render library while the program runs; null otherwise.
CZrRenderBaseGate* GetZrRenderBaseGate();
void SetZrRenderBaseGate(CZrRenderBaseGate* gate);
