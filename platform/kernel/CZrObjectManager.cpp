#include "platform/kernel/CZrObjectManager.h"

CZrObjectCtx* CZrObjectManager::InsertObj(const OdDbObject* object, bool& added)
{
  auto [it, inserted] = m_entries.try_emplace(object);
  added = inserted;
  return &it->second;
}

void CZrObjectManager::ResetObj(const OdDbObject* object) { m_entries.erase(object); }

ObjectCacheScope::~ObjectCacheScope()
{
  if (m_owning && m_context)
    m_manager.ResetObj(m_object);
}

CZrObjectCtx* ObjectCacheScope::Insert(const OdDbObject* object)
{
  bool added = false;
  m_context = m_manager.InsertObj(object, added);
  if (m_context && !added)
    m_owning = false;
  m_object = object;
  return m_context;
}
