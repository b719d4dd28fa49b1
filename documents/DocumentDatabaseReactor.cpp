#include "documents/DocumentDatabaseReactor.h"

#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbObject.h"

#include "documents/CZrDocumentImpl.h"

void DocumentDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
  m_document.OnHeaderSysVarChanged(name);
}

void DocumentDatabaseReactor::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  CZrSelectionSetImplPrivate* main = m_document.GetMainSelectionSet();
  if (main && object && main->IsMember(object->objectId()))
    main->OnObjectModified(object->objectId());
}

void DocumentDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  if (object && !object->isErased() && object->isKindOf(OdDbEntity::desc()))
    m_lastAppended = object->objectId();
}

void DocumentDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  if (object && erased && object->objectId() == m_lastAppended)
    m_lastAppended = OdDbObjectId();
  CZrSelectionSetImplPrivate* main = m_document.GetMainSelectionSet();
  if (main && object && erased)
    main->Remove(object->objectId());
}
