#pragma once

#include "platform/drawing/OdString.h"

#include <vector>

// What an audit or a recovery found and repaired. Every repair is reported
// through printError; the host decides where the lines go.
class OdDbAuditInfo
{
public:
    enum PrintDest
    {
        kSilent = 0,
        kCmdLine = 1,
        kFile = 2,
        kBoth = 3
    };

    virtual ~OdDbAuditInfo() = default;

    bool fixErrors() const { return m_fixErrors; }
    void setFixErrors(bool fix) { m_fixErrors = fix; }
    PrintDest getPrintDest() const { return m_printDest; }
    void setPrintDest(PrintDest dest) { m_printDest = dest; }
    int numErrors() const { return m_numErrors; }
    int numFixes() const { return m_numFixes; }
    void errorsFound(int count) { m_numErrors += count; }
    void errorsFixed(int count) { m_numFixes += count; }

    // One error: what was wrong, its value, what it should be, what was done.
    virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                            const OdString& defaultValue);
    virtual void printInfo(const OdString& info);
    virtual OdString getLastInfo() { return m_lastInfo; }
    virtual void setLastInfo(const OdString& info) { m_lastInfo = info; }

    // The lines printed so far.
    const std::vector<OdString>& lines() const { return m_lines; }

private:
    bool m_fixErrors = true;
    PrintDest m_printDest = kSilent;
    int m_numErrors = 0;
    int m_numFixes = 0;
    OdString m_lastInfo;
    std::vector<OdString> m_lines;
};
using OdAuditInfo = OdDbAuditInfo;
