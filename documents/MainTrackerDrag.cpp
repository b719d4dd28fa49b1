// The main tracker's long press and drags: the selection dragged out of the
// view, and geometry dragged into it drawn at the cursor.
#include "documents/CZrMainTracker.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/DocumentEnvironment.h"
#include "documents/DragDrawingFile.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/DragGeometryData.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/DraggedEntitiesPainter.h"
#include "platform/render/InputOverlay.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QPainter>

#include <memory>

namespace {

// How many drags of a selection run: QDrag's loop could start another one.
int g_selectionDragDepth = 0;

struct SelectionDragDepthGuard
{
    SelectionDragDepthGuard() { ++g_selectionDragDepth; }
    ~SelectionDragDepthGuard() { --g_selectionDragDepth; }
};

// The selection set's own remove flags for a drag: what cannot be dragged
// (locked layers, other spaces, erased entities) leaves the set.
constexpr int kDragRemoveFlags = 0x79;

// Reads a drawing file with the platform's own host, which reports a bad file
// to the caller only (never with a box).
OdDbDatabasePtr ReadDraggedDrawing(const QString& path)
{
    static OdStaticRxObject<OdDbHostAppServices> reader;
    try {
        OdDbHostAppServices* services = &reader;
        return services->readFile(OdString(path));
    } catch (const OdError&) {
        return OdDbDatabasePtr();
    }
}

} // namespace

void CZrMainTracker::Continuous()
{
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    const CZrHitTestInfoImpl& hit = engine.GetHitTestInfo();
    const DocumentEnvironment& environment = Environment();
    if (hit.IsHeld(Qt::RightButton)) {
        // Held, the right button shows the shortcut menu where a click acts as Enter.
        engine.StopContinuousEventTimer();
        if (Variable(u"SHORTCUTMENU", 11) & 16) {
            m_rightHandled = true;
            if (environment.showShortcutMenu && environment.showShortcutMenu())
                m_rightHandled = false;
            else if (environment.runMouseButton)
                environment.runMouseButton(2, 0);
        }
        return;
    }
    if (!hit.IsHeld(Qt::LeftButton) || m_selectionChanged)
        return;
    CZrSelectionSetImplPrivate* selection = m_document.GetMainSelectionSet();
    if (!selection || selection->GetLength() == 0)
        return;
    engine.StopContinuousEventTimer();
    DragSelectionOut(engine.GetRubberBandEndPoint());
}

void CZrMainTracker::DragSelectionOut(const OdGePoint3d& base)
{
    if (g_selectionDragDepth > 0)
        return;
    SelectionDragDepthGuard depth;
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    CZrSelectionSetImplPrivate* selection = m_document.GetMainSelectionSet();
    auto* database = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
    if (!selection || !database)
        return;
    selection->Remove(kDragRemoveFlags, &engine, false);
    const std::vector<OdDbObjectId> ids = selection->objectIdArray();
    if (ids.empty())
        return;
    m_preview = CZrDraggingPreview::Create(ids, false);
    const DocumentEnvironment& environment = Environment();
    const auto say = [&environment, this](const QString& text) {
        if (environment.writeLineToCommandWindow)
            environment.writeLineToCommandWindow(CZrString(text), &m_document);
        else
            m_document.AppendCommandWindowText(CZrString(text), true);
    };
    QString path;
    QString error;
    try {
        OdDbDatabasePtr copy = database->wblock(ids, OdGePoint3d(0, 0, 0));
        copy->setINSBASE(base);
        const QString folder = environment.temporaryFolder ? environment.temporaryFolder().toQString() : QString();
        path = WriteDragDrawingFile(*copy, folder, error);
    } catch (const OdError&) {
        error = QCoreApplication::translate("CZrMainTracker", "Can't create temporary file");
    }
    if (path.isEmpty()) {
        qCInfo(lcInputOverlay, "drag out refused: %s", qPrintable(error));
        say(error);
        m_preview.reset();
        return;
    }
    qCInfo(lcInputOverlay, "drag out: %d entities in %s", int(ids.size()), qPrintable(QDir::toNativeSeparators(path)));
    {
        // The drawing stays registered (and alive) until the drop is over.
        const DragGeometry::SourceScope source(database);
        auto data = std::make_unique<QMimeData>();
        source.Fill(*data, ids, path, base);
        if (environment.startDrag) {
            const int action = environment.startDrag(&m_document, data.release());
            qCInfo(lcInputOverlay, "drag out ended: action %d", action);
        }
    }
    // The drag's loop took the left release: nothing is dragged any more.
    m_preview.reset();
}

bool CZrMainTracker::DraggedGeometry(OdDbDatabase*& from, std::vector<OdDbObjectId>& ids, OdGePoint3d& base)
{
    const CZrHitTestInfoImpl& hit = m_document.GetInputEngine().GetHitTestInfo();
    if (!hit.HasDragData())
        return false;
    const DragGeometry::Source& data = hit.GetDragData();
    auto* mine = dynamic_cast<OdDbDatabase*>(m_document.GetZrDatabase().get());
    if (data.database) {
        // From a drawing of this process: only a drag within this drawing is
        // drawn here, by its own entities.
        if (data.database != mine)
            return false;
        from = mine;
        ids = data.ids;
        base = data.base;
        return true;
    }
    // From elsewhere: the file tells, read once a drag.
    if (data.file != m_readFile) {
        m_readFile = data.file;
        OdDbDatabasePtr read = data.file.isEmpty() ? OdDbDatabasePtr() : ReadDraggedDrawing(data.file);
        m_readDrawing = read.get();
    }
    auto* read = static_cast<OdDbDatabase*>(m_readDrawing.get());
    if (!read)
        return false;
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(read->getModelSpaceId().openObject());
    if (model.isNull())
        return false;
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
        ids.push_back(it->objectId());
    from = read;
    base = read->getINSBASE();
    return true;
}

void CZrMainTracker::DrawDDTracker(QPainter* painter)
{
    OdDbDatabase* from = nullptr;
    std::vector<OdDbObjectId> ids;
    OdGePoint3d base;
    if (!painter || !DraggedGeometry(from, ids, base))
        return;
    CZrUserIOImpl& engine = m_document.GetInputEngine();
    CZrView* view = engine.GetActiveView();
    if (!view)
        return;
    const OdGeMatrix3d move = OdGeMatrix3d::translation(engine.GetRubberBandEndPoint() - base);
    const double pixelSize = view->PixelSize();
    const int drawn = DrawDraggedEntities(
        *painter, from, [view](const OdGePoint3d& p) { return view->WorldToScreen(p); },
        pixelSize > 0 ? 1.0 / pixelSize : 1.0, QRectF(0, 0, view->GetDeviceWidth(), view->GetDeviceHeight()), ids, move,
        from == m_readDrawing.get() ? nullptr : m_preview.get());
    qCInfo(lcInputOverlay, "dragged geometry: %d entities", drawn);
}
