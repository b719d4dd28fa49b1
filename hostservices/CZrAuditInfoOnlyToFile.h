#pragma once

#include "platform/drawing/db/OdDbAuditInfo.h"

#include <QSaveFile>

#include <memory>

// Collects what a recovery repaired and writes it, line by line, to the
// audit report given to it, or nowhere. The report replaces an earlier one
// only when finished (commit()), so a failed recovery leaves the old one.
class CZrAuditInfoOnlyToFile : public OdDbAuditInfo
{
public:
    // Opens the report for writing; false when it cannot be written.
    bool SetOutputFile(const QString& path);
    // Completes the report file, if any; false when writing failed.
    bool Commit();

    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString& defaultValue) override;
    void printInfo(const OdString& info) override;

private:
    void WriteLine(const QString& line);

    std::unique_ptr<QSaveFile> m_file;
};
