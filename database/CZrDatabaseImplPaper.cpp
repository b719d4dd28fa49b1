// The paper limits of the database: they belong to the current paper
// layout, whose sheet the kernel describes.
#include "database/CZrDatabaseImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/kernel/GetPaperProperties.h"

namespace {

constexpr unsigned kLowerLeftCorner = 0;
constexpr unsigned kUpperRightCorner = 2;

// Opens `id` as a T; null for a null id or an erased object, and the
// not-that-kind-of-class error for an object of another class.
template <class T>
OdSmartPtr<T> OpenAs(const OdDbObjectId& id, OdDb::OpenMode mode)
{
    if (id.isNull())
        return OdSmartPtr<T>();
    OdDbObjectPtr object = id.openObject(mode);
    if (object.isNull())
        return OdSmartPtr<T>();
    OdSmartPtr<T> typed = T::cast(object.get());
    if (typed.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), T::desc());
    return typed;
}

OdDbLayoutPtr PaperLayout(const OdDbDatabase& database, OdDb::OpenMode mode)
{
    OdDbBlockTableRecordPtr paper = OpenAs<OdDbBlockTableRecord>(database.getPaperSpaceId(), OdDb::kForRead);
    return paper.isNull() ? OdDbLayoutPtr() : OpenAs<OdDbLayout>(paper->getLayoutId(), mode);
}

OdGePoint2d SheetCorner(const OdDbLayout& layout, unsigned corner)
{
    OdArray<OdGePoint3d> sheet;
    OdArray<OdGePoint3d> printable;
    GetPaperProperties(layout, sheet, printable);
    const OdGePoint3d& point = sheet.at(corner); // a short list is the invalid-index error
    return OdGePoint2d(point.x, point.y);
}

} // namespace

OdGePoint2d CZrDatabaseImpl::getPLIMMIN() const
{
    const OdGePoint2d header = OdDbDatabase::getPLIMMIN();
    OdDbLayoutPtr layout = PaperLayout(*this, OdDb::kForRead);
    return layout.isNull() ? header : SheetCorner(*layout, kLowerLeftCorner);
}

OdGePoint2d CZrDatabaseImpl::getPLIMMAX() const
{
    const OdGePoint2d header = OdDbDatabase::getPLIMMAX();
    OdDbLayoutPtr layout = PaperLayout(*this, OdDb::kForRead);
    return layout.isNull() ? header : SheetCorner(*layout, kUpperRightCorner);
}

void CZrDatabaseImpl::setPLIMMIN(const OdGePoint2d& value)
{
    OdDbDatabase::setPLIMMIN(value);
    if (OdDbLayoutPtr layout = PaperLayout(*this, OdDb::kForWrite); !layout.isNull())
        layout->setLimits(value, layout->getLIMMAX());
}

void CZrDatabaseImpl::setPLIMMAX(const OdGePoint2d& value)
{
    OdDbDatabase::setPLIMMAX(value);
    if (OdDbLayoutPtr layout = PaperLayout(*this, OdDb::kForWrite); !layout.isNull())
        layout->setLimits(layout->getLIMMIN(), value);
}
