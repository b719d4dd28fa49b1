/*
 * Joins a prefix and a group counter's number into a uid, so MB and 7 give MB_7; without a group
 * neither is used.
 */
#include "customisation/CZrUICollectionImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/UIText.h"

CZrString NewCollectionUid(CZrUIGroupImpl* group, const CZrString& prefix, int counter)
{
    if (!group)
        return CZrUIImpl::MakeUniqueId();
    return CZrString(Q(prefix) + QLatin1Char('_') + QString::number(group->NextUidNumber(counter)));
}
