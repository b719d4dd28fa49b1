#include "platform/commands/GripCommands.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrGripPointsSetImpl.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>

namespace {

CZrString GripTr(const char* text)
{
  return CZrString(u"\n") + CZrString(QCoreApplication::translate("GripCommands", text));
}

CZrUserIO& GripEngine(OdEdCommandContext* context)
{
  auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
  if (!engine)
    throw OdError(eNotInitializedYet);
  return *engine;
}

// A point, or false for an empty answer; a cancel leaves the command.
bool GripPoint(CZrUserIO& engine, const CZrString& prompt, const OdGePoint3d* base, OdGePoint3d& point)
{
  CZrEdInputTracker tracker;
  const int code =
    engine.GetPoint(prompt, nullptr, base, &point, &tracker, CZrString(), base != nullptr, nullptr, nullptr);
  if (code == CZrUserIO::kCancel)
    throw OdEdCancel();
  return code == CZrUserIO::kNormal;
}

bool SamePoint(const OdGePoint3d& a, const OdGePoint3d& b, double tolerance)
{
  return a.distanceTo(b) <= tolerance;
}

// Moves the grip of `entity` at `grip` to `to`; false when it has none there.
bool MoveGrip(OdDbEntity* entity, const OdGePoint3d& grip, const OdGePoint3d& to, double tolerance)
{
  bool found = false;
  for (const OdGePoint3d& point : CZrGripPointsSetImpl::GripPointsOf(entity))
    found = found || SamePoint(point, grip, tolerance);
  if (!found)
    return false;
  if (OdDbLine* line = OdDbLine::cast(entity).get()) {
    if (SamePoint(line->startPoint(), grip, tolerance)) {
      line->setStartPoint(to);
      return true;
    }
    if (SamePoint(line->endPoint(), grip, tolerance)) {
      line->setEndPoint(to);
      return true;
    }
  } else if (OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    if (!SamePoint(circle->center(), grip, tolerance)) {
      const double radius = circle->center().distanceTo(to);
      if (radius > tolerance)
        circle->setRadius(radius);
      return true;
    }
  } else if (OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    // An axis end sets that axis's length; the other axis keeps its own.
    const OdGePoint3d centre = ellipse->center();
    const OdGeVector3d major = ellipse->majorAxis();
    const OdGeVector3d minor = ellipse->minorAxis();
    const double length = centre.distanceTo(to);
    if (length > tolerance && !SamePoint(centre, grip, tolerance)) {
      if (SamePoint(centre + major, grip, tolerance) || SamePoint(centre - major, grip, tolerance)) {
        const double ratio = minor.length() / length;
        if (ratio <= 1.0)
          ellipse->set(centre, ellipse->normal(), major.normal() * length, ratio, ellipse->startParam(),
                       ellipse->endParam());
        else // the minor axis becomes the longer one
          ellipse->set(centre, ellipse->normal(), minor, length / minor.length(), ellipse->startParam(),
                       ellipse->endParam());
      } else if (length <= major.length()) {
        ellipse->set(centre, ellipse->normal(), major, length / major.length(), ellipse->startParam(),
                     ellipse->endParam());
      } else {
        ellipse->set(centre, ellipse->normal(), minor.normal() * length, major.length() / length,
                     ellipse->startParam(), ellipse->endParam());
      }
      return true;
    }
  } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    for (unsigned i = 0; i < polyline->numVerts(); ++i)
      if (SamePoint(polyline->getPointAt(i), grip, tolerance)) {
        polyline->setPointAt(i, OdGePoint2d(to.x, to.y));
        return true;
      }
  }
  entity->transformBy(OdGeMatrix3d::translation(to - grip));
  return true;
}

} // namespace

namespace GripCommands {

void SnapGrip(OdEdCommandContext* context)
{
  CZrUserIO& engine = GripEngine(context);
  CZrSelectionSetImplPrivate* set = ss_impl(engine.GetPickFirstSelection());
  auto* manager = dynamic_cast<CZrInputPointManagerImpl*>(&engine);
  if (!set || !manager)
    throw OdError(eNotInitializedYet);
  OdGePoint3d grip;
  OdGePoint3d to;
  if (!GripPoint(engine, GripTr("Specify grip point: "), nullptr, grip) ||
      !GripPoint(engine, GripTr("Specify stretch point: "), &grip, to))
    return;
  // A grip is a few pixels wide: the members with a grip within half a pick
  // box of the point all move.
  const double tolerance = manager->GetActiveView()->PixelSize() * 2.0;
  for (const OdDbObjectId& id : set->objectIdArray()) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (!entity.isNull())
      MoveGrip(entity.get(), grip, to, tolerance);
  }
  manager->SetGripPoint(nullptr);
  manager->GetGripPointsImpl().UpdateAll(set, true);
  manager->UpdateOnMainSelectionChanged();
}

void GripMove(OdEdCommandContext* context)
{
  CZrUserIO& engine = GripEngine(context);
  CZrSelectionSetImplPrivate* set = ss_impl(engine.GetPickFirstSelection());
  auto* manager = dynamic_cast<CZrInputPointManagerImpl*>(&engine);
  if (!set || !manager)
    throw OdError(eNotInitializedYet);
  OdGePoint3d base;
  OdGePoint3d to;
  if (!GripPoint(engine, GripTr("Specify base point: "), nullptr, base) ||
      !GripPoint(engine, GripTr("Specify second point: "), &base, to))
    return;
  const OdGeMatrix3d move = OdGeMatrix3d::translation(to - base);
  for (const OdDbObjectId& id : set->objectIdArray()) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (!entity.isNull())
      entity->transformBy(move);
  }
  manager->GetGripPointsImpl().UpdateAll(set, true);
  manager->UpdateOnMainSelectionChanged();
}

} // namespace GripCommands
