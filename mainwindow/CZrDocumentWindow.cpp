/*
 * Surrounds one drawing's view with tabs and scroll bars and turns user actions on the window into
 * view changes or commands. Scroll bar signals end in ScrollMoved, which reads the view's camera
 * and sets a new one; the bars' context menu only changes the bar and so takes the same path.
 * Closes and drops build a CommandItems chain that RunInDocument hands to the services together
 * with this drawing. SetTitle stores the path that GetFileName reads. The services pointer may be
 * null; the methods then fall back to defaults or do nothing.
 */
#include "mainwindow/CZrDocumentWindow.h"

#include "mainwindow/CZrTabBar.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/DocumentSwitch.h"
#include "shared/DropSession.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/render/CZrView.h"
#include "shared/CZrMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUrl>

#include <cmath>

namespace {

// One flag for every window: an arrow key that comes back while one is being
// handed to the command line is dropped.
bool g_forwardingArrowKey = false;

QString WindowTr(const char* text)
{
    return QCoreApplication::translate("CZrDocumentWindow", text);
}

// A path as a string literal of the LISP reader: whatever the name holds, it
// stays one string and never becomes code.
QString LispStringLiteral(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        // A single backslash would join the character after it to form an escape: C:\new has to
        // come out as "C:\\new", or its \n would be read as a line break.
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Finds the bar value that puts the slider's left or top edge at a click, by mapping the slider's
// free run in the groove to the bar's range. With range 0 to 1000, a groove from x 20 to 219 and a
// slider 40 wide, start is 20 and end 180; a click at x 100 is 80 of 160 pixels and gives 500.
// Clicks outside the run give the nearer end.
int ScrollBarValueFromPosition(QScrollBar* bar, const QPoint& position)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    int length, start, end, at;
    bool upsideDown = false;
    if (bar->orientation() == Qt::Horizontal) {
        length = slider.width();
        start = groove.x();
        end = groove.right() - length + 1;
        at = position.x();
        upsideDown = bar->layoutDirection() == Qt::RightToLeft;
    } else {
        length = slider.height();
        start = groove.y();
        end = groove.bottom() - length + 1;
        at = position.y();
    }
    return QStyle::sliderValueFromPosition(bar->minimum(), bar->maximum(), at - start, end - start, upsideDown);
}

QWidget* CommandLineWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CZrMainFrame*>(top))
            return frame->GetCommandLineWidget();
    return nullptr;
}

} // namespace

CZrDocumentWindow::CZrDocumentWindow(MainWindowServices* services, CZrDocument* document)
    : QWidget(nullptr), m_services(services), m_document(document)
{
    setObjectName(QStringLiteral("DocumentWindow"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_tabBar = new CZrTabBar(services, document, this);

    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        // The bars do not count drawing units: 0 to 1000 is a fixed scale with 500 as its middle,
        // and ScrollMoved has the 500 in its formulas, so the two must change together.
        bar->setRange(0, 1000);
        bar->setPageStep(30);
        bar->setTracking(true);
        bar->setSingleStep(10);
        bar->setValue(500);
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QScrollBar::customContextMenuRequested, this, &CZrDocumentWindow::DisplayScrollBarContextMenu);
    }
    // Connected after the start value is set, so that setting it does not reach ScrollMoved while
    // the window is being built.
    connect(m_horizontal, &QScrollBar::valueChanged, this, &CZrDocumentWindow::OnHorizontalScrollBarMoved);
    connect(m_vertical, &QScrollBar::valueChanged, this, &CZrDocumentWindow::OnVerticalScrollBarMoved);
    if (m_services && !m_services->DisplayScrollBars()) {
        m_horizontal->hide();
        m_vertical->hide();
    }
    m_restoreState = int(Qt::WindowMaximized);
    setAcceptDrops(true);
}

CZrDocumentWindow::~CZrDocumentWindow() = default;

void CZrDocumentWindow::SetViewWidget(QWidget* view)
{
    m_view = view;
    if (view) {
        view->setParent(this);
        // setParent hides a widget, so it has to be shown again.
        view->show();
        // The view passes drags on to the window that decides about them.
        view->setAcceptDrops(false);
    }
    LayoutBottomBars();
}

QString CZrDocumentWindow::GetFileName() const
{
    return QFileInfo(m_drawingPath).fileName();
}

// Places tabs, bars and view from the present size, so it has to run after anything that changes
// the size or the parts displayed. With both displayed, W 900, H 600 and tabs 20 high and 300 wide
// in total, the tabs get 300, the horizontal bar starts at 600 and is 280 wide, the vertical bar
// stands at x 880 and is 580 high, and the view gets 880 by 580.
void CZrDocumentWindow::LayoutBottomBars()
{
    const int W = width();
    const int H = height();
    int h = m_tabBar->height();
    int s = 0;
    for (int i = 0; i < m_tabBar->count(); ++i) {
        h = m_tabBar->tabRect(i).height();
        s += m_tabBar->tabSizeHint(i).width();
    }
    const bool scrollBars = !m_services || m_services->DisplayScrollBars();
    const bool tabs = !m_services || m_services->DisplayLayoutTabs();
    const int twoThirds = (2 * W) / 3;
    int tabWidth = std::min(s, W);
    int viewWidth = W;
    int viewHeight = H;
    if (scrollBars) {
        viewWidth = W - h;
        tabWidth = std::min(tabWidth, twoThirds);
    }
    m_tabBar->setGeometry(0, H - h, tabWidth, h);
    if (tabs || scrollBars)
        viewHeight = H - h;
    const int x = tabs ? twoThirds : 0;
    m_horizontal->setGeometry(x, H - h, W - x - h, h);
    // With no room for the bar the quotient means nothing: keep the last step.
    if (W - x - h > 0)
        m_horizontalPageStep = int(double(m_vertical->pageStep()) * (H - h) / double(W - x - h));
    // The step is scaled by the ratio of the bars' lengths, which makes both sliders about equally
    // long: a vertical step of 30 with lengths 580 and 280 gives 30 * 580 / 280, cut to 62.
    m_horizontal->setPageStep(m_horizontalPageStep);
    m_vertical->setGeometry(W - h, 0, h, H - h);
    if (m_view)
        m_view->setGeometry(0, 0, viewWidth, viewHeight);
}

// The layout asks the services, not the widget, whether tabs are displayed. The setting must
// therefore hold its new value before this call, or the view keeps its old room; the same goes for
// ShowScrollBars.
void CZrDocumentWindow::ShowTabs(bool show)
{
    m_tabBar->setVisible(show);
    LayoutBottomBars();
}

void CZrDocumentWindow::ShowScrollBars(bool show)
{
    m_horizontal->setVisible(show);
    m_vertical->setVisible(show);
    LayoutBottomBars();
}

// Shortens a path by leaving out folders before the file name; 0 or less gives the file name
// alone. With 18 and /home/user/projects/plan.dwg, 28 characters long, the budget starts at 9, the
// empty part before the first slash makes it 10 and home 15. Taking user would reach 19, so the
// result is /home/.../plan.dwg.
QString CZrDocumentWindow::TitleText(const QString& path, int useFullPath)
{
    if (useFullPath <= 0)
        return QFileInfo(path).fileName();
    if (path.size() <= useFullPath)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() <= 2)
        return path;
    qsizetype budget = parts.last().size() + 1;
    QStringList taken;
    // The budget counts one slash for the file name and for each folder taken. As the whole path
    // is longer than useFullPath, the limit is reached at the last folder at the latest, so the
    // dots always stand for at least one folder.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].size() + budget >= useFullPath)
            break;
        taken << parts[i];
        budget += parts[i].size() + 1;
    }
    taken << QStringLiteral("...") << parts.last();
    return taken.join(QLatin1Char('/'));
}

// Builds the text in layers, the last one winning: file text, read-only note, the name from
// RefEditName in front, and a caption from the services that replaces it all. Untranslated, a
// read-only plan.dwg with the name Door gives Door-in-plan.dwg[*]- Read Only.
void CZrDocumentWindow::SetTitle(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    m_drawingPath = info.exists() ? info.canonicalFilePath() : info.fileName();
    if (m_drawingPath.isEmpty())
        m_drawingPath = path;
    // Only a change is told: every save and every command's end come here,
    // and the notice makes the frame around the drawing look at its title again.
    if (isWindowModified())
        setWindowModified(false);
    // Qt puts its modified mark where [*] stands, so setWindowModified needs this placeholder in
    // the title.
    QString text = TitleText(m_drawingPath, m_services ? m_services->UseFullPath() : 0) + QStringLiteral("[*]");
    if (readOnly)
        text += WindowTr("- Read Only");
    const CZrString editing = m_services ? m_services->RefEditName(m_document) : CZrString();
    if (!editing.isEmpty())
        text = editing.toQString() + WindowTr("-in-") + text;
    // Whoever names the drawing otherwise (its container) keeps that name
    // through every later refresh.
    if (const CZrString caption = m_services ? m_services->DocumentCaption(m_document) : CZrString();
        !caption.isEmpty())
        text = caption.toQString();
    setWindowTitle(text);
    if (QWidget* parent = parentWidget())
        parent->setWindowTitle(text);
}

void CZrDocumentWindow::UpdateFromDatabase()
{
    if (!m_services || !m_services->DocumentDatabase(m_document))
        return;
    SetTitle(m_services->DocumentPath(m_document).toQString(), m_services->IsDocumentReadOnly(m_document));
    m_tabBar->RebuildFromDatabase();
}

void CZrDocumentWindow::OnHorizontalScrollBarMoved(int value)
{
    ScrollMoved(m_horizontal, value, m_lastHorizontal);
}

void CZrDocumentWindow::OnVerticalScrollBarMoved(int value)
{
    ScrollMoved(m_vertical, value, m_lastVertical);
}

// Pans the view so that its target lands at a place given by the bar's value, measured in eye
// space from the middle of the extents. With a field 100 wide and extents 300 wide, R is 100:
// value 750 puts the target 50 right of the middle and value 1000 puts it 100 right, where a field
// centred on the target ends exactly at the extents' edge.
void CZrDocumentWindow::ScrollMoved(QScrollBar* bar, int value, int& lastValue)
{
    CZrView* view = m_services ? m_services->DocumentView(m_document) : nullptr;
    if (!view) {
        lastValue = value;
        return;
    }
    const double FW = view->GetFieldWidth();
    const double FH = view->GetFieldHeight();
    const OdGeVector3d up = view->GetUpVector();
    const OdGePoint3d target = view->GetTarget();
    const OdGeMatrix3d toEye = view->GetViewingMatrix();
    const OdGeExtents3d box = view->GetEyeExtents();
    const OdGePoint3d eyeTarget = toEye * target;
    const OdGePoint3d centre((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2, 0);
    OdGeVector3d shift;
    if (bar == m_horizontal) {
        const double R = std::fabs((FW - std::fabs(box.maxPoint().x - box.minPoint().x)) * 0.5);
        shift = OdGeVector3d(eyeTarget.x - (centre.x + (value - 500) * R / 500), 0, 0);
    } else {
        const double R = std::fabs((FH - std::fabs(box.maxPoint().y - box.minPoint().y)) * 0.5);
        // Bar values grow downwards but eye y grows upwards, hence 500 - value here.
        shift = OdGeVector3d(0, eyeTarget.y - (centre.y + (500 - value) * R / 500), 0);
    }
    // The shift was measured in eye space, while position and target are world coordinates. Both
    // are then moved by the same vector, which keeps the viewing direction.
    shift.transformBy(toEye.inverse());
    if (lastValue <= 0) {
        // The thumb came to rest at an end: it snaps back to the middle, and
        // the view stays where it is.
        lastValue = 500;
        bar->setValue(500);
        return;
    }
    {
        // Should setting the view lead to a write to this bar, the blocked signals keep it from
        // entering this method again.
        const QSignalBlocker blocker(bar);
        view->SetView(view->GetPosition() - shift, target - shift, up, FW, FH, view->IsPerspective());
    }
    lastValue = value;
}

// Applies the chosen action to the bar that asked for the menu. The bar is found through sender(),
// so the slot works only when a scroll bar's signal invokes it; otherwise it returns at once.
void CZrDocumentWindow::DisplayScrollBarContextMenu(const QPoint& position)
{
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (!bar)
        return;
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    QMenu menu(this);
    QAction* here = menu.addAction(WindowTr("Scroll here"));
    menu.addSeparator();
    QAction* toMinimum = menu.addAction(horizontal ? WindowTr("Left edge") : WindowTr("Top"));
    QAction* toMaximum = menu.addAction(horizontal ? WindowTr("Right edge") : WindowTr("Bottom"));
    menu.addSeparator();
    QAction* pageSub = menu.addAction(horizontal ? WindowTr("Page left") : WindowTr("Page up"));
    QAction* pageAdd = menu.addAction(horizontal ? WindowTr("Page right") : WindowTr("Page down"));
    menu.addSeparator();
    QAction* stepSub = menu.addAction(horizontal ? WindowTr("Scroll left") : WindowTr("Scroll up"));
    QAction* stepAdd = menu.addAction(horizontal ? WindowTr("Scroll right") : WindowTr("Scroll down"));
    QAction* chosen = menu.exec(bar->mapToGlobal(position));
    if (chosen == here)
        bar->setValue(ScrollBarValueFromPosition(bar, position));
    else if (chosen == toMinimum)
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (chosen == toMaximum)
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else if (chosen == pageSub)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (chosen == pageAdd)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (chosen == stepSub)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (chosen == stepAdd)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

bool CZrDocumentWindow::event(QEvent* event)
{
    return QWidget::event(event);
}

// Esc and the arrows go to the command line as copies, other keys to QWidget. The early returns
// leave the event accepted, so it does not travel on to the parent, even when there is no command
// line.
void CZrDocumentWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Esc in the drawing is the command line's: it cancels the command, or at
    // the prompt clears the line and the selection. The keyboard stays here.
    if (key == Qt::Key_Escape) {
        if (QWidget* line = CommandLineWidget()) {
            QKeyEvent copy(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(),
                           ushort(event->count()));
            QCoreApplication::sendEvent(line, &copy);
        }
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        if (g_forwardingArrowKey)
            return;
        if (QWidget* line = CommandLineWidget()) {
            g_forwardingArrowKey = true;
            line->setFocus();
            QKeyEvent copy(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(),
                           ushort(event->count()));
            QCoreApplication::sendEvent(line, &copy);
            // sendEvent returns only after the line has handled the key, so the flag also covers a
            // line that passes the key back here.
            g_forwardingArrowKey = false;
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void CZrDocumentWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutBottomBars();
}

void CZrDocumentWindow::RunInDocument(const CommandItems& items)
{
    if (m_services)
        m_services->RunItems(m_document, CZrExpressionParserData(), items.Chain());
}

// Turns a close into a request: while the drawing is open the event is refused, and an active
// drawing gets a _CLOSE command instead. Once the drawing is no longer open a close is accepted,
// and WA_DeleteOnClose then deletes the widget. For an inactive drawing no _CLOSE is sent, only a
// switch to its number is asked for.
void CZrDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!m_services || !m_services->IsDocumentOpen(m_document)) {
        event->accept();
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    CZrDocument* active = m_services->ActiveDocument();
    CommandItems items;
    // The cancels stand ahead of _CLOSE in the chain, so that it is not read as input to a command
    // still running.
    items.Cancel().Cancel();
    if (active == m_document && m_activatingClick)
        return; // the click that asks to close has just made it active
    if (active == m_document) {
        items.String(CZrString("_CLOSE"));
        RunInDocument(items);
    } else {
        RunDocumentSwitch(*m_services, active, m_services->DocumentNumber(m_document));
    }
}

// One existing file of a listed kind is enough, whatever else is dragged along. A URL that is not
// a local file gives an empty path and fails isFile(). The extension is compared without case, so
// plan.DWG counts.
bool CZrDocumentWindow::CanAcceptDrop(const QMimeData* data) const
{
    if (!data || !m_services || m_services->IsCommandActive(m_document))
        return false;
    static const QStringList accepted = {QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("lsp"),
                                         QStringLiteral("scr"), QStringLiteral("mcr"), QStringLiteral("jpeg"),
                                         QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp"),
                                         QStringLiteral("gif")};
    for (const QUrl& url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.isFile())
            continue;
        const QString extension = info.fileName().split(QLatin1Char('.')).last();
        for (const QString& candidate : accepted)
            if (extension.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

void CZrDocumentWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (CanAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
    if (m_services)
        m_services->DeliverDocumentEvent(m_document, event);
}

void CZrDocumentWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (CanAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
    if (m_services)
        m_services->DeliverDocumentEvent(m_document, event);
}

void CZrDocumentWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    if (m_services)
        m_services->DeliverDocumentEvent(m_document, event);
}

void CZrDocumentWindow::dropEvent(QDropEvent* event)
{
    if (HandleDrop(event->mimeData(), event->dropAction(), event->source() != nullptr))
        event->acceptProposedAction();
    // The dragged geometry is no longer shown over the view.
    if (m_services)
        m_services->DeliverDocumentEvent(m_document, event);
}

// Builds one command from the dropped data. The text ._DROPGEOMETRY, in any case, selects the
// geometry path, which needs at least one URL; otherwise there must be exactly one, and its suffix
// picks the command. Suffixes without a branch of their own, dwg and dxf among them, end at
// _-INSERTBLOCK. Null data runs nothing and counts as accepted.
bool CZrDocumentWindow::HandleDrop(const QMimeData* data, Qt::DropAction dropAction, bool fromThisProcess)
{
    if (!data)
        return true;
    const QList<QUrl> urls = data->urls();
    if (data->hasText() && data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
        if (urls.isEmpty() || !m_services)
            return false;
        // The command reads the dragged data through a token that is valid
        // only while this drop runs, never through an address.
        DropSessionScope session(data, fromThisProcess);
        CommandItems items;
        items.String(CZrString("._DROPGEOMETRY "))
            .String(CZrString(QDir::fromNativeSeparators(urls.first().toLocalFile())))
            .Point(m_services->RubberLinePoint(m_document));
        // Tested as bits, move first: TargetMoveAction contains the move bit and so counts as
        // MOVE.
        const Qt::DropActions action = dropAction;
        if (action & Qt::MoveAction)
            items.String(CZrString("MOVE"));
        else if (action & Qt::CopyAction)
            items.String(CZrString("COPY"));
        else if (action & Qt::LinkAction)
            items.String(CZrString("LINK"));
        items.String(CZrString(QStringLiteral(" ") + session.Token()));
        RunInDocument(items);
        return false;
    }
    if (urls.size() != 1)
        return false;
    const QFileInfo info(urls.first().toLocalFile());
    const QString path = QDir::fromNativeSeparators(info.absoluteFilePath());
    const QString suffix = info.suffix().toLower();
    // For C:/lib/a.lsp the chain gets (LOAD "C:/lib/a.lsp") with a line break; the other kinds get
    // command and path as separate strings.
    CommandItems items;
    if (suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg") || suffix == QLatin1String("png") ||
        suffix == QLatin1String("bmp") || suffix == QLatin1String("gif"))
        items.String(CZrString("_-ATTACHIMAGE")).String(CZrString(path));
    else if (suffix == QLatin1String("lsp"))
        items.String(CZrString(QStringLiteral("(LOAD %1)\n").arg(LispStringLiteral(path))));
    else if (suffix == QLatin1String("mcr") || suffix == QLatin1String("scr"))
        items.String(CZrString("_LOADSCRIPT")).String(CZrString(path));
    else
        items.String(CZrString("_-INSERTBLOCK")).String(CZrString(path));
    RunInDocument(items);
    return true;
}
