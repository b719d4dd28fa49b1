#include "platform/drawing/db/OdDbProxyObject.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, "ACAD_PROXY_OBJECT")
ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, "ACAD_PROXY_ENTITY")

OdResult oddbReadKeptGroups(OdDbDxfFiler* filer, DxfItemList& groups,
                            const std::function<bool(OdDbDxfFiler*, int)>& readCommon)
{
  groups.clear();
  bool inSubclass = false;
  for (;;) {
    const int code = filer->nextItem();
    if (code == OdDbDxfFiler::kEndOfData || code == 0 || code == 1001) {
      filer->pushBackItem();
      break;
    }
    if (code == 100)
      inSubclass = true;
    if (!inSubclass && readCommon(filer, code))
      continue;
    groups.push_back(dxfReadItem(filer, code));
  }
  return eOk;
}

void OdDbProxyObject::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  for (const DxfItem& item : m_groups)
    dxfWriteItem(filer, item);
}

OdResult OdDbProxyObject::dxfInFields(OdDbDxfFiler* filer)
{
  return oddbReadKeptGroups(filer, m_groups, [this](OdDbDxfFiler* f, int code) { return readCommonGroup(f, code); });
}

void OdDbProxyEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  for (const DxfItem& item : m_groups)
    dxfWriteItem(filer, item);
}

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer)
{
  return oddbReadKeptGroups(filer, m_groups, [this](OdDbDxfFiler* f, int code) { return readCommonGroup(f, code); });
}
