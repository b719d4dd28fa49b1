#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <functional>
#include <vector>

class OdDbDatabase;

// What a drawing command shows while it asks for the next value: the entities
// it would make were the value the cursor's. The command's builder makes them
// anew for every cursor position; they take the drawing's current properties
// so that they look as the result will.
class PreviewEntities
{
public:
    explicit PreviewEntities(OdDbDatabase* database) : m_database(database) {}
    void add(const OdDbEntityPtr& entity);
    void clear() { m_entities.clear(); }
    // Hands every entity to the waiting request's view.
    int addTo(OdRxObject* view) const;

private:
    OdDbDatabase* m_database;
    std::vector<OdDbEntityPtr> m_entities;
};

using PointPreviewBuilder = std::function<void(const OdGePoint3d& cursor, PreviewEntities& into)>;
using DistancePreviewBuilder = std::function<void(double distance, PreviewEntities& into)>;

// A point request's tracker that draws what the command makes at the cursor.
class PointPreview : public OdEdPointTracker
{
public:
    PointPreview(OdDbDatabase* database, PointPreviewBuilder builder)
        : m_entities(database), m_builder(std::move(builder))
    {}
    void setValue(const OdGePoint3d& value) override;
    int addDrawables(OdRxObject* view) override { return m_entities.addTo(view); }

private:
    PreviewEntities m_entities;
    PointPreviewBuilder m_builder;
};

// The same from a base point: the rubber band (or frame) starts there, and so
// do relative points and a distance typed alone.
class PointPreviewFrom : public PointPreview, public OdEdBasePoint
{
public:
    PointPreviewFrom(OdDbDatabase* database, const OdGePoint3d& base, PointPreviewBuilder builder,
                     Shape shape = kRubberBand)
        : PointPreview(database, std::move(builder)), m_base(base), m_shape(shape)
    {}
    OdGePoint3d basePoint() const override { return m_base; }
    Shape shape() const override { return m_shape; }

private:
    OdGePoint3d m_base;
    Shape m_shape;
};

// A distance request's tracker from a base point (a radius from a centre):
// it draws what the command makes for the distance to the cursor.
class DistancePreview : public OdEdRealTracker, public OdEdBasePoint
{
public:
    DistancePreview(OdDbDatabase* database, const OdGePoint3d& base, DistancePreviewBuilder builder)
        : m_entities(database), m_base(base), m_builder(std::move(builder))
    {}
    void setValue(double value) override;
    int addDrawables(OdRxObject* view) override { return m_entities.addTo(view); }
    OdGePoint3d basePoint() const override { return m_base; }

private:
    PreviewEntities m_entities;
    OdGePoint3d m_base;
    DistancePreviewBuilder m_builder;
};

// A tracker that draws nothing but carries a base point.
class BasePointOnly : public OdEdPointTracker, public OdEdBasePoint
{
public:
    explicit BasePointOnly(const OdGePoint3d& base, Shape shape = kRubberBand) : m_base(base), m_shape(shape) {}
    void setValue(const OdGePoint3d&) override {}
    OdGePoint3d basePoint() const override { return m_base; }
    Shape shape() const override { return m_shape; }

private:
    OdGePoint3d m_base;
    Shape m_shape;
};

// A distance or angle request's tracker that draws nothing but carries a base
// point (a text's height from its start point).
class ValueFrom : public OdEdRealTracker, public OdEdBasePoint
{
public:
    explicit ValueFrom(const OdGePoint3d& base) : m_base(base) {}
    void setValue(double) override {}
    OdGePoint3d basePoint() const override { return m_base; }

private:
    OdGePoint3d m_base;
};
