// Geometry dragged out of a drawing view and over one: the drag itself runs
// from the view that shows the selection, and a drag moving over a drawing
// window shows the dragged geometry at the cursor until it leaves or drops.
#include "app/DocumentEnvironmentWiring.h"
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"

#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramLogFolder.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/DocumentEnvironment.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/kernel/DragGeometryData.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrOverallWindow.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>

void ConnectGeometryDrags(DocumentEnvironment& environment, const DocumentEnvironmentParts& parts)
{
    environment.startDrag = [parts](CZrDocument* document, QMimeData* data) -> int {
        CZrOverallWindow* view = parts.windows.ViewOf(document);
        if (!view) {
            delete data;
            return int(Qt::IgnoreAction);
        }
        // Qt deletes the drag (and its data) once it is over.
        auto* drag = new QDrag(view);
        drag->setMimeData(data);
        return int(drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction));
    };
    environment.temporaryFolder = [parts] { return CZrString(ProgramTemporaryFolder(&parts.profiles)); };
}

void ProgramWindowServices::DeliverDocumentEvent(CZrDocument* document, QEvent* event)
{
    CZrDocumentImpl* open = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    if (!open || !event)
        return;
    CZrInputPointManagerImpl& manager = open->GetInputPointManager();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        CZrOverallWindow* view = m_windows.ViewOf(document);
        CZrMainWindowImpl* main = m_windows.Main();
        QWidget* window = main ? main->GetDocumentWindow(document) : nullptr;
        if (!view || !window || !drag->mimeData() || !DragGeometry::IsGeometryDrag(*drag->mimeData()))
            return;
        const QPointF at = view->mapFromGlobal(window->mapToGlobal(drag->position()));
        manager.UpdateDrag(at, DragGeometry::Read(*drag->mimeData(), drag->source() != nullptr));
        break;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        manager.EndDrag();
        break;
    case QEvent::KeyPress:
        // A key the command line hands to the drawing (Esc at the prompt).
        manager.UpdateTrackers(event);
        break;
    default:
        break;
    }
}
