#include "automation/objects/DocumentWblock.h"

#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadDocument.h"
#include "platform/com/Enumerators.h"
#include "platform/dbautomation/OdOxObjectId.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"

#include <QSaveFile>

#include <vector>

namespace {

// A member of a set's dispatch interface, read as a property.
HRESULT ReadSetProperty(IDispatch* set, DISPID member, VARIANT* value)
{
    DISPPARAMS none{};
    return set->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

// The ids of the set's objects, in the set's order; the result of the last
// Next (S_FALSE once the set was enumerated to its end), or the first failure.
HRESULT IdsOfSet(IDispatch* set, OdDbDatabase* database, std::vector<OdDbObjectId>* ids)
{
    CComVariant enumeration;
    if (const HRESULT hr = ReadSetProperty(set, DISPID_NEWENUM, &enumeration); FAILED(hr))
        return hr;
    if (enumeration.vt != VT_UNKNOWN && enumeration.vt != VT_DISPATCH)
        return E_INVALIDARG;
    if (!enumeration.punkVal)
        return E_INVALIDARG;
    CComPtr<IEnumVARIANT> items;
    if (const HRESULT hr = enumeration.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items));
        FAILED(hr))
        return hr;
    items->Reset();
    const char16_t* names[] = {u"Count"};
    DISPID countMember = DISPID_UNKNOWN;
    if (const HRESULT hr = set->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &countMember); FAILED(hr))
        return hr;
    CComVariant count;
    if (const HRESULT hr = ReadSetProperty(set, countMember, &count); FAILED(hr))
        return hr;
    if (SUCCEEDED(VariantChangeType(&count, &count, 0, VT_I4)) && count.lVal > 0)
        ids->reserve(size_t(count.lVal));
    for (;;) {
        CComVariant item;
        uint32_t fetched = 0;
        const HRESULT next = items->Next(1, &item, &fetched);
        if (next != S_OK || fetched == 0)
            return next;
        if (item.vt != VT_DISPATCH && item.vt != VT_UNKNOWN)
            return E_INVALIDARG;
        OdDbObjectId id;
        if (const HRESULT hr = OdOxObjectIdOf(item.punkVal, &id); FAILED(hr))
            return hr;
        // An object of another drawing cannot be copied out of this one.
        if (id.database() != database)
            return E_INVALIDARG;
        ids->push_back(id);
    }
}

bool NamesDxf(const QString& fileName)
{
    return fileName.right(3).compare(QLatin1String("DXF"), Qt::CaseInsensitive) == 0;
}

// Writes the objects into a new drawing file. The file is replaced only by a
// complete new drawing: a failure on the way leaves what was there.
HRESULT WriteBlock(CZrAcadDocument& self, const QString& fileName, IDispatch* set)
{
    CZrDocument* document = self.GetDocument();
    auto* database = document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
    if (!database)
        return E_FAIL;
    if (!set || fileName.isEmpty())
        return E_INVALIDARG;
    return RunMember([&] {
        std::vector<OdDbObjectId> ids;
        const HRESULT enumerated = IdsOfSet(set, database, &ids);
        if (FAILED(enumerated))
            return enumerated;
        OdSmartPtr<OdDbDatabase> block = database->wblock(ids, OdGePoint3d(0, 0, 0));
        if (block.isNull())
            return E_FAIL;
        // DWG is refused by the drawing platform's writer (an error, so E_FAIL).
        OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
        block->writeFile(stream.get(), NamesDxf(fileName) ? OdDb::kDxf : OdDb::kDwg, database->originalFileVersion(),
                         false, 16);
        const std::vector<std::uint8_t>& bytes = stream->bytes();
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
            !file.commit())
            return E_FAIL;
        return enumerated;
    });
}

} // namespace

void BindDocumentWblock(DispatchBindings<CZrAcadDocument>& bindings)
{
    bindings.Add(QStringLiteral("Wblock"), DISPATCH_METHOD, [](CZrAcadDocument& self, DispatchCall& call) {
        return WithNameArgument(self, call, [&](const QString& name) {
            IDispatch* set = nullptr;
            if (const HRESULT hr = call.Object(1, &set); FAILED(hr))
                return hr;
            return WriteBlock(self, name, set);
        });
    });
}
