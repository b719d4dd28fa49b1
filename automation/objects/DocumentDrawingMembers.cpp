/*
 * Carries out the automation document's drawing-wide members: regenerating, switching between a
 * sheet and its floating viewports, purging, auditing, loading shape files, importing and
 * exporting. BindDocumentDrawingMembers registers a lambda for each, which unpacks the call's
 * arguments and passes them to a helper in the unnamed namespace. The helpers answer with an
 * HRESULT, and those that need the database get it from DrawingOf. MSpace's get and put share one
 * reading of the layout, made by ViewportsOf and ShowsSheet. Purging opens its own undo step, but
 * only once it knows there is something to erase.
 */
#include "automation/objects/DocumentDrawingMembers.h"

#include "automation/objects/ApplicationViewMembers.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/ClientChangeStep.h"
#include "automation/objects/CZrAcadDocument.h"
#include "automation/objects/DocumentCurrentObjects.h"
#include "automation/objects/PointConversions.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/export/CZrExport.h"
#include "platform/export/CZrImport.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrView.h"

#include <QFileInfo>

#include <vector>

namespace {

// The type library's AcRegenType.
enum AcRegenType : int32_t
{
    acActiveViewport = 0,
    acAllViewports = 1
};

OdDbDatabase* DrawingOf(CZrAcadDocument& self)
{
    // Null when there is no kernel document or its database is not an OdDbDatabase. The raw
    // pointer holds no reference, so it is for use during the call, not for keeping.
    return self.GetDocument() ? dynamic_cast<OdDbDatabase*>(self.GetDocument()->GetZrDatabase().get()) : nullptr;
}

HRESULT RegenDocument(CZrAcadDocument& self, int32_t which)
{
    if (!self.GetDocument())
        return E_FAIL;
    // Checked before the view is looked up, so a bad value is refused even when the document has
    // no view. With a good value and no view the call does nothing and still succeeds.
    if (which != acActiveViewport && which != acAllViewports)
        return E_INVALIDARG;
    // Every document here shows one view, so both kinds regenerate it.
    if (CZrView* view = ActiveViewOfDocument(self.GetDocument())) {
        view->Regen();
        // Only the active-viewport kind also asks for a redraw; the other stops at the
        // regeneration.
        if (which == acActiveViewport)
            view->Redraw();
    }
    return S_OK;
}

// Records a drawing cannot do without, whatever refers to them: layer "0",
// the linetypes ByBlock, ByLayer and Continuous, the style "Standard" and
// the blocks of the layouts.
bool IsIndispensable(const OdDbSymbolTableRecord* record)
{
    // Names are compared without regard to case, so a linetype stored as "BYLAYER" is kept just
    // like "ByLayer". The record's class decides which names count: a layer called "Standard" gets
    // no protection here.
    const QString name = record->getName().toQString();
    auto is = [&](const char* kept) { return name.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0; };
    if (OdDbLayerTableRecord::cast(record).get())
        return is("0");
    if (OdDbLinetypeTableRecord::cast(record).get())
        return is("ByBlock") || is("ByLayer") || is("Continuous");
    if (OdDbTextStyleTableRecord::cast(record).get() || OdDbDimStyleTableRecord::cast(record).get())
        return is("Standard");
    // Matched by prefix because a drawing with several sheets numbers their blocks:
    // "*Paper_Space0" has to be kept as well as "*Paper_Space".
    if (OdDbBlockTableRecord::cast(record).get())
        return name.startsWith(QLatin1String("*Model_Space"), Qt::CaseInsensitive) ||
               name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
    return false;
}

// A layout's viewports: its overall viewport (the sheet itself) and the
// floating ones, in the order the layout holds them.
struct LayoutViewports
{
    // Stays null when the layout's block cannot be opened or holds no viewport numbered 1.
    OdDbObjectId overall;
    std::vector<OdDbObjectId> floating;
};

// Walks the entities of the layout's block and sorts out the viewports. An unreadable block gives
// an empty result, not an error, so callers must be ready for a null overall id and no floating
// ones.
LayoutViewports ViewportsOf(const OdDbLayout* layout)
{
    LayoutViewports viewports;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block.isNull())
        return viewports;
    for (const OdDbObjectId& id : block->entityIds()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject());
        if (viewport.isNull())
            continue;
        // The first viewport numbered 1 is the sheet's own; whatever comes after goes to the
        // floating list, even a second one with that number. Viewports numbered 1, 2 and 3 give
        // overall = 1 and floating = {2, 3}. The order matters, as PutMSpace activates the front
        // of that list.
        if (viewport->number() == 1 && viewports.overall.isNull())
            viewports.overall = id;
        else
            viewports.floating.push_back(id);
    }
    return viewports;
}

// The layout shows its sheet while no floating viewport is active.
bool ShowsSheet(const OdDbLayout* layout, const LayoutViewports& viewports)
{
    // A null active id counts as the sheet, so a layout that has not recorded an active viewport
    // reads as being in paper space.
    const OdDbObjectId active = layout->activeViewportId();
    return active.isNull() || active == viewports.overall;
}

HRESULT GetMSpace(CZrAcadDocument& self, bool* inModelSpace)
{
    // A current layout that cannot be found answers false with S_OK, whereas PutMSpace fails in
    // the same case.
    return RunOnDrawing(DrawingOf(self), [&](OdDbDatabase* database) {
        OdDbLayoutPtr layout = DrawingCurrentLayout(database, OdDb::kForRead);
        *inModelSpace = !layout.isNull() && !ShowsSheet(layout.get(), ViewportsOf(layout.get()));
        return S_OK;
    });
}

// Switches by changing the layout's active viewport id, which is why the layout is opened for
// writing here and only for reading in GetMSpace.
HRESULT PutMSpace(CZrAcadDocument& self, bool modelSpace)
{
    return RunOnDrawing(DrawingOf(self), [&](OdDbDatabase* database) {
        OdDbLayoutPtr layout = DrawingCurrentLayout(database, OdDb::kForWrite);
        if (layout.isNull())
            return E_FAIL;
        const LayoutViewports viewports = ViewportsOf(layout.get());
        // The two flags have opposite senses, so it is their difference that means nothing has to
        // change. Sheet shown (true) and false asked for: they differ, return. Sheet shown and
        // true asked for: they are equal, go on and switch.
        if (ShowsSheet(layout.get(), viewports) != modelSpace)
            return S_OK; // already there
        // Into model space through the first floating viewport; back to the sheet through its own.
        const OdDbObjectId target =
            modelSpace ? (viewports.floating.empty() ? OdDbObjectId() : viewports.floating.front()) : viewports.overall;
        // Reached when the layout has no floating viewport to enter, or no overall one to go back
        // to; the active id is left as it was.
        if (target.isNull())
            return E_FAIL;
        layout->setActiveViewportId(target);
        return S_OK;
    });
}

// Works in three stages: collect the candidates from five symbol tables, let the database strike
// out those still in use, then erase the rest.
HRESULT PurgeDrawing(CZrAcadDocument& self)
{
    return RunOnDrawing(DrawingOf(self), [&](OdDbDatabase* database) {
        std::vector<OdDbObjectId> ids;
        for (const OdDbObjectId& tableId :
             {database->getLayerTableId(), database->getLinetypeTableId(), database->getTextStyleTableId(),
              database->getDimStyleTableId(), database->getBlockTableId()}) {
            OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
            if (table.isNull())
                continue;
            for (OdDbObjectIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
                OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(it->objectId().openObject());
                // Indispensable records are held back here, before the database is asked, because
                // it judges by references alone: an unreferenced "Standard" style would otherwise
                // come back as purgeable.
                if (!record.isNull() && !IsIndispensable(record.get()))
                    ids.push_back(it->objectId());
            }
        }
        // Narrows the list in place to the records nothing refers to and erases none itself, so
        // the test for an empty list has to follow it. A layer used only inside an unreferenced
        // block is struck out this time, while the block remains on the list.
        database->purge(ids);
        if (ids.empty())
            return S_OK; // nothing to purge: no step either
        // Must come before the first erase, so that the erasures belong to the step.
        BeginClientChange(self.GetDocument(), database);
        // One pass: a record freed only by this pass stays until the next.
        for (const OdDbObjectId& id : ids) {
            try {
                OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
                if (!object.isNull())
                    object->erase();
            } catch (const OdError&) {
                // A record that refuses to go stays; the others are purged all the same.
            }
        }
        // Success does not promise that each listed record is gone, since refusals are swallowed
        // in the loop.
        return S_OK;
    });
}

// An audit whose findings go to the drawing's command line as they come.
class CommandLineAudit final : public OdDbAuditInfo
{
public:
    // The cast gives null for a null document or one of another class; the audit then runs without
    // echoing its findings.
    explicit CommandLineAudit(CZrDocument* document) : m_document(dynamic_cast<CZrDocumentImpl*>(document)) {}
    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString& defaultValue) override
    {
        // The base class has to run first: it composes the line and stores it, and the next
        // statement shows the last line stored.
        OdDbAuditInfo::printError(name, value, validation, defaultValue);
        Show(lines().back());
    }
    void printInfo(const OdString& info) override
    {
        OdDbAuditInfo::printInfo(info);
        Show(info);
    }

private:
    void Show(const OdString& line)
    {
        if (m_document)
            m_document->WriteLineToCommandWindow(CZrString(line.toQString()));
    }
    // Not owned. The audit object lives on AuditDrawing's stack, so it does not outlast the call
    // that supplied the document.
    CZrDocumentImpl* m_document;
};

HRESULT AuditDrawing(CZrAcadDocument& self, bool fixErrors)
{
    return RunOnDrawing(DrawingOf(self), [&](OdDbDatabase* database) {
        CommandLineAudit audit(self.GetDocument());
        // Both settings must be in place before auditDatabase, which consults this object as it
        // goes. Without fixErrors the audit only reports. S_OK afterwards means that the audit
        // ran, not that it found nothing.
        audit.setFixErrors(fixErrors);
        audit.setPrintDest(OdDbAuditInfo::kBoth);
        database->auditDatabase(&audit);
        return S_OK;
    });
}

// Registers a shape file as a text style record, which is how a drawing refers to shape files.
HRESULT AddShapeFileStyle(CZrAcadDocument& self, const QString& name)
{
    OdDbDatabase* database = DrawingOf(self);
    if (!database)
        return E_FAIL;
    if (name.isEmpty())
        return E_INVALIDARG;
    OdDbHostAppServices* services = database->appServices();
    // The search is only a test that the host can find the file; the path it yields is not kept. A
    // database without host services is answered in the same way as a missing file.
    if (!services || services->findFile(OdString(name)).isEmpty())
        return E_INVALIDARG;
    return RunMember([&] {
        OdDbTextStyleTablePtr styles =
            OdDbTextStyleTable::cast(database->getTextStyleTableId().openObject(OdDb::kForWrite));
        if (styles.isNull())
            return E_FAIL;
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        // The bit is or-ed in so that other flags survive: 4 would become 5. The cast is needed
        // because the arithmetic is done in int.
        style->setFlags(std::int16_t(style->flags() | 1)); // a shape file, not a font
        style->setFileName(OdString(name));                // as the caller named it
        styles->add(style.get());
        return S_OK;
    });
}

HRESULT ImportDrawing(CZrAcadDocument& self, const QString& fileName, const VARIANT& insertionPoint, double scale)
{
    OdDbDatabase* database = DrawingOf(self);
    if (!database)
        return E_FAIL;
    OdGePoint3d point;
    if (const HRESULT hr = PointFromVariant(insertionPoint, &point); FAILED(hr))
        return hr;
    const CZrImportInfo info(database, CZrString(fileName), scale);
    // An unrecognised format is refused here, before the importer is called.
    if (info.GetFormat() == CZrImportInfo::kUnknown)
        return E_INVALIDARG;
    return RunMember([&] {
        // The outcome is not the client's: a file that cannot be read says so on the command line.
        CZrImport::Import(info);
        // Regenerated whatever the import did, since its result is not consulted.
        if (CZrView* view = ActiveViewOfDocument(self.GetDocument()))
            view->Regen();
        return S_OK;
    });
}

HRESULT ExportView(CZrAcadDocument& self, const QString& fileName, const QString& extension)
{
    OdDbDatabase* database = DrawingOf(self);
    if (!database)
        return E_FAIL;
    // The format comes from the extension argument alone; whatever ending the file name has plays
    // no part in the choice.
    const CZrExport::Format format = CZrExport::GetFormatByExtension(CZrString(extension));
    if (format == CZrExport::kUnknownFormat || fileName.isEmpty())
        return E_INVALIDARG;
    return RunMember([&] {
        const int dpi = CZrExport::GetScreen();
        // The page is the drawing's view as large as it shows on the screen.
        CZrView* view = ActiveViewOfDocument(self.GetDocument());
        // Without a view the page falls back to 800 by 600 pixels, so the export can still go
        // ahead.
        const double width = view ? view->GetDeviceWidth() : 800.0;
        const double height = view ? view->GetDeviceHeight() : 600.0;
        // The file is named with the format's extension unless it already ends with it.
        QString target = fileName;
        const QString suffix = CZrExport::GetExtension(format).toQString();
        // The suffix is appended as it stands, with nothing replaced. If it is ".bmp", "plan"
        // becomes "plan.bmp", "plan.BMP" is left alone and "plan.pdf" becomes "plan.pdf.bmp".
        if (!target.endsWith(suffix, Qt::CaseInsensitive))
            target += suffix;
        CZrExportSettings settings(database->currentLayoutId(), CZrString(target));
        // Set before the conversions below, because the length of a pixel depends on it: at 96
        // dpi, 800 pixels are 800 / 96 * 25.4, about 211.7 mm.
        settings.SetDPI(dpi);
        const double widthMm =
            settings.ConvertUnits(width, CZrExportSettings::kPixels, CZrExportSettings::kMillimetres);
        const double heightMm =
            settings.ConvertUnits(height, CZrExportSettings::kPixels, CZrExportSettings::kMillimetres);
        // Paper and page get the same rectangle, which leaves no margin around the view.
        settings.SetPaperRect_mm(QRectF(0, 0, widthMm, heightMm));
        settings.SetPageRect_mm(QRectF(0, 0, widthMm, heightMm));
        return CZrExport::Export(format, settings) ? S_OK : E_FAIL;
    });
}

} // namespace

// Argument indexes count from 0. A conversion that fails is returned as it is, before the helper
// is called, so a malformed call leaves the drawing untouched.
void BindDocumentDrawingMembers(DispatchBindings<CZrAcadDocument>& bindings)
{
    using Self = CZrAcadDocument;
    constexpr uint16_t M = DISPATCH_METHOD;
    bindings.Add(QStringLiteral("Regen"), M, [](Self& self, DispatchCall& call) {
        // Tested before the argument is read, so a closed document gives E_FAIL even when the
        // argument is bad too.
        if (!self.GetDocument())
            return E_FAIL;
        int32_t which = 0;
        if (const HRESULT hr = call.Int32(0, &which); FAILED(hr))
            return hr;
        return RegenDocument(self, which);
    });
    bindings.Add(QStringLiteral("MSpace"), DISPATCH_PROPERTYGET, [](Self& self, DispatchCall& call) {
        bool modelSpace = false;
        const HRESULT hr = GetMSpace(self, &modelSpace);
        if (SUCCEEDED(hr))
            call.ReturnBool(modelSpace);
        return hr;
    });
    bindings.Add(QStringLiteral("MSpace"), DISPATCH_PROPERTYPUT, [](Self& self, DispatchCall& call) {
        if (!self.GetDocument())
            return E_FAIL;
        int32_t value = 0;
        if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
            return hr;
        // VARIANT_TRUE is -1, which is what a Boolean true becomes as an integer. A client that
        // passes the number 1 is therefore taken to mean false; AuditInfo below reads its flag by
        // the same rule.
        return PutMSpace(self, value == VARIANT_TRUE);
    });
    bindings.Add(QStringLiteral("AuditInfo"), M, [](Self& self, DispatchCall& call) {
        if (!self.GetDocument())
            return E_FAIL;
        int32_t fix = 0;
        if (const HRESULT hr = call.Int32(0, &fix); FAILED(hr))
            return hr;
        return AuditDrawing(self, fix == VARIANT_TRUE);
    });
    bindings.Add(QStringLiteral("PurgeAll"), M, [](Self& self, DispatchCall&) { return PurgeDrawing(self); });
    bindings.Add(QStringLiteral("LoadShapeFile"), M, [](Self& self, DispatchCall& call) {
        return WithNameArgument(self, call, [&](const QString& name) { return AddShapeFileStyle(self, name); });
    });
    bindings.Add(QStringLiteral("Import"), M, [](Self& self, DispatchCall& call) {
        return WithNameArgument(self, call, [&](const QString& name) {
            double scale = 0;
            // The scale is the third argument and the insertion point the second, which is handed
            // on as a raw VARIANT for ImportDrawing to convert.
            if (const HRESULT hr = call.Double(2, &scale); FAILED(hr))
                return hr;
            return ImportDrawing(self, name, call.Arg(1), scale);
        });
    });
    bindings.Add(QStringLiteral("Export"), M, [](Self& self, DispatchCall& call) {
        return WithNameArgument(self, call, [&](const QString& name) {
            QString extension;
            if (const HRESULT hr = call.Text(1, &extension); FAILED(hr))
                return hr;
            return ExportView(self, name, extension);
        });
    });
}
