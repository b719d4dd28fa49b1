#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <utility>
#include <vector>

class OdDbDatabase;

// The drawing's summary information: title, subject, author, keywords,
// comments, last saved by, revision, hyperlink base and custom key/value
// pairs. A copy is edited and put back with oddbPutSummaryInfo. Last saved
// by and the hyperlink base are filed with the drawing's header.
class OdDbDatabaseSummaryInfo : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDatabaseSummaryInfo);

public:
    OdString getTitle() const { return m_title; }
    void setTitle(const OdString& v) { m_title = v; }
    OdString getSubject() const { return m_subject; }
    void setSubject(const OdString& v) { m_subject = v; }
    OdString getAuthor() const { return m_author; }
    void setAuthor(const OdString& v) { m_author = v; }
    OdString getKeywords() const { return m_keywords; }
    void setKeywords(const OdString& v) { m_keywords = v; }
    OdString getComments() const { return m_comments; }
    void setComments(const OdString& v) { m_comments = v; }
    OdString getLastSavedBy() const { return m_lastSavedBy; }
    void setLastSavedBy(const OdString& v) { m_lastSavedBy = v; }
    OdString getRevisionNumber() const { return m_revision; }
    void setRevisionNumber(const OdString& v) { m_revision = v; }
    OdString getHyperlinkBase() const { return m_hyperlinkBase; }
    void setHyperlinkBase(const OdString& v) { m_hyperlinkBase = v; }

    int numCustomInfo() const { return static_cast<int>(m_custom.size()); }
    // A key already present has its value replaced.
    void addCustomSummaryInfo(const OdString& key, const OdString& value);
    bool getCustomSummaryInfo(int index, OdString& key, OdString& value) const;
    bool getCustomSummaryInfo(const OdString& key, OdString& value) const;
    bool deleteCustomSummaryInfo(const OdString& key);
    // Replaces the key and value at a position; false for a position past the
    // end or a key another entry has.
    bool setCustomSummaryInfo(int index, const OdString& key, const OdString& value);

    OdDbDatabase* database() const { return m_db; }
    void setDatabase(OdDbDatabase* db) { m_db = db; }

private:
    OdDbDatabase* m_db = nullptr;
    OdString m_title, m_subject, m_author, m_keywords, m_comments, m_lastSavedBy, m_revision, m_hyperlinkBase;
    std::vector<std::pair<OdString, OdString>> m_custom;
};
using OdDbDatabaseSummaryInfoPtr = OdSmartPtr<OdDbDatabaseSummaryInfo>;

// A copy of the drawing's summary information.
OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* db);
// Makes `info` the summary information of its database.
void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* info);
