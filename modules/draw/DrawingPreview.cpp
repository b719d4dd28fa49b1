/*
 * Rebuilds a command's temporary entities for each new value the tracker is given, then hands them
 * to the waiting request's view: setValue refills the list and addTo passes it on.
 */
#include "modules/draw/DrawingPreview.h"

#include "platform/drawing/OdError.h"

void PreviewEntities::add(const OdDbEntityPtr& entity)
{
    if (entity.isNull())
        return;
    entity->setDatabaseDefaults(m_database);
    m_entities.push_back(entity);
}

int PreviewEntities::addTo(OdRxObject* view) const
{
    auto* preview = dynamic_cast<OdEdPreviewView*>(view);
    if (!preview)
        return 0;
    for (const OdDbEntityPtr& entity : m_entities)
        preview->add(entity.get());
    return int(m_entities.size());
}

void PointPreview::setValue(const OdGePoint3d& value)
{
    m_entities.clear();
    try {
        m_builder(value, m_entities);
    } catch (const OdError&) {
        // A position that makes nothing draws nothing.
        m_entities.clear();
    }
}

void DistancePreview::setValue(double value)
{
    m_entities.clear();
    try {
        m_builder(value, m_entities);
    } catch (const OdError&) {
        // The builder may have added some entities before it threw, so a half-made preview is
        // dropped.
        m_entities.clear();
    }
}
