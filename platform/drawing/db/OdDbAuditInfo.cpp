/*
 * Turns each audit message into one line, kept both in the list and as the last info.
 */
#include "platform/drawing/db/OdDbAuditInfo.h"

void OdDbAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                               const OdString& defaultValue)
{
    OdString line = name;
    for (const OdString* part : {&value, &validation, &defaultValue}) {
        // Empty parts are skipped, so they leave no gap in the line.
        if (!part->isEmpty())
            line += OdString(u"  ") + *part;
    }
    m_lines.push_back(line);
    m_lastInfo = line;
}

void OdDbAuditInfo::printInfo(const OdString& info)
{
    m_lines.push_back(info);
    m_lastInfo = info;
}
