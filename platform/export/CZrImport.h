#pragma once

#include "platform/kernel/CZrString.h"

class OdDbDatabase;

// What an import brings in: a drawing file, read into the target drawing's
// model space at a scale.
class CZrImportInfo
{
public:
    // The formats by file extension: a DXF drawing is read; the others are
    // known but refused by this platform; an unknown extension is kUnknown.
    enum Format
    {
        kDwg = 0,
        kDxf = 1,
        kDwt = 2,
        kUnknown = 3
    };

    CZrImportInfo(OdDbDatabase* target, const CZrString& fileName, double scale);
    OdDbDatabase* GetTarget() const { return m_target; }
    const CZrString& GetFileName() const { return m_fileName; }
    double GetScale() const { return m_scale; }
    Format GetFormat() const { return m_format; }

private:
    OdDbDatabase* m_target;
    CZrString m_fileName;
    double m_scale;
    Format m_format;
};

namespace CZrImport {
// Reads the file and copies its model-space entities, scaled about the
// origin, into the target's model space as one undo step. False when the
// file could not be read (the reason is on the command line).
bool Import(const CZrImportInfo& info);
} // namespace CZrImport
