/*
 * Shows a print preview in a modal dialog with a tool bar, a page view and two scroll bars. The
 * view does the zooming and panning; the actions here either choose its tool, fit the page or end
 * the dialog with a result code. The caller learns from exec() whether to print, as nothing is
 * printed here. exec() also restores the window geometry from the current profile and stores it
 * again afterwards, with m_geometryApplied carrying the state between calls.
 */
#include "mainwindow/CZrDlgPlotPreview.h"

#include "mainwindow/CZrPlotPreviewScrollArea.h"
#include "mainwindow/DrawnPixmap.h"
#include "platform/export/CZrPlPreviewEngine.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/widgets/CZrMenu.h"
#include "shared/CZrProfile.h"
#include "shared/CZrProfileManager.h"
#include "shared/CZrSettings.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {

// The settings of the current profile, or null before profiles exist.
CZrSettings* PreviewSettings()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

// The tool bar's images, drawn here: a printer, a hand, a magnifier (with a
// plus, a frame or a one), and a cross.
enum class PreviewGlyph
{
    Print,
    Pan,
    Zoom,
    ZoomWindow,
    ZoomOriginal,
    Close
};

// Coordinates are laid out for the 16 by 16 pixmap of PreviewIcon. Pens and brushes changed here
// are not put back, so a painter should draw one glyph and no more.
void DrawPreviewGlyph(QPainter& painter, PreviewGlyph glyph)
{
    // A circle centred on (6.5, 6.5) with a handle to the lower right; the plus and the one below
    // are placed around that centre.
    const auto magnifier = [&] {
        painter.drawEllipse(QRectF(2, 2, 9, 9));
        painter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    };
    switch (glyph) {
    case PreviewGlyph::Print:
        painter.drawRect(QRectF(4, 1.5, 8, 5));
        painter.setBrush(QColor(120, 120, 120));
        painter.drawRect(QRectF(1.5, 6.5, 13, 6));
        // The white sheet is drawn after the grey body because it overlaps it between y 10.5 and
        // 12.5 and has to cover it there.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4, 10.5, 8, 4));
        break;
    case PreviewGlyph::Pan:
        // Two crossing lines, with arrowheads at the top and right ends.
        painter.drawLine(QPointF(8, 1), QPointF(8, 15));
        painter.drawLine(QPointF(1, 8), QPointF(15, 8));
        painter.drawLine(QPointF(8, 1), QPointF(6, 3.5));
        painter.drawLine(QPointF(8, 1), QPointF(10, 3.5));
        painter.drawLine(QPointF(15, 8), QPointF(12.5, 6));
        painter.drawLine(QPointF(15, 8), QPointF(12.5, 10));
        break;
    case PreviewGlyph::Zoom:
        magnifier();
        painter.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
        painter.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        break;
    case PreviewGlyph::ZoomWindow:
        painter.drawRect(QRectF(1, 1, 14, 10));
        magnifier();
        break;
    case PreviewGlyph::ZoomOriginal:
        magnifier();
        painter.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
        break;
    case PreviewGlyph::Close:
        painter.setPen(QPen(QColor(180, 30, 30), 2));
        painter.drawLine(QPointF(3, 3), QPointF(13, 13));
        painter.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    }
}

QIcon PreviewIcon(PreviewGlyph glyph)
{
    return QIcon(DrawnPixmap(QSize(16, 16), QPen(QColor(40, 40, 40), 1.4),
                             [glyph](QPainter& painter) { DrawPreviewGlyph(painter, glyph); }));
}

} // namespace

CZrDlgPlotPreview::CZrDlgPlotPreview(CZrPlPreviewEngine* engine, QWidget* parent)
    : CZrDialog(parent, Qt::WindowMinMaxButtonsHint), m_engine(engine)
{
    setModal(true);
    setObjectName(QStringLiteral("czrdlgplotpreview"));
    setWindowTitle(Translate("Print Preview"));
    auto* grid = new QGridLayout(this);

    // The dialog is the parent of the actions and so deletes them; the tool bar and the context
    // menu merely show them.
    const auto makeAction = [&](const char* text, PreviewGlyph glyph, void (CZrDlgPlotPreview::*slot)()) {
        auto* action = new QAction(PreviewIcon(glyph), Translate(text), this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_print = makeAction("&Print", PreviewGlyph::Print, &CZrDlgPlotPreview::print);
    // Asked once, at construction. Hiding the action removes Print from the tool bar, and
    // contextMenuEvent skips it for the same reason.
    m_print->setVisible(m_engine && m_engine->isPlotAllowed());
    m_pan = makeAction("&Pan", PreviewGlyph::Pan, &CZrDlgPlotPreview::pan);
    m_zoom = makeAction("&Zoom", PreviewGlyph::Zoom, &CZrDlgPlotPreview::zoom);
    m_zoomWindow = makeAction("Zoom &Window", PreviewGlyph::ZoomWindow, &CZrDlgPlotPreview::window);
    m_zoomOriginal = makeAction("Zoom &Original", PreviewGlyph::ZoomOriginal, &CZrDlgPlotPreview::reset);
    m_close = makeAction("&Close", PreviewGlyph::Close, &CZrDlgPlotPreview::cancel);
    // Pan, Zoom and Zoom Window are lasting modes that exclude each other. The remaining actions
    // take effect at once and stay outside the group.
    auto* tools = new QActionGroup(this);
    tools->setExclusive(true);
    for (QAction* action : {m_pan, m_zoom, m_zoomWindow}) {
        action->setCheckable(true);
        tools->addAction(action);
    }
    // setChecked does not emit triggered, so zoom() is not run and the view has to be given its
    // tool separately by SetTool below. The end of a zoom window uses trigger instead, which both
    // checks the action and runs zoom().
    m_zoom->setChecked(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->addAction(m_print);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_pan);
    m_toolBar->addAction(m_zoom);
    m_toolBar->addAction(m_zoomWindow);
    m_toolBar->addAction(m_zoomOriginal);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_close);
    m_toolBar->setMovable(true);
    m_toolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* vertical = new QScrollBar(Qt::Vertical, this);
    // Inverted, the bars have their minimum at the bottom and at the right, so values grow upwards
    // and to the left.
    vertical->setInvertedAppearance(true);
    auto* horizontal = new QScrollBar(Qt::Horizontal, this);
    horizontal->setInvertedAppearance(true);
    m_view = new CZrPlotPreviewScrollArea(m_engine, vertical, horizontal, this);
    // After a zoom window the tool goes back to zoom.
    connect(m_view, &CZrPlotPreviewScrollArea::zoomWindowFinished, m_zoom, &QAction::trigger);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_view->setBackgroundRole(QPalette::Dark);
    m_view->setAutoFillBackground(true);
    m_view->SetTool(CZrPlotPreviewScrollArea::kZoom);

    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    grid->addWidget(m_toolBar, 0, 0);
    grid->addWidget(m_view, 1, 0);
    grid->addWidget(vertical, 1, 1);
    grid->addWidget(horizontal, 2, 0);
}

QString CZrDlgPlotPreview::GetGroupName()
{
    // The trailing slash is needed because the object name is appended directly, giving
    // "dialog_data/czrdlgplotpreview".
    return QStringLiteral("dialog_data/");
}

QList<QAction*> CZrDlgPlotPreview::Actions() const
{
    return {m_print, m_pan, m_zoom, m_zoomWindow, m_zoomOriginal, m_close};
}

int CZrDlgPlotPreview::exec()
{
    // Runs on the first call and again after a call that ended with a result other than -1.
    if (!m_geometryApplied) {
        m_geometryApplied = true;
        if (!objectName().isEmpty()) {
            CZrSettings* settings = PreviewSettings();
            const QByteArray saved =
                settings ? settings->GetValue<QByteArray>(GetGroupName() + objectName(), QStringLiteral("geometry"))
                         : QByteArray();
            if (saved.isEmpty()) {
                const QScreen* screen = QGuiApplication::primaryScreen();
                const QSize area = screen ? screen->size() : QSize(800, 600);
                // Without saved geometry the window gets 800 by 600 in the middle of the screen,
                // at (560, 240) on 1920 by 1080, and is then maximised. The smaller rectangle is
                // what it returns to when the user restores it.
                setGeometry(area.width() / 2 - 400, area.height() / 2 - 300, 800, 600);
                showMaximized();
            } else {
                move(0, 0);
                restoreGeometry(saved);
                show();
            }
        }
        m_view->FitPage();
    }
    const int result = CZrDialog::exec();
    // With -1 the flag stays set and nothing is saved, so the next exec() carries on with the
    // window as it stands. Other results clear the flag, and the next call reads the geometry
    // saved here.
    if (result == -1)
        return result;
    m_geometryApplied = false;
    SaveGeometry();
    return result;
}

void CZrDlgPlotPreview::SaveGeometry() const
{
    if (objectName().isEmpty())
        return;
    // Group and key must match those read in exec(). Without a current profile the geometry is
    // silently not kept.
    if (CZrSettings* settings = PreviewSettings())
        settings->SetValue<QByteArray>(GetGroupName() + objectName(), QStringLiteral("geometry"), saveGeometry());
}

void CZrDlgPlotPreview::print()
{
    // Ends exec() with kPrint; the printing itself is up to the caller.
    done(kPrint);
}

void CZrDlgPlotPreview::cancel()
{
    done(kClose);
}

void CZrDlgPlotPreview::pan()
{
    m_view->SetTool(CZrPlotPreviewScrollArea::kPan);
}

void CZrDlgPlotPreview::zoom()
{
    m_view->SetTool(CZrPlotPreviewScrollArea::kZoom);
}

void CZrDlgPlotPreview::window()
{
    m_view->SetTool(CZrPlotPreviewScrollArea::kZoomWindow);
}

void CZrDlgPlotPreview::reset()
{
    // Fits the page but leaves the chosen tool as it is.
    m_view->FitPage();
}

void CZrDlgPlotPreview::resizeEvent(QResizeEvent* event)
{
    CZrDialog::resizeEvent(event);
    // The fit depends on the size of the view, so it is made again whenever the dialog changes
    // size.
    m_view->FitPage();
}

void CZrDlgPlotPreview::contextMenuEvent(QContextMenuEvent* event)
{
    CZrMenu menu(this);
    // These are the same action objects as in the tool bar, so the check mark and the slots agree
    // in both places.
    for (QAction* action : Actions())
        if (action->isVisible())
            menu.addAction(action);
    menu.exec(event->globalPos());
}
