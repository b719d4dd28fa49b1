/*
 * Holds a drawing's custom key/value pairs and moves its summary information in and out of the
 * database by copy. oddbGetSummaryInfo builds a detached object from what the database keeps plus
 * two header variables, and edits to it reach the drawing only through oddbPutSummaryInfo, which
 * finds its target in the database pointer set on the copy. Custom keys match without regard to
 * case throughout.
 */
#include "platform/drawing/db/OdDbDatabaseSummaryInfo.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"

ODRX_DEFINE_MEMBERS_IMPL(OdDbDatabaseSummaryInfo, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbDatabaseSummaryInfo", "",
                         "", true)

void OdDbDatabaseSummaryInfo::addCustomSummaryInfo(const OdString& key, const OdString& value)
{
    // A match changes only the value, so the entry keeps its position and its first spelling of
    // the key.
    for (auto& [k, v] : m_custom) {
        if (k.iCompare(key) == 0) {
            v = value;
            return;
        }
    }
    m_custom.emplace_back(key, value);
}

bool OdDbDatabaseSummaryInfo::getCustomSummaryInfo(int index, OdString& key, OdString& value) const
{
    // On false the output strings are left as they were.
    if (index < 0 || index >= numCustomInfo())
        return false;
    key = m_custom[static_cast<std::size_t>(index)].first;
    value = m_custom[static_cast<std::size_t>(index)].second;
    return true;
}

bool OdDbDatabaseSummaryInfo::getCustomSummaryInfo(const OdString& key, OdString& value) const
{
    for (const auto& [k, v] : m_custom) {
        if (k.iCompare(key) == 0) {
            value = v;
            return true;
        }
    }
    return false;
}

bool OdDbDatabaseSummaryInfo::deleteCustomSummaryInfo(const OdString& key)
{
    return std::erase_if(m_custom, [&](const auto& kv) { return kv.first.iCompare(key) == 0; }) > 0;
}

bool OdDbDatabaseSummaryInfo::setCustomSummaryInfo(int index, const OdString& key, const OdString& value)
{
    if (index < 0 || index >= numCustomInfo())
        return false;
    // The entry's own position is skipped, so a key may be respelled in place, such as "Colour" to
    // "COLOUR".
    for (int other = 0; other < numCustomInfo(); ++other)
        if (other != index && m_custom[static_cast<std::size_t>(other)].first.iCompare(key) == 0)
            return false;
    m_custom[static_cast<std::size_t>(index)] = {key, value};
    return true;
}

OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* db)
{
    if (!db)
        throw OdError(eInvalidInput);
    OdDbDatabaseSummaryInfoPtr copy = OdRxObjectImpl<OdDbDatabaseSummaryInfo>::createObject();
    if (const OdDbDatabaseSummaryInfo* kept = db->summaryInfo())
        *static_cast<OdDbDatabaseSummaryInfo*>(copy.get()) = *kept;
    // Must follow the assignment above, which overwrites every member of the copy, the database
    // pointer included.
    copy->setDatabase(db);
    // The header holds the filed ones.
    copy->setLastSavedBy(db->getLASTSAVEDBY());
    copy->setHyperlinkBase(db->getHYPERLINKBASE());
    return copy;
}

void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* info)
{
    if (!info || !info->database())
        throw OdError(eInvalidInput);
    OdDbDatabase* db = info->database();
    db->keepSummaryInfo(*info);
    // The header variables are set only when they differ, so putting back an unedited copy does
    // not set them again.
    if (db->getLASTSAVEDBY() != info->getLastSavedBy())
        db->setLASTSAVEDBY(info->getLastSavedBy());
    if (db->getHYPERLINKBASE() != info->getHyperlinkBase())
        db->setHYPERLINKBASE(info->getHyperlinkBase());
}
