#include "modules/common/DraftingSession.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

DraftingSession::DraftingSession(OdEdCommandContext* context)
{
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
    entity->setDatabaseDefaults(m_database);
    return space->appendOdDbEntity(entity);
}

void DraftingSession::message(const QString& text) const
{
    m_io->putString(OdString(text));
}
