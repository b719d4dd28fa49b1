/*
 * Wraps the drawing and the input engine of a command's context for the command bodies. The
 * constructor either leaves both pointers set or throws, so the methods use them without testing.
 * New entities are appended to the active layout's block, and system variables are read and
 * written with failures swallowed: a read answers the caller's fallback, a write is dropped.
 */
#include "modules/common/DraftingSession.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/VariableValueAsInt.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>
#include <cmath>

DraftingSession::DraftingSession(OdEdCommandContext* context)
{
    // A null context and one of another type both cast to null, and so end in the same throw as a
    // missing drawing.
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    m_database = databaseContext ? databaseContext->database() : nullptr;
    m_io = databaseContext ? databaseContext->dbUserIO() : nullptr;
    if (m_database == nullptr || m_io == nullptr)
        throw OdError(eNotInitializedYet);
}

OdDbObjectId DraftingSession::addEntity(OdDbEntity* entity) const
{
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_database->getActiveLayoutBTRId().openObject(OdDb::kForWrite).get());
    if (space.isNull() || entity == nullptr)
        throw OdError(eNotInitializedYet);
    // Set before the append, and over whatever layer or colour the caller gave the entity: other
    // properties must be set after this call.
    entity->setDatabaseDefaults(m_database);
    return space->appendOdDbEntity(entity);
}

void DraftingSession::message(const QString& text) const
{
    m_io->putString(OdString(text));
}

double DraftingSession::pickAperture() const
{
    // A view 100 units high on a screen of 500 pixels gives 0.2 units a pixel, so a pick box of 3
    // answers 0.6. Should only PICKBOX fail to read, the scale found stands and the box stays 3.
    double unitsPerPixel = 1.0;
    int pickBox = 3;
    try {
        const OdResBufPtr viewSize = m_database->getSysVar(OdString(u"VIEWSIZE"));
        const OdResBufPtr screen = m_database->getSysVar(OdString(u"SCREENSIZE"));
        const double height = viewSize.isNull() ? 0.0 : viewSize->getDouble();
        const double pixels = screen.isNull() ? 0.0 : screen->getPoint2d().y;
        if (height > 0.0 && pixels > 0.0 && std::isfinite(height / pixels))
            unitsPerPixel = height / pixels;
        pickBox = VariableValueAsInt(m_database->getSysVar(OdString(u"PICKBOX")).get(), pickBox);
    } catch (...) {
        // No view: a unit a pixel, as the shell's own picking takes it.
    }
    // A pick box of 0 still counts as one pixel.
    return std::max(1, pickBox) * unitsPerPixel;
}

double DraftingSession::realVariable(const char16_t* name, double fallback) const
{
    try {
        const OdResBufPtr value = m_database->getSysVar(OdString(name));
        return value.isNull() ? fallback : value->getDouble();
    } catch (...) {
        return fallback;
    }
}

int DraftingSession::integerVariable(const char16_t* name, int fallback) const
{
    try {
        return VariableValueAsInt(m_database->getSysVar(OdString(name)).get(), fallback);
    } catch (...) {
        return fallback;
    }
}

void DraftingSession::keepVariable(const char16_t* name, double value) const
{
    try {
        m_database->setSysVar(OdString(name), OdResBuf::newRb(OdResBuf::kRtDouble, value).get());
    } catch (...) {
        // Out of the variable's range: the command's answer stands all the same.
    }
}

void DraftingSession::keepVariable(const char16_t* name, std::int16_t value) const
{
    try {
        m_database->setSysVar(OdString(name), OdResBuf::newRb(OdResBuf::kRtInt16, value).get());
    } catch (...) {
        // Out of the variable's range: the command's answer stands all the same.
    }
}
