/*
 * Lays out groups of tool buttons in a panel, either as one scrolling list (extended view) or as
 * narrow columns opened one after another (small view). The ordered entries are the lasting state;
 * Relayout throws away the columns, column buttons, scroll area and layouts and builds them again
 * around the same group widgets. An entry has a main widget and a continuation, which goes into
 * the next column when the group is split. UpdateSizeConstraints then derives widths from the
 * number of open columns. A drop is resolved to the nearest group and a side of it, which places
 * both the indicator and the entry.
 */
#include "mainwindow/CZrMatrixToolbar.h"

#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrDockWidgetWin.h"
#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrMatrixToolbarWidget.h"
#include "mainwindow/CZrToolBarImpl.h"
#include "mainwindow/DrawnPixmap.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "shared/CZrToolBarModel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// The dock repaints itself when it receives this event.
constexpr int kDockRepaintEvent = 1274;

enum class Arrows
{
    Up,
    Down,
    Left,
    Right
};

// Down and Right draw the second chevron 4 pixels further along, Up and Left 4 pixels back. For
// Down at 60x15 the first runs (24,3), (30,7), (36,3) and the second the same x values at 7, 11,
// 7; Up measures from the bottom edge instead.
void DrawArrows(QPainter& painter, Arrows direction, const QSize& size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    for (int i = 0; i < 2; ++i) {
        QPainterPath path;
        const qreal step = 4.0 * i;
        switch (direction) {
        case Arrows::Down:
            path.moveTo(w / 2 - 6, 3 + step);
            path.lineTo(w / 2, 7 + step);
            path.lineTo(w / 2 + 6, 3 + step);
            break;
        case Arrows::Up:
            path.moveTo(w / 2 - 6, h - 3 - step);
            path.lineTo(w / 2, h - 7 - step);
            path.lineTo(w / 2 + 6, h - 3 - step);
            break;
        case Arrows::Right:
            path.moveTo(w / 2 - 4 + step, h / 2 - 5);
            path.lineTo(w / 2 + step, h / 2);
            path.lineTo(w / 2 - 4 + step, h / 2 + 5);
            break;
        case Arrows::Left:
            path.moveTo(w / 2 + 4 - step, h / 2 - 5);
            path.lineTo(w / 2 - step, h / 2);
            path.lineTo(w / 2 + 4 - step, h / 2 + 5);
            break;
        }
        painter.drawPath(path);
    }
}

// Two chevrons pointing the way the panel or a column opens; the images are
// drawn here in the palette's text colour so they follow the style.
QIcon ArrowsIcon(Arrows direction, const QSize& size)
{
    return QIcon(DrawnPixmap(size, QPen(QApplication::palette().color(QPalette::WindowText), 1.5),
                             [direction, &size](QPainter& painter) { DrawArrows(painter, direction, size); }));
}

// With beforeLast the widget goes in front of the final item. Docked side columns start with a
// fixed spacer, so groups added this way stack above it in order and the spacer stays at the
// bottom.
void PutIntoColumn(QBoxLayout* layout, QWidget* widget, bool beforeLast)
{
    if (beforeLast && layout->count() > 0)
        layout->insertWidget(layout->count() - 1, widget);
    else
        layout->addWidget(widget);
}

void PutSpacerIntoColumn(QBoxLayout* layout, QSpacerItem* spacer, bool beforeLast)
{
    if (beforeLast && layout->count() > 0)
        layout->insertItem(layout->count() - 1, spacer);
    else
        layout->addItem(spacer);
}

} // namespace

// The line, the toggle button and the drop indicator are made without a parent because Relayout
// moves them in and out of layouts. No layout exists yet; the first Relayout creates it.
CZrMatrixToolbar::CZrMatrixToolbar(MainWindowServices* services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("CZrMatrixToolbar"));
    setWindowTitle(tr("Tool Matrix"));
    QPalette palette = QApplication::palette();
    // Base takes the Window colour so that children painting with Base, such as item or scroll
    // backgrounds, blend with the panel.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(palette.color(QPalette::Window)));
    setPalette(palette);
    setAutoFillBackground(true);

    m_line = new QFrame;
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Raised);
    m_line->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_toggleButton = new QToolButton;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(m_toggleButton->sizePolicy().hasHeightForWidth());
    m_toggleButton->setSizePolicy(policy);
    m_toggleButton->setIconSize(QSize(42, 15));
    m_toggleButton->setAutoRaise(true);
    connect(m_toggleButton, &QToolButton::clicked, this, &CZrMatrixToolbar::toggleSmallView);
    m_dropIndicator = new QFrame;
    m_dropIndicator->setFrameStyle(QFrame::HLine);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CZrMatrixToolbar::OnContextMenuRequested);
    m_smallViewWanted = m_smallView;
}

CZrMatrixToolbar::~CZrMatrixToolbar()
{
    // The first argument means "extended view", hence the negation; showEvent reads the same two
    // settings back on the first show.
    if (m_services)
        m_services->SaveMatrixPreferences(!m_smallView, m_columnCount);
    // The indicator may sit in a column or have no parent. Deleting it here, before the columns,
    // covers both cases without a second delete.
    delete m_dropIndicator;
    // Between two layouts the line and the view toggle belong to no widget.
    if (m_line && !m_line->parent())
        delete m_line;
    if (m_toggleButton && !m_toggleButton->parent())
        delete m_toggleButton;
    // The groups go first: the columns that hold them, some owned by the main
    // window, then no longer refer to them.
    qDeleteAll(m_entries);
    m_entries.clear();
    qDeleteAll(m_columns);
    m_columns.clear();
}

// The widget's object name serves as the key, so it must stay equal to the tool bar's uid. Returns
// -1 when no entry matches.
int CZrMatrixToolbar::IndexOfToolbar(const CZrString& uid) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->GetWidget()->objectName() == uid.toQString())
            return int(i);
    return -1;
}

MatrixToolbarEntry* CZrMatrixToolbar::FindToolbar(const CZrString& uid) const
{
    const int index = IndexOfToolbar(uid);
    return index < 0 ? nullptr : m_entries[index];
}

// The entry starts in the current view mode. It is not in m_entries yet, so the caller has to
// insert it or delete it.
MatrixToolbarEntry* CZrMatrixToolbar::NewEntry(CZrUIToolbarItem* item)
{
    auto* entry = new MatrixToolbarEntry(item, m_smallView);
    connect(entry->GetWidget(), &CZrMatrixToolbarWidget::toolbarWidgetHide, this,
            &CZrMatrixToolbar::hideToolbarWidgetWrap);
    return entry;
}

// Here index is a matrix index compared with the items' own, not a list position. With items at 1,
// 4 and 7, index 5 inserts before the 7, index 4 before the 4, and 9 or a negative value appends.
// A uid already present returns its entry unchanged.
MatrixToolbarEntry* CZrMatrixToolbar::AddToolbar(CZrUIToolbarItem* item, int index)
{
    if (!item)
        return nullptr;
    if (MatrixToolbarEntry* existing = FindToolbar(item->GetUid()))
        return existing;
    item->SetInMatrix(true);
    MatrixToolbarEntry* entry = NewEntry(item);
    if (index < 0) {
        m_entries.append(entry);
    } else {
        qsizetype at = m_entries.size();
        // Entries without an item have no matrix index to compare and are passed over. The search
        // stops at the first match, so a new entry goes ahead of one with an equal index.
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i]->GetItem() && m_entries[i]->GetItem()->GetMatrixIndex() >= index) {
                at = i;
                break;
            }
        m_entries.insert(at, entry);
    }
    Relayout(nullptr);
    return entry;
}

// Unlike AddToolbar, index is a plain position in m_entries, and one out of range appends. If
// another entry already has the uid, that one is returned and the entry passed in stays with the
// caller.
MatrixToolbarEntry* CZrMatrixToolbar::InsertEntry(MatrixToolbarEntry* entry, int index)
{
    if (!entry)
        return nullptr;
    if (entry->GetItem())
        if (MatrixToolbarEntry* existing = FindToolbar(entry->GetItem()->GetUid()); existing && existing != entry)
            return existing;
    if (index < 0 || index > m_entries.size())
        m_entries.append(entry);
    else
        m_entries.insert(index, entry);
    Relayout(nullptr);
    return entry;
}

void CZrMatrixToolbar::RemoveToolbar(const CZrString& uid)
{
    const int index = IndexOfToolbar(uid);
    if (index < 0)
        return;
    // The entry leaves the list before Relayout walks it, so the pass does not meet a deleted
    // entry.
    delete m_entries.takeAt(index);
    Relayout(nullptr);
}

void CZrMatrixToolbar::SyncToolbar(const CZrString& uid)
{
    MatrixToolbarEntry* entry = FindToolbar(uid);
    if (!entry)
        return;
    // Both halves are synced, since a split group shows its buttons in two widgets.
    entry->GetWidget()->syncToolbar();
    entry->GetContinuation()->syncToolbar();
    // A changed button set can alter the group's height and so the column breaks. The extended
    // view is a plain vertical layout that adjusts by itself.
    if (m_smallView)
        Relayout(entry->GetWidget());
}

void CZrMatrixToolbar::SetToolbarVisible(const CZrString& uid, bool visible)
{
    MatrixToolbarEntry* entry = FindToolbar(uid);
    if (!entry || !entry->GetWidget())
        return;
    CZrMatrixToolbarWidget* widget = entry->GetWidget();
    CZrUIToolbarItem* item = entry->GetItem();
    // Worked out before setVisible changes the answer. A layout is needed if the widget's state
    // flips, or if the item was not yet marked visible in the matrix although the widget may
    // already look right.
    const bool needed = !widget->isHidden() != visible || (item && !item->IsVisibleInMatrix());
    widget->setVisible(visible);
    if (item)
        item->SetVisibleInMatrix(visible);
    if (m_smallView && needed)
        Relayout(nullptr);
}

// Relies on sender(), so it works as a slot of a group widget and not as a direct call; called
// directly it would skip the continuation. The second half has to go with the first, or its
// buttons would stay behind in the next column.
void CZrMatrixToolbar::hideToolbarWidgetWrap()
{
    auto* widget = qobject_cast<CZrMatrixToolbarWidget*>(sender());
    if (widget && widget->GetEntry())
        widget->GetEntry()->GetContinuation()->hide();
    if (m_smallView)
        Relayout(nullptr);
}

// A flag, not a counter: one resume ends the suspension however many times it was requested.
// Layouts asked for meanwhile collapse into a single pass, or are dropped if relayoutIfPending is
// false.
void CZrMatrixToolbar::SetLayoutSuspended(bool suspend, bool relayoutIfPending)
{
    m_layoutSuspended = suspend;
    if (relayoutIfPending && !suspend && m_relayoutPending)
        Relayout(nullptr);
    m_relayoutPending = false;
}

int CZrMatrixToolbar::ColumnWidth() const
{
    // The const_cast is there because this const method has to pass the panel as a non-const
    // widget.
    const QSize icon = CZrMainWindowImpl::ToolbarIconSize(const_cast<CZrMatrixToolbar*>(this));
    // The cache is keyed on the icon width alone, and a width of 0 counts as not yet measured.
    if (icon.width() == m_cachedIconWidth && m_cachedColumnWidth > 0)
        return m_cachedColumnWidth;
    m_cachedIconWidth = icon.width();
    QToolButton probe;
    probe.setIconSize(icon);
    probe.setPopupMode(QToolButton::MenuButtonPopup);
    // Room for two buttons with a menu arrow, plus 3 pixels. A button hint of 23 gives 49.
    m_cachedColumnWidth = 2 * probe.sizeHint().width() + 3;
    return m_cachedColumnWidth;
}

int CZrMatrixToolbar::ExtendedViewWidth() const
{
    QToolButton probe;
    probe.setIconSize(CZrMainWindowImpl::ToolbarIconSize(const_cast<CZrMatrixToolbar*>(this)));
    // Room for six buttons without the menu arrow, plus 7 pixels; a hint of 23 gives 145.
    return 6 * probe.sizeHint().width() + 7;
}

QWidget* CZrMatrixToolbar::Host() const
{
    return parentWidget();
}

// False both for a panel without a host and for one whose host floats as its own window.
bool CZrMatrixToolbar::IsDocked() const
{
    return Host() && !Host()->isWindow();
}

// Returns 0 when the host is not a known dock, so tests against the left and the right area both
// fail.
int CZrMatrixToolbar::HostDockArea() const
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(Host());
    CZrDockWidgetImpl* dock = frame ? frame->GetDockWidgetImpl(Host()) : nullptr;
    return dock ? frame->GetDockWidgetArea(dock) : 0;
}

// Rebuilds the panel from m_entries. A non-null changed names the one group to measure again in
// the small view; the others keep their present height. A request made while suspended forgets
// changed, and the later pass measures everything.
void CZrMatrixToolbar::Relayout(QWidget* changed)
{
    if (m_layoutSuspended) {
        m_relayoutPending = true;
        return;
    }
    // Must come before the columns are deleted, because an indicator still inside one would be
    // deleted with it.
    HideDropIndicator();
    // Moving and resizing widgets below can trigger resizeEvent, which calls Relayout again. The
    // flag turns such nested calls into a pending mark, which is cleared at the end.
    m_layoutSuspended = true;
    m_relayoutPending = false;
    // Taking a widget out of its parent hides it without marking it hidden, so
    // that the next layout shows it again; only a widget hidden on purpose
    // stays hidden.
    auto hiddenOnPurpose = [](QWidget* widget) {
        return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    };
    QList<bool> wasVisible;
    for (MatrixToolbarEntry* entry : m_entries) {
        CZrMatrixToolbarWidget* main = entry->GetWidget();
        // Read before setParent, which changes the hidden state. The list runs parallel to
        // m_entries, and BuildSmallView looks it up by the same index.
        wasVisible << !hiddenOnPurpose(main);
        // A parent deletes its children, so the groups have to leave the columns and the scroll
        // area before those are deleted. The same holds for the toggle button and the line.
        main->setParent(nullptr);
        main->setSmallView(m_smallView);
        CZrMatrixToolbarWidget* rest = entry->GetContinuation();
        rest->setParent(nullptr);
        rest->setSmallView(m_smallView);
    }
    m_toggleButton->setParent(nullptr);
    m_line->setParent(nullptr);
    qDeleteAll(m_columns);
    m_columns.clear();
    m_columnButtons.clear();
    // A widget accepts a new layout only when it has none, so the old one goes before either view
    // is built.
    delete layout();
    delete m_scrollArea;
    m_scrollArea = nullptr;

    if (m_smallView)
        BuildSmallView(changed, wasVisible);
    else
        BuildExtendedView();
    UpdateSizeConstraints();
    m_layoutSuspended = false;
    m_relayoutPending = false;
}

void CZrMatrixToolbar::BuildExtendedView()
{
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(m_line);
    panel->addWidget(m_toggleButton);
    m_line->setVisible(!m_extendedViewForced);
    m_toggleButton->setVisible(!m_extendedViewForced);
    m_scrollArea = new QScrollArea;
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameStyle(0);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Hidden groups are added too, which keeps layout positions equal to entry indexes;
    // DropToolbar inserts by index on that basis. Continuations are left out, as nothing is split
    // in this view.
    for (MatrixToolbarEntry* entry : m_entries)
        list->addWidget(entry->GetWidget());
    // The closing spacer pushes the groups to the top. ShowDropIndicator counts on it being the
    // last item when there is no group to aim at.
    list->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scrollArea->setWidget(content);
    // The line is at 0 and the toggle button at 1, so the scroll area goes in at 0 and ends up
    // above both.
    panel->insertWidget(panel->indexOf(m_toggleButton) - 1, m_scrollArea);
}

// Fills columns from top to bottom, running A as the height used so far, and opens a new column
// when the next visible group does not fit. Floating columns stand side by side in row; docked
// ones are children of the main window and lie beside the dock.
void CZrMatrixToolbar::BuildSmallView(QWidget* changed, const QList<bool>& wasVisible)
{
    const int H = height();
    QWidget* host = Host();
    const bool docked = IsDocked();
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(host);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* panel = new QVBoxLayout(this);
    panel->setSpacing(0);
    panel->setContentsMargins(1, 1, 1, 1);
    panel->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    panel->addWidget(m_line);
    panel->addWidget(m_toggleButton);
    m_line->setVisible(!m_extendedViewForced);
    m_toggleButton->setVisible(!m_extendedViewForced);
    panel->insertLayout(0, row);

    auto* column0 = new QWidget;
    m_columns.append(column0);
    row->addWidget(column0);
    auto* L = new QVBoxLayout(column0);
    L->setSpacing(0);
    L->setContentsMargins(0, 0, 0, 0);

    // R is the height of the panel's foot. It is part of A from the start, and is held back a
    // second time for groups other than the last visible one, to leave room for a button that
    // opens the next column.
    const int R = m_toggleButton->sizeHint().height() + m_line->sizeHint().height() +
                  2 * panel->contentsMargins().top() + panel->spacing();
    int A = R;
    const int C = ColumnWidth();
    // Found in advance because the last visible group needs no button below it and may use the
    // full height.
    int lastVisible = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (wasVisible.value(i))
            lastVisible = int(i);

    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        MatrixToolbarEntry* entry = m_entries[i];
        CZrMatrixToolbarWidget* M = entry->GetWidget();
        CZrMatrixToolbarWidget* N = entry->GetContinuation();
        const bool several = m_columns.size() > 1;
        int h = 0;
        if (wasVisible.value(i)) {
            // Brings back buttons that an earlier split hid, so that the whole group is measured.
            entry->ShowAllButtons(true);
            h = (!changed || changed == M) ? M->heightForWidth(C) : M->height();
            // heightForWidth returns -1 for a widget whose height does not depend on its width.
            if (h < 0)
                h = M->sizeHint().height();
        }
        A += h;
        // With H at 600 and R at 30, a group that brings A to 580 fits if it is the last visible
        // one, but not otherwise, where the limit is 570. Hidden groups add no height and open no
        // column.
        const bool fits = i == lastVisible ? A <= H - 2 * row->contentsMargins().top() : A <= H - R;
        // SplitToFit is asked only for a visible group that does not fit. If it declines, the
        // whole group moves to the next column.
        const bool split = !fits && wasVisible.value(i) && entry->SplitToFit(h, A, H, R);
        if (split) {
            // The first half closes the current column, so it is placed before the button and
            // before L is switched to the new column.
            PutIntoColumn(L, M, docked && several);
            entry->MirrorHiddenButtons();
            // From here h stands for the continuation, which is what the new column has to hold.
            h = N->heightForWidth(C);
        }
        if (!fits && wasVisible.value(i)) {
            // Pushes the button to the foot of the column. A docked side column already ends in a
            // fixed spacer that does this.
            if (!docked || !several)
                L->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
            auto* button = new QToolButton(m_columns.last());
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setIconSize(QSize(60, 15));
            button->setIcon(ArrowsIcon(Arrows::Down, QSize(60, 15)));
            button->setAutoRaise(true);
            connect(button, &QToolButton::clicked, this, &CZrMatrixToolbar::toggleColumn);
            if (docked && several && L->count() > 0) {
                if (QSpacerItem* spacer = L->itemAt(L->count() - 1)->spacerItem()) {
                    // The button takes its height out of the closing spacer, so the column's total
                    // stays the same: a spacer of 121 and a button of 21 leave 100. It does not go
                    // below 0.
                    spacer->changeSize(0, std::max(0, spacer->sizeHint().height() - button->sizeHint().height()),
                                       QSizePolicy::Minimum, QSizePolicy::Fixed);
                }
            }
            L->addWidget(button);
            m_columnButtons.append(button);

            QWidget* column = nullptr;
            if (!docked) {
                column = new QWidget;
                row->addWidget(column);
            } else {
                // A child of the panel would be clipped to the dock's narrow width; as a child of
                // the main window the column can lie over the area next to it. It therefore has to
                // be moved, shown and hidden separately, and it fills its own background.
                column = new QWidget(frame ? static_cast<QWidget*>(frame) : host);
                column->setAutoFillBackground(true);
                column->setWindowFlags(Qt::FramelessWindowHint);
            }
            m_columns.append(column);
            auto* columnRow = new QHBoxLayout(column);
            columnRow->setSpacing(0);
            columnRow->setContentsMargins(0, 0, 0, 0);
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::VLine);
            divider->setFrameShadow(QFrame::Raised);
            divider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
            auto* content = new QWidget;
            // The divider sits on the side facing the dock, which is the right side of the column
            // when the dock is in the right area.
            if (docked && (HostDockArea() & Qt::RightDockWidgetArea)) {
                columnRow->addWidget(content);
                columnRow->addWidget(divider);
            } else {
                columnRow->addWidget(divider);
                columnRow->addWidget(content);
            }
            L = new QVBoxLayout(content);
            L->setSpacing(0);
            L->setContentsMargins(0, 0, 0, 0);
            int S = 0;
            if (docked) {
                // Drops the cached size hint so that the button just added is counted.
                m_columns.first()->layout()->invalidate();
                // S is the height the groups of the first column leave free. With H 600, R 30, a
                // column hint of 500 and a button of 21, the groups take 479 and S is 121.
                S = std::max(0, H - R - m_columns.first()->layout()->sizeHint().height() + button->sizeHint().height());
                L->addItem(new QSpacerItem(0, S, QSizePolicy::Minimum, QSizePolicy::Fixed));
            }
            // Starts the count afresh for the new column, with the spacer, the group or
            // continuation just moved, and the foot.
            A = S + h + R;
        }
        // Read again, because the block above may have added a column since several was set.
        const bool severalNow = m_columns.size() > 1;
        if (split) {
            // The gap stands in for the separator at the point where the group was cut, and goes
            // in ahead of the continuation.
            const int gap = M->SeparatorHeight();
            PutSpacerIntoColumn(L, new QSpacerItem(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed),
                                docked && severalNow);
            PutIntoColumn(L, N, docked && severalNow);
            A += gap;
            N->show();
        } else {
            PutIntoColumn(L, M, docked && severalNow);
            if (!wasVisible.value(i))
                M->hide();
        }
    }
    if (docked)
        PositionColumns();
    // Keeps m_columnButtons as long as m_columns: button i opens column i + 1, and the last column
    // has nothing to open.
    m_columnButtons.append(nullptr);
    L->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Fewer columns may have come out than were open before, and a count worked out from a width
    // can be 0.
    m_columnCount = std::clamp(m_columnCount, 1, int(m_columns.size()));
}

// Places the docked side columns next to the dock, aligned at the bottom just above the panel's
// foot. The first column is skipped, as it lies inside the panel.
void CZrMatrixToolbar::PositionColumns()
{
    if (m_columns.size() < 2)
        return;
    const int w = ColumnWidth() + kColumnSpacing;
    int tallest = 0;
    for (qsizetype d = 1; d < m_columns.size(); ++d)
        tallest = std::max(tallest, m_columns[d]->heightForWidth(w));
    // Columns between the first and the last share the tallest height so that their edges line up;
    // the last one is as high as its content needs.
    for (qsizetype d = 1; d + 1 < m_columns.size(); ++d)
        m_columns[d]->resize(w, tallest);
    m_columns.last()->resize(w, std::max(0, m_columns.last()->heightForWidth(w)));
    QWidget* host = Host();
    if (!host)
        return;
    const int B = m_toggleButton->sizeHint().height() + m_line->height() + (layout() ? layout()->spacing() : 0);
    const QRect dock = host->geometry();
    const int area = HostDockArea();
    for (qsizetype d = 1; d < m_columns.size(); ++d) {
        QRect rect = m_columns[d]->frameGeometry();
        if (area & Qt::LeftDockWidgetArea) {
            // With the dock at left 0 and w at 53, the first side column starts at x 55. Later
            // ones start on the previous column's last pixel, so neighbours overlap by one.
            if (d == 1)
                rect.moveBottomLeft(QPoint(dock.left() + w + 2, dock.bottom() - B));
            else
                rect.moveBottomLeft(m_columns[d - 1]->geometry().bottomRight());
        } else if (area & Qt::RightDockWidgetArea) {
            // Mirror image for the right area: columns grow to the left, the first ending 2 pixels
            // before the dock's left edge. Each position builds on the column before it, so the
            // loop must run in ascending order.
            if (d == 1)
                rect.moveBottomRight(QPoint(dock.left() - 2, dock.bottom() - B));
            else
                rect.moveBottomRight(m_columns[d - 1]->geometry().bottomLeft());
        }
        m_columns[d]->setGeometry(rect);
    }
}

// Turns m_columnCount into visible columns, arrow icons and width limits on the host. The limits
// go through the dock object if there is one, otherwise straight to the host widget.
void CZrMatrixToolbar::UpdateSizeConstraints()
{
    QWidget* host = Host();
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(host);
    CZrDockWidgetImpl* dock = frame && host ? frame->GetDockWidgetImpl(host) : nullptr;
    auto limit = [&](int width, int maxWidth) {
        host->setAttribute(Qt::WA_WState_ConfigPending, false);
        if (dock) {
            dock->SetMinimumSize(width, 100);
            dock->SetMaximumSize(maxWidth, CZrDockWidgetImpl::kUnlimited);
        } else {
            host->setMinimumSize(width, 100);
            host->setMaximumSize(maxWidth, CZrDockWidgetImpl::kUnlimited);
        }
    };
    if (m_smallView) {
        const int columnWidth = ColumnWidth();
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            // Up marks a column whose successor is open, Down one that can still open the next.
            // With m_columnCount at 2, column 0 shows Up and column 1 shows Down.
            if (QToolButton* button = m_columnButtons.value(i))
                button->setIcon(ArrowsIcon(i < m_columnCount - 1 ? Arrows::Up : Arrows::Down, QSize(60, 15)));
            m_columns[i]->setVisible(i < m_columnCount);
            const int width = (i == 0 && m_columnCount == 1) ? 96 : columnWidth + (i > 0 ? kColumnSpacing : 0);
            m_columns[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            m_columns[i]->setMaximumSize(width, height());
        }
        if (host) {
            const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
            int width = 0;
            // A floating window widens with its columns: two columns of 49 need 98, plus the
            // margins and one kColumnSpacing. A docked panel stays one column wide, since the
            // others lie outside it.
            if (host->isWindow())
                width = m_columnCount == 1 ? 96
                                           : m_columnCount * columnWidth + margins.left() +
                                                 (m_columnCount - 1) * kColumnSpacing + margins.right();
            else
                width = columnWidth + margins.left() + margins.right();
            // Equal minimum and maximum fix the width in the small view; the extended view sets
            // only a lower bound.
            limit(width, width);
        }
    } else if (host) {
        limit(ExtendedViewWidth(), CZrDockWidgetImpl::kUnlimited);
    }
    if (dock) {
        if (host->parentWidget())
            host->parentWidget()->update();
        // Posted rather than sent, so the dock handles it after the current layout work has
        // returned to the event loop.
        QCoreApplication::postEvent(host, new QEvent(QEvent::Type(kDockRepaintEvent)));
    }
}

// A cheap check that leaves the constraints alone when the widths in force already match the
// current view.
void CZrMatrixToolbar::CheckLayoutSize()
{
    if (m_smallView) {
        if (!m_columns.isEmpty() && m_columns.first()->maximumWidth() == ColumnWidth() && minimumWidth() != 0)
            return;
    } else if (Host() && Host()->minimumWidth() == ExtendedViewWidth()) {
        return;
    }
    UpdateSizeConstraints();
}

// The arrows point the way the panel's edge will move on a click. Floating, or docked on the left,
// the small view shows Right and the extended view Left; docked on the right it is the reverse.
void CZrMatrixToolbar::UpdateToggleIcon()
{
    QWidget* parent = parentWidget();
    bool right = false;
    if (parent && parent->isWindow()) {
        right = m_smallView;
    } else if (!parent) {
        return;
    } else {
        const bool rightArea = (HostDockArea() & Qt::RightDockWidgetArea) && !parent->isWindow();
        right = m_smallView ? !rightArea : rightArea;
    }
    m_toggleButton->setIcon(ArrowsIcon(right ? Arrows::Right : Arrows::Left, QSize(42, 15)));
}

void CZrMatrixToolbar::ApplyView(bool small)
{
    // Set first, because both the icon and Relayout read it.
    m_smallView = small;
    UpdateToggleIcon();
    Relayout(nullptr);
    setFocus(Qt::OtherFocusReason);
}

// A forced extended view overrides the request. m_smallViewWanted is left alone, so a switch made
// here does not count as the user's choice.
void CZrMatrixToolbar::setSmallView(bool small)
{
    if (m_extendedViewForced)
        small = false;
    if (small != m_smallView)
        ApplyView(small);
}

void CZrMatrixToolbar::toggleSmallView()
{
    const bool small = m_extendedViewForced ? false : !m_smallView;
    if (small != m_smallView)
        ApplyView(small);
    // Records the view chosen with the button; onDockWidgetTabified consults it when the dock
    // leaves a tab group.
    m_smallViewWanted = m_smallView;
}

void CZrMatrixToolbar::onDockWidgetTabified(bool tabified)
{
    // A one-time request, cleared once it has been served.
    if (m_relayoutOnTabify) {
        Relayout(nullptr);
        m_relayoutOnTabify = false;
    }
    if (!tabified && m_smallViewWanted) {
        const bool small = !m_extendedViewForced;
        if (small != m_smallView)
            ApplyView(small);
    }
    // The argument is inverted: SetTabifiedState takes true for a dock that stands alone.
    SetTabifiedState(!tabified);
}

// A dock in a tab group is held in the extended view, without the line and the toggle button that
// would let the user leave it.
void CZrMatrixToolbar::SetTabifiedState(bool notTabified)
{
    if (!notTabified && m_smallView)
        ApplyView(false);
    m_extendedViewForced = !notTabified;
    // ApplyView above built the panel with the old value of the flag, so the visibility has to be
    // set again here.
    m_line->setVisible(!m_extendedViewForced);
    m_toggleButton->setVisible(!m_extendedViewForced);
}

void CZrMatrixToolbar::onDockWidgetTopLevel(bool)
{
    UpdateSizeConstraints();
}

void CZrMatrixToolbar::showEvent(QShowEvent* event)
{
    if (m_firstShow) {
        // Preferences are read at the first show and not in the constructor. Without services the
        // panel falls back to one column and the extended view. The count is set before ApplyView,
        // whose layout clamps it to the columns that exist.
        m_columnCount = m_services ? m_services->MatrixPreferredColumnCount() : 1;
        const bool small = !(m_services ? m_services->MatrixExtendedView() : true) && !m_extendedViewForced;
        if (small != m_smallView)
            ApplyView(small);
        m_firstShow = false;
        UpdateSizeConstraints();
    }
    UpdateToggleIcon();
    QWidget::showEvent(event);
}

void CZrMatrixToolbar::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    if (size.width() > 0 && size.height() > 0) {
        // An invalid old size marks the first resize. For a floating panel the width then decides
        // how many columns are open, the reverse of the sum in UpdateSizeConstraints.
        if (!event->oldSize().isValid() && parentWidget() && parentWidget()->isWindow() && layout()) {
            const QMargins margins = layout()->contentsMargins();
            // With columns of 50, spacing 4 and margins of 1 each, a width of 106 gives (4 + 106 -
            // 2) / 54 = 2. The division rounds down, so a partly fitting column is not counted.
            m_columnCount =
                (kColumnSpacing + size.width() - margins.left() - margins.right()) / (ColumnWidth() + kColumnSpacing);
        }
        // Column breaks depend on the height. In the extended view the scroll area copes with a
        // new size without a rebuild.
        if (m_smallView)
            Relayout(nullptr);
    }
    QWidget::resizeEvent(event);
}

// Finds the column through sender(), so it has to be reached by a button's signal.
void CZrMatrixToolbar::toggleColumn()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button)
        return;
    qsizetype c = m_columns.indexOf(button->parentWidget());
    // In the first column the button's parent is the column itself; in later ones a content widget
    // lies between, so the grandparent is tried as well.
    if (c < 0 && button->parentWidget())
        c = m_columns.indexOf(button->parentWidget()->parentWidget());
    if (c < 0)
        return;
    bool laterVisible = false;
    for (qsizetype i = c + 1; i < m_columns.size(); ++i)
        laterVisible = laterVisible || !m_columns[i]->isHidden();
    // Opens the next column or closes all later ones. From column 0, c + 2 = 2 shows one more
    // column; pressed again, c + 1 = 1 leaves just the first.
    m_columnCount = int(laterVisible ? c + 1 : c + 2);
    UpdateSizeConstraints();
    visibilityChanged(true);
}

// Docked side columns belong to the main window and do not follow the panel's visibility, so it is
// passed on here. The argument is ignored in favour of isVisible().
void CZrMatrixToolbar::visibilityChanged(bool)
{
    // Showing a column can cause resize events; the flag keeps them from rebuilding the columns
    // while the loop walks the list. Requests made meanwhile are dropped.
    m_layoutSuspended = true;
    m_relayoutPending = false;
    const bool shown = isVisible();
    for (qsizetype i = 1; i < m_columns.size(); ++i) {
        if (shown && i < m_columnCount)
            m_columns[i]->setVisible(true);
        else if (!shown)
            m_columns[i]->hide();
    }
    m_layoutSuspended = false;
    m_relayoutPending = false;
}

// Docked side columns are moved by the same offset as the dock, because as children of the main
// window they would otherwise stay where they were. A floating panel carries its columns itself.
void CZrMatrixToolbar::positionChanged(const QPoint& oldPosition, const QPoint& newPosition)
{
    if (!m_smallView || !parentWidget() || parentWidget()->isWindow() || m_columns.size() < 2)
        return;
    for (qsizetype i = 1; i < m_columns.size(); ++i)
        m_columns[i]->move(m_columns[i]->pos() + (newPosition - oldPosition));
}

void CZrMatrixToolbar::OnContextMenuRequested(const QPoint& position)
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(this);
    if (!frame)
        return;
    // The menu is owned here. exec returns once it closes, so it can then be deleted.
    std::unique_ptr<QMenu> menu(frame->createPopupMenu());
    if (menu)
        menu->exec(mapToGlobal(position));
}

bool CZrMatrixToolbar::IsToolbarHostShown() const
{
    if (m_services && m_services->IsSeparateWindowsMode())
        return true;
    QWidget* parent = parentWidget();
    if (!parent)
        return false;
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parent);
    // A dock behind another tab may still count as visible, so it also has to be on top.
    if (CZrDockWidgetImpl* dock = frame ? frame->GetDockWidgetImpl(parent) : nullptr)
        return parent->isVisible() && dock->IsOnTop();
    return parent->isVisible();
}

// The point is converted to the parent's coordinates, since frameGeometry() is relative to the
// parent.
bool CZrMatrixToolbar::IsOverPanel(const QPoint& globalPoint) const
{
    QWidget* parent = parentWidget();
    const QPoint local = parent ? parent->mapFromGlobal(globalPoint) : globalPoint;
    QRect rect = frameGeometry();
    if (parent && !parent->isWindow()) {
        CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parent);
        if (frame && frame->GetDockWidgetImpl(parent)) {
            // Takes one pixel off the panel's outer side: the right edge in the right area, the
            // left edge otherwise.
            if (HostDockArea() & Qt::RightDockWidgetArea)
                rect.setRight(rect.right() - 1);
            else
                rect.setLeft(rect.left() + 1);
        }
    }
    if (rect.contains(local))
        return true;
    if (!m_smallView)
        return false;
    // Side columns may have a different parent from the panel, so the point is mapped for each
    // one. Column 0 is already covered by the panel's rectangle.
    for (qsizetype i = 1; i < m_columns.size(); ++i) {
        QWidget* column = m_columns[i];
        const QPoint inColumn =
            column->parentWidget() ? column->parentWidget()->mapFromGlobal(globalPoint) : globalPoint;
        if (column->isVisible() && column->geometry().contains(inColumn))
            return true;
    }
    return false;
}

// Returns true with a null target when the point is over the panel but no group is visible;
// callers must handle that case apart from false.
bool CZrMatrixToolbar::FindDropTarget(const QPoint& globalPoint, QWidget*& target, bool& above) const
{
    target = nullptr;
    above = false;
    if (!IsOverPanel(globalPoint))
        return false;
    int best = -1;
    auto consider = [&](QWidget* widget) {
        const QRect r = widget->rect();
        const int cx = (r.left() + r.right()) / 2;
        const int cy = (r.top() + r.bottom()) / 2;
        // Measures to two points a quarter of the height above and below the centre. A 100x40
        // widget has them at (49,9) and (49,29), so a pointer at (49,12) is 3 from the upper and
        // 17 from the lower, and above wins.
        const int q = (r.bottom() - r.top() + 1) / 4;
        const QPoint p = widget->mapFromGlobal(globalPoint);
        const int up = (p - QPoint(cx, cy - q)).manhattanLength();
        const int down = (p - QPoint(cx, cy + q)).manhattanLength();
        if (best < 0 || up < best) {
            best = up;
            target = widget;
            above = true;
        }
        // Compared after the upper point has updated best, so a tie goes to above, and between
        // groups to the earlier one.
        if (down < best) {
            best = down;
            target = widget;
            above = false;
        }
    };
    for (MatrixToolbarEntry* entry : m_entries) {
        if (!entry->GetWidget()->isVisible())
            continue;
        consider(entry->GetWidget());
        if (entry->GetContinuation()->isVisible())
            consider(entry->GetContinuation());
    }
    return true;
}

int CZrMatrixToolbar::EntryIndexOf(const QWidget* widget) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->GetWidget() == widget || m_entries[i]->GetContinuation() == widget)
            return int(i);
    return -1;
}

bool CZrMatrixToolbar::ShowDropIndicator(const QPoint& globalPoint)
{
    // Taken out first, so that the layout indexes found below do not count the indicator itself.
    HideDropIndicator();
    QWidget* target = nullptr;
    bool above = false;
    if (!FindDropTarget(globalPoint, target, above))
        return false;
    QBoxLayout* box = nullptr;
    int index = 0;
    if (target) {
        box = target->parentWidget() ? qobject_cast<QBoxLayout*>(target->parentWidget()->layout()) : nullptr;
        if (!box)
            return false;
        index = box->indexOf(target);
        auto* group = qobject_cast<CZrMatrixToolbarWidget*>(target);
        // A split group counts as one: its main part means before the group and its continuation
        // means after it, so nothing can land between the halves. DropPosition uses the same rule,
        // and the two must agree or the drop misses the place shown.
        const bool before =
            group && !group->IsContinuation() && (group->GetEntry()->GetContinuation()->isVisible() || above);
        if (!before)
            ++index;
    } else {
        QWidget* holder = m_smallView ? m_columns.value(0) : (m_scrollArea ? m_scrollArea->widget() : nullptr);
        box = holder ? qobject_cast<QBoxLayout*>(holder->layout()) : nullptr;
        if (!box)
            return false;
        // With no group to aim at, the indicator goes in front of the closing spacer.
        index = std::max(0, box->count() - 1);
    }
    box->insertWidget(index, m_dropIndicator);
    m_dropIndicator->show();
    return true;
}

void CZrMatrixToolbar::HideDropIndicator()
{
    m_dropIndicator->hide();
    // Detaching also removes it from its layout, so a later rebuild cannot delete it along with a
    // column.
    m_dropIndicator->setParent(nullptr);
}

bool CZrMatrixToolbar::DragMoveOver(const QPoint& globalPoint, QToolBar*)
{
    if (!m_smallView && m_scrollArea) {
        const QPoint p = parentWidget() ? parentWidget()->mapFromGlobal(globalPoint) : globalPoint;
        const QRect r = frameGeometry();
        // Dragging near an edge scrolls the list one step per move. The lower zone also covers the
        // toggle button: one of height 20 gives 16 + 20 = 36 pixels, against 16 at the top.
        const int foot = 16 + (m_toggleButton->isVisible() ? m_toggleButton->height() : 0);
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.bottom() - foot && p.y() <= r.bottom())
            bar->setValue(bar->value() + bar->singleStep());
        else if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.top() + 16)
            bar->setValue(bar->value() - bar->singleStep());
    }
    return ShowDropIndicator(globalPoint);
}

// Gives a position in m_entries, while ShowDropIndicator works with positions in a layout that may
// also hold spacers. No target, or an unknown one, gives 0.
int CZrMatrixToolbar::DropPosition(QWidget* target, bool above) const
{
    if (!target)
        return 0;
    const int at = EntryIndexOf(target);
    if (at < 0)
        return 0;
    auto* group = qobject_cast<CZrMatrixToolbarWidget*>(target);
    const bool before =
        group && !group->IsContinuation() && (group->GetEntry()->GetContinuation()->isVisible() || above);
    return before ? at : at + 1;
}

// Moves an entry within the panel or takes in a tool bar from outside. Returns false, leaving the
// item's flags unchanged, if the tool bar is of another type, has no item or is dropped off the
// panel.
bool CZrMatrixToolbar::DropToolbar(const QPoint& globalPoint, QToolBar* toolBar)
{
    HideDropIndicator();
    auto* live = qobject_cast<CZrToolBarImpl*>(toolBar);
    CZrUIToolbarItem* item = live ? live->GetItem() : nullptr;
    if (!item)
        return false;
    MatrixToolbarEntry* entry = nullptr;
    const int existing = IndexOfToolbar(item->GetUid());
    if (existing >= 0) {
        // Taken out before the target is looked up, so the entry cannot be its own target and the
        // index counts the list without it. Moving A below C in A, B, C finds C at 1 and inserts
        // at 2, the end.
        entry = m_entries.takeAt(existing);
        entry->GetWidget()->setParent(nullptr);
        entry->GetContinuation()->setParent(nullptr);
    } else {
        entry = NewEntry(item);
    }
    QWidget* target = nullptr;
    bool above = false;
    if (!FindDropTarget(globalPoint, target, above)) {
        // Nothing is lost: a moved entry goes back at the end.
        if (existing >= 0)
            InsertEntry(entry, -1);
        else
            delete entry;
        return false;
    }
    const int index = DropPosition(target, above);
    if (m_smallView) {
        InsertEntry(entry, index);
    } else if (target) {
        // The extended view gets the widget put straight into its list, without a rebuild that
        // would lose the scroll position. The layout and m_entries take the same index and stay in
        // step.
        if (auto* box = target->parentWidget() ? qobject_cast<QBoxLayout*>(target->parentWidget()->layout()) : nullptr)
            box->insertWidget(std::min(index, box->count()), entry->GetWidget());
        m_entries.insert(std::min<qsizetype>(index, m_entries.size()), entry);
    } else {
        InsertEntry(entry, -1);
    }
    // The separate tool bar is hidden once its entry is in place, so the same buttons do not show
    // twice.
    live->hide();
    item->SetInMatrix(true);
    item->SetVisible(true);
    // Shown through the model, as an add-on's move is: the entry is then
    // marked visible in the Tool Matrix, which its saved state carries.
    CZrMainWindowImpl* frame = CZrMainWindowImpl::Instance();
    if (CZrToolBarModel* model = frame ? frame->GetToolBarModel() : nullptr)
        model->SetToolbarVisible(item, true);
    else
        item->SetVisibleInMatrix(true);
    if (!m_smallView && m_scrollArea) {
        // The group must be shown before scrolling, as a hidden widget has no place in the layout
        // to scroll to.
        entry->GetWidget()->show();
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->ensureWidgetVisible(entry->GetWidget(), 50, 50);
    }
    return true;
}
