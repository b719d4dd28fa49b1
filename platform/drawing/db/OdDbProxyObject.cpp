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

template <typename Base>
void OdDbProxyOf<Base>::dxfOutFields(OdDbDxfFiler* filer) const
{
  // The entity's own groups are among the kept ones.
  OdDbObject::dxfOutFields(filer);
  for (const DxfItem& item : m_groups)
    dxfWriteItem(filer, item);
}

template <typename Base>
OdResult OdDbProxyOf<Base>::dxfInFields(OdDbDxfFiler* filer)
{
  return oddbReadKeptGroups(filer, m_groups,
                            [this](OdDbDxfFiler* f, int code) { return this->readCommonGroup(f, code); });
}

template class OdDbProxyOf<OdDbObject>;
template class OdDbProxyOf<OdDbEntity>;
