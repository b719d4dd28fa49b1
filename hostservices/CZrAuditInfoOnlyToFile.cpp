/*
 * Hands each audit message to the base class, then appends it as a UTF-8 line while a report is
 * open.
 */
#include "hostservices/CZrAuditInfoOnlyToFile.h"

bool CZrAuditInfoOnlyToFile::SetOutputFile(const QString& path)
{
    // A report still open from an earlier call is discarded uncommitted.
    m_file = std::make_unique<QSaveFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_file.reset();
        return false;
    }
    return true;
}

bool CZrAuditInfoOnlyToFile::Commit()
{
    if (!m_file)
        return true;
    const bool written = m_file->commit();
    m_file.reset();
    return written;
}

void CZrAuditInfoOnlyToFile::WriteLine(const QString& line)
{
    // QSaveFile remembers a failed write, and commit() then returns false.
    if (m_file)
        m_file->write((line + u'\n').toUtf8());
}

void CZrAuditInfoOnlyToFile::printError(const OdString& name, const OdString& value, const OdString& validation,
                                        const OdString& defaultValue)
{
    // The base call comes first because it adds the line that lines().back() reads.
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
    WriteLine(lines().back().toQString());
}

void CZrAuditInfoOnlyToFile::printInfo(const OdString& info)
{
    OdDbAuditInfo::printInfo(info);
    WriteLine(info.toQString());
}
