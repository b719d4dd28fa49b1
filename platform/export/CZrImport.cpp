/*
 * Reads a drawing file into a temporary database and inserts its model space, scaled, into the
 * target drawing. CZrImportInfo settles the format from the file name alone, and Import checks
 * everything it can before touching the target.
 */
#include "platform/export/CZrImport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"

#include <QFileInfo>

#include <cmath>

CZrImportInfo::CZrImportInfo(OdDbDatabase* target, const CZrString& fileName, double scale)
    : m_target(target), m_fileName(fileName), m_scale(scale)
{
    // Only the part after the last dot counts, in any case: "plan.v2.DXF" is taken as DXF.
    const QString suffix = QFileInfo(fileName.toQString()).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        m_format = kDxf;
    else if (suffix == QLatin1String("dwg"))
        m_format = kDwg;
    else if (suffix == QLatin1String("dwt"))
        m_format = kDwt;
    else
        m_format = kUnknown;
}

bool CZrImport::Import(const CZrImportInfo& info)
{
    OdDbDatabase* target = info.GetTarget();
    OdDbHostAppServices* services = target ? target->appServices() : nullptr;
    if (!services || info.GetFormat() == CZrImportInfo::kUnknown)
        return false;
    // A scale of nothing would fold the drawing to a point.
    const double scale = info.GetScale();
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero;
    // a negative scale passes.
    if (!(std::abs(scale) > 0) || !std::isfinite(scale))
        return false;
    try {
        // The services read DXF and refuse DWG and DWT with their own message.
        OdDbDatabasePtr source = services->readFile(OdString(info.GetFileName().toQString()));
        if (source.isNull())
            return false;
        // Started only once the source has been read, so a failed read adds no undo step to the
        // target.
        target->startUndoRecord();
        oddbInsertModelSpace(source.get(), target, target->getModelSpaceId(), OdGeMatrix3d::scaling(scale));
    } catch (const OdError&) {
        return false;
    }
    return true;
}
