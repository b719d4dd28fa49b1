/*
 * Builds the group that stands for one tool bar in the panel, in two forms at once: a full grid of
 * its commands and a short row with one button per run of commands. SetToolbar stores the item and
 * syncToolbar fills both areas from it; setSmallView then picks which area shows. Expanded and
 * visible state is written back to the item. A mouse drag hands the group over to the live tool
 * bar, which floats on under the cursor. MatrixToolbarEntry pairs two such widgets over one item,
 * so small-view buttons hidden in the first can be shown in the second.
 */
#include "mainwindow/CZrMatrixToolbarWidget.h"

#include "mainwindow/CZrFlowLayout.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "mainwindow/CZrToolBarImpl.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "platform/kernel/widgets/CZrMenu.h"
#include "shared/CZrToolBarModel.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The button's background is the window's, as in a tool bar.
void UseWindowColourAsBase(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(palette.color(QPalette::Window)));
    widget->setPalette(palette);
}

QSize ToolButtonSize(const QSize& iconSize, bool withMenu)
{
    // The size comes from a temporary button rather than arithmetic, so it follows the current
    // style. With a menu in MenuButtonPopup mode the hint also includes the room for the arrow
    // part.
    QToolButton probe;
    probe.setAutoRaise(true);
    probe.setIconSize(iconSize);
    if (withMenu) {
        CZrMenu menu;
        probe.setMenu(&menu);
        probe.setPopupMode(QToolButton::MenuButtonPopup);
        const QSize size = probe.sizeHint();
        // The menu is detached before it leaves scope, while the probe still exists.
        probe.setMenu(nullptr);
        return size;
    }
    return probe.sizeHint();
}

void ClearFlowLayout(QLayout* layout)
{
    // takeAt gives up the item but not its widget, so both are deleted here, the widget first
    // because it is reached through the item. takeAt returns null once the layout is empty, which
    // ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

CZrMatrixToolbarWidgetHeader::CZrMatrixToolbarWidgetHeader(QWidget* parent) : QFrame(parent) {}

void CZrMatrixToolbarWidgetHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = mapToParent(event->position().toPoint());
    // The base handler ignores the event, so the press also travels up to the group's own
    // mousePressEvent. One press can therefore end as a click on the title or grow into a drag of
    // the group.
    QFrame::mousePressEvent(event);
}

void CZrMatrixToolbarWidgetHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The points must match exactly. A move of a few pixels, too short to start a drag, neither
    // toggles nor floats the group.
    if (mapToParent(event->position().toPoint()) == m_pressPosition)
        emit signal_HeaderPressed();
    QFrame::mouseReleaseEvent(event);
}

CZrMatrixToolbarWidget::CZrMatrixToolbarWidget(bool continuation, QWidget* parent)
    : QWidget(parent), m_continuation(continuation)
{
    // The form comes first: the flow layouts need its two button areas, and the row spacing is
    // measured from its separator.
    BuildForm();
    // Rows of group buttons lie far enough apart for a separator plus a margin on both sides. With
    // a separator hint of 3 and a margin of 1 the spacing is 5, and SeparatorHeight() takes the
    // margins off again to return 3.
    m_groupRowSpacing = m_separator->sizeHint().height() + 2 * m_separatorMargin;
    m_buttonLayout = new CZrFlowLayout(m_buttonWidget, 1, 1, 1, -1);
    m_groupButtonLayout = new CZrFlowLayout(m_groupButtonWidget, 1, 1, m_groupRowSpacing, -1);
    // m_expanded is still false here, so this hides the grid; the toggle that follows shows it and
    // leaves the group expanded. No item is set yet, so nothing is written to a model item.
    setSmallView(false);
    toggleToolbar();
    connect(m_toolButton, &QToolButton::clicked, this, &CZrMatrixToolbarWidget::toggleToolbar);
    connect(m_header, &CZrMatrixToolbarWidgetHeader::signal_HeaderPressed, this,
            &CZrMatrixToolbarWidget::toggleToolbar);
}

// Stacks title row, grid, separator and group buttons in one vertical layout without gaps. All
// four exist for the widget's whole life, and switching views only shows or hides them.
void CZrMatrixToolbarWidget::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CZrMatrixToolbarWidget"));
    resize(161, 132);
    setAutoFillBackground(true);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Plain);
    auto* headerRow = new QHBoxLayout(m_frame);
    headerRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    headerRow->setSpacing(6);
    headerRow->setContentsMargins(1, 0, 1, 0);
    m_header = new CZrMatrixToolbarWidgetHeader(m_frame);
    m_header->setObjectName(QStringLiteral("textFrame"));
    m_header->setFrameShape(QFrame::NoFrame);
    m_header->setFrameShadow(QFrame::Raised);
    auto* titleRow = new QHBoxLayout(m_header);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(6);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("name"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    titleRow->addWidget(m_name);
    titleRow->addItem(new QSpacerItem(27, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    headerRow->addWidget(m_header);
    m_toolButton = new QToolButton(m_frame);
    m_toolButton->setObjectName(QStringLiteral("toolButton"));
    m_toolButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_toolButton->setMaximumSize(18, 18);
    m_toolButton->setAutoRaise(true);
    m_toolButton->setArrowType(Qt::UpArrow);
    headerRow->addWidget(m_toolButton);
    verticalLayout->addWidget(m_frame);

    m_buttonWidget = new QWidget(this);
    m_buttonWidget->setObjectName(QStringLiteral("buttonWidget"));
    // Both button areas are as high as their flow layouts need at the width given.
    QSizePolicy areaPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    areaPolicy.setHeightForWidth(true);
    m_buttonWidget->setSizePolicy(areaPolicy);
    verticalLayout->addWidget(m_buttonWidget);

    m_separator = new QWidget(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    auto* gridLayout = new QGridLayout(m_separator);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(1, 0, 1, 0);
    auto* line = new QFrame(m_separator);
    line->setObjectName(QStringLiteral("frame_2"));
    line->setEnabled(false);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setLineWidth(1);
    gridLayout->addWidget(line, 0, 0);
    verticalLayout->addWidget(m_separator);

    m_groupButtonWidget = new QWidget(this);
    m_groupButtonWidget->setObjectName(QStringLiteral("groupButtonWidget"));
    m_groupButtonWidget->setSizePolicy(areaPolicy);
    verticalLayout->addWidget(m_groupButtonWidget);

    setWindowTitle(tr("CZrMatrixToolbarTreeWidget"));
    // A placeholder until syncToolbar puts the item's name here.
    m_name->setText(tr("TextLabel"));
}

CZrToolBarImpl* CZrMatrixToolbarWidget::LiveToolBar() const
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::Instance();
    CZrToolBarModel* model = frame ? frame->GetToolBarModel() : nullptr;
    if (!model || !m_item)
        return nullptr;
    // The live tool bar is looked up by object name on every call instead of being kept as a
    // pointer, so the result can be null and each caller has to test it. Only direct children of
    // the main window are searched.
    return frame->findChild<CZrToolBarImpl*>(model->GetObjectName(m_item).toQString(), Qt::FindDirectChildrenOnly);
}

void CZrMatrixToolbarWidget::SetToolbar(CZrUIToolbarItem* item)
{
    m_item = item;
    // The connection is made only here, so the group follows icon size changes only if the live
    // tool bar exists at this moment.
    if (CZrToolBarImpl* live = LiveToolBar())
        connect(live, &QToolBar::iconSizeChanged, this, &CZrMatrixToolbarWidget::OnIconSizeChanged);
    syncToolbar();
    // A new widget starts expanded, so an item stored as collapsed needs one toggle. The
    // continuation is left out because toggling writes the state back to the item that both
    // widgets share.
    if (!m_continuation && m_item && m_item->IsExpanded() != m_expanded)
        toggleToolbar();
}

QToolButton* CZrMatrixToolbarWidget::NewButton(QAction* action, const QSize& iconSize) const
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIconSize(iconSize);
    button->setDefaultAction(action);
    // Measured after the default action is set, since the hint depends on what the button shows.
    // Minimum and maximum are equal, so the button keeps this size until OnIconSizeChanged sets
    // another.
    button->setMinimumSize(button->sizeHint());
    button->setMaximumSize(button->sizeHint());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UseWindowColourAsBase(button);
    return button;
}

// Rebuilds both button areas from scratch, so earlier button pointers are invalid afterwards and
// any choice made through changeIcon is lost. For commands A, B, separator, C the grid gets A, B
// and C, while the group area gets a drop-down button holding A and B and a plain button for C.
// Without an item both areas stay empty.
void CZrMatrixToolbarWidget::syncToolbar()
{
    ClearFlowLayout(m_buttonLayout);
    ClearFlowLayout(m_groupButtonLayout);
    if (!m_item)
        return;
    m_name->setText(m_item->GetName().toQString());
    // The main widget and its continuation share an item and so end up with the same object name;
    // a search by name alone cannot tell them apart.
    setObjectName(m_item->GetUid().toQString());
    CZrMainWindowImpl* frame = CZrMainWindowImpl::Instance();
    CZrToolBarModel* model = frame ? frame->GetToolBarModel() : nullptr;
    const bool large = model && model->UseLargeButtons();
    const QSize iconSize = CZrMainWindowImpl::ToolbarIconSize(frame);
    // Only a flag is set at a separator, and it is cleared once a command has been added. Leading,
    // trailing or doubled separators thus create no empty group, and when the first command of a
    // run has no action, the next one opens the group.
    bool groupStart = true;
    CZrUIToolbarItemCollection* children = m_item->GetSubItems();
    const unsigned count = children ? children->GetCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CZrUIToolbarItem* child = children->GetAt(i);
        if (!child || child->GetType() != 0)
            continue;
        if (child->IsSeparator()) {
            groupStart = true;
            continue;
        }
        QAction* action = model ? model->GetButtonAction(child, large) : nullptr;
        if (!action)
            continue;
        if (!action->parent()) // made for this group: it goes with it
            action->setParent(this);
        action->setText(child->GetName().toQString());
        m_buttonLayout->addWidget(NewButton(action, iconSize));
        if (groupStart) {
            // Outside a group start the last button in the layout belongs to the current run,
            // because groupStart is cleared only after a button was added.
            m_groupButtonLayout->addWidget(NewButton(action, iconSize));
        } else if (QLayoutItem* last = m_groupButtonLayout->itemAt(m_groupButtonLayout->count() - 1);
                   auto* button = last ? qobject_cast<QToolButton*>(last->widget()) : nullptr) {
            if (!button->menu()) {
                // The menu is created when the second command of a run turns up, so a run of one
                // stays a plain button. The button has to be the menu's parent: changeIcon finds
                // the button through it.
                auto* menu = new CZrMenu(button);
                button->setMenu(menu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
                button->setIconSize(iconSize);
                const QSize size = ToolButtonSize(iconSize, true);
                button->setMinimumSize(size);
                button->setMaximumSize(size);
                button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                // The run's first command is already the button's default action and has to be
                // added to the menu too, or it could not be picked again after another one
                // replaced it.
                menu->addAction(button->defaultAction());
                connect(menu, &QMenu::triggered, this, &CZrMatrixToolbarWidget::changeIcon);
            }
            button->menu()->addAction(action);
        }
        groupStart = false;
    }
}

// Makes the command last chosen from a drop-down the one its button shows and runs on a direct
// click. It relies on sender() being the menu, so it does nothing when called directly.
void CZrMatrixToolbarWidget::changeIcon(QAction* action)
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr)
        button->setDefaultAction(action);
}

QList<QToolButton*> CZrMatrixToolbarWidget::GroupButtons() const
{
    QList<QToolButton*> buttons;
    for (int i = 0; i < m_groupButtonLayout->count(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(m_groupButtonLayout->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

void CZrMatrixToolbarWidget::OnIconSizeChanged()
{
    const QSize iconSize = CZrMainWindowImpl::ToolbarIconSize(CZrMainWindowImpl::Instance());
    const QSize plain = ToolButtonSize(iconSize, false);
    const QSize withMenu = ToolButtonSize(iconSize, true);
    // The grid holds only plain buttons and takes one size throughout, whereas group buttons are
    // wider when they carry a menu. The fixed limits must be replaced as well, or the old ones
    // would hold the buttons at their former size.
    for (QToolButton* button : m_buttonWidget->findChildren<QToolButton*>()) {
        button->setMinimumSize(plain);
        button->setMaximumSize(plain);
        button->setIconSize(iconSize);
    }
    for (QToolButton* button : GroupButtons()) {
        const QSize size = button->menu() ? withMenu : plain;
        button->setMinimumSize(size);
        button->setMaximumSize(size);
        button->setIconSize(iconSize);
    }
}

void CZrMatrixToolbarWidget::setSmallView(bool small)
{
    m_buttonLayout->invalidate();
    m_groupButtonLayout->invalidate();
    if (small) {
        m_frame->hide();
        m_buttonWidget->hide();
        // The continuation shows no separator, as it carries on a group begun in another column.
        m_separator->setVisible(!m_continuation);
        m_groupButtonWidget->show();
    } else {
        m_frame->show();
        // Returning to the extended view restores the grid only if the group was not collapsed.
        m_buttonWidget->setVisible(m_expanded);
        m_separator->hide();
        m_groupButtonWidget->hide();
    }
}

// Shows or hides the grid without regard to the current view, so after a toggle in the small view
// setSmallView has to run again to hide the grid.
void CZrMatrixToolbarWidget::toggleToolbar()
{
    if (m_expanded) {
        m_buttonWidget->hide();
        m_toolButton->setArrowType(Qt::DownArrow);
    } else {
        m_buttonWidget->show();
        m_toolButton->setArrowType(Qt::UpArrow);
    }
    m_expanded = !m_expanded;
    if (m_item)
        m_item->SetExpanded(m_expanded);
}

void CZrMatrixToolbarWidget::expandToolbar(bool expand)
{
    if (expand != m_expanded)
        toggleToolbar();
}

// show() and hide() also come through here, so hiding the group marks its item as not visible.
// Code that hides the group for another reason must set the item's flag again afterwards, as the
// drag in mouseMoveEvent does.
void CZrMatrixToolbarWidget::setVisible(bool visible)
{
    if (m_item)
        m_item->SetVisible(visible);
    QWidget::setVisible(visible);
}

bool CZrMatrixToolbarWidget::event(QEvent* event)
{
    // Qt passes status tips from the buttons up through their parents. The text goes to the main
    // window's status bar label; with no main window or status bar the event is marked as ignored.
    if (event->type() == QEvent::StatusTip) {
        CZrMainWindowImpl* frame = CZrMainWindowImpl::Instance();
        if (CZrStatusBarImpl* statusBar = frame ? frame->GetStatusBarImpl() : nullptr)
            statusBar->UpdateRefEditLabel(CZrString(static_cast<QStatusTipEvent*>(event)->tip()), true);
        else
            event->ignore();
    }
    return QWidget::event(event);
}

void CZrMatrixToolbarWidget::mousePressEvent(QMouseEvent* event)
{
    // A non-null position means that a drag may start. It is kept in the parent's coordinates, the
    // same ones mouseMoveEvent uses to measure the distance.
    if (event->button() == Qt::LeftButton && parentWidget())
        m_pressPosition = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    event->accept();
}

void CZrMatrixToolbarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_pressPosition.isNull())
        m_pressPosition = QPoint();
    event->accept();
}

void CZrMatrixToolbarWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressPosition.isNull() || !parentWidget())
        return;
    const QPoint now = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    // Horizontal and vertical distance are added up. With a start distance of 10, a move of 6
    // across and 4 down is not yet a drag, while 7 and 4 is.
    if ((now - m_pressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    CZrToolBarImpl* live = LiveToolBar();
    if (!live)
        return;
    if (live->isMovable()) {
        // Goes through setVisible and so clears the item's visible flag, which is why the flag is
        // set to true again below, once the item has left the matrix.
        hide();
        emit toolbarWidgetHide();
        // Changing window flags hides a widget in Qt, so the tool bar needs the show() further
        // down. The mouse events are sent only after that, when its position and layout are in
        // place.
        live->setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        live->setOrientation(Qt::Horizontal);
        live->move(QCursor::pos());
        m_item->SetInMatrix(false);
        m_item->SetVisible(true);
        live->show();
        // The tool bar's own dragging carries on under the cursor.
        const QRect inner = live->childrenRect();
        const QRect whole = live->rect();
        // The point lies midway between the tool bar's left edge and its first child, so the press
        // lands on the bar itself and not on a button. With children starting at x = 12 and ending
        // at y = 27 it is (6, 14), as 13.5 rounds up.
        const QPoint handle(int(std::lround((inner.left() + whole.left()) / 2.0)),
                            int(std::lround((whole.top() + inner.bottom()) / 2.0)));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(handle), live->mapToGlobal(QPointF(handle)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(live, &press);
        const QPointF cursor = live->mapFromGlobal(QPointF(QCursor::pos()));
        // A move with the left button held follows the press at once, taking the tool bar from the
        // handle point to the real cursor position.
        QMouseEvent move(QEvent::MouseMove, cursor, live->mapToGlobal(cursor), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(live, &move);
    }
    // Also reached when the tool bar is not movable: the drag is dropped, and a new press is
    // needed to try again.
    m_pressPosition = QPoint();
    event->accept();
}

MatrixToolbarEntry::MatrixToolbarEntry(CZrUIToolbarItem* item, bool smallView)
{
    m_widget = new CZrMatrixToolbarWidget(false);
    m_widget->SetEntry(this);
    m_widget->SetToolbar(item);
    // Comes after SetToolbar, which may toggle the group and thereby change the grid's visibility;
    // this call settles it for the view wanted.
    m_widget->setSmallView(smallView);
    m_continuation = new CZrMatrixToolbarWidget(true);
    m_continuation->SetEntry(this);
    m_continuation->SetToolbar(item);
    m_continuation->setSmallView(smallView);
}

// The entry owns both widgets. If they have been given a parent, the entry must be deleted before
// it, because a Qt parent deletes its children too.
MatrixToolbarEntry::~MatrixToolbarEntry()
{
    delete m_widget;
    delete m_continuation;
}

// True puts all the buttons in the main widget and none in the continuation, false the reverse.
// Both lists are built from the same item, so equal indexes stand for the same run of commands;
// after a change both widgets need syncToolbar to keep that so.
void MatrixToolbarEntry::ShowAllButtons(bool visible)
{
    const QList<QToolButton*> main = m_widget->GroupButtons();
    const QList<QToolButton*> rest = m_continuation->GroupButtons();
    for (qsizetype i = 0; i < main.size(); ++i) {
        main[i]->setVisible(visible);
        if (i < rest.size())
            rest[i]->setVisible(!visible);
    }
    m_widget->GetGroupButtonWidget()->updateGeometry();
    m_widget->layout()->invalidate();
}

void MatrixToolbarEntry::MirrorHiddenButtons()
{
    const QList<QToolButton*> main = m_widget->GroupButtons();
    const QList<QToolButton*> rest = m_continuation->GroupButtons();
    for (qsizetype i = 0; i < main.size() && i < rest.size(); ++i)
        rest[i]->setVisible(!main[i]->isVisibleTo(m_widget->GetGroupButtonWidget()));
    m_continuation->GetGroupButtonWidget()->updateGeometry();
    m_continuation->layout()->invalidate();
}

// Takes the entry's height and the column's running total, which includes that height; both are
// local copies. The fit is tested only after a button was hidden, so this is for entries that
// overflow. With two buttons or fewer nothing can be split off and the result is false. The
// continuation is not touched: MirrorHiddenButtons brings it in line.
bool MatrixToolbarEntry::SplitToFit(int height, int running, int panelHeight, int reserved)
{
    const QList<QToolButton*> buttons = m_widget->GroupButtons();
    QWidget* area = m_widget->GetGroupButtonWidget();
    bool fits = false;
    // The first row (buttons 0 and 1) always stays.
    for (qsizetype n = buttons.size() - 1; n >= 2 && !fits; --n) {
        // A button that is hidden already takes up no room and must not be deducted again.
        if (!buttons[n]->isVisibleTo(area))
            continue;
        running -= height;
        // Rows hold two buttons, so a row disappears only with its even-numbered one. With 5
        // buttons, height 90, running 200, a limit of 180 - 10 and 30 per row, hiding button 4
        // gives height 60 and running 170, which fits. Hiding button 3 next would have gained
        // nothing, as button 2 still holds that row.
        if (n % 2 == 0)
            height -= 2 * m_widget->GetGroupButtonLayout()->spacing() + buttons[n]->sizeHint().height() +
                      m_widget->SeparatorHeight();
        buttons[n]->hide();
        running += height;
        fits = running <= panelHeight - reserved;
    }
    // A failed split shows every button again, including those hidden before the call, so the
    // caller gets the entry back whole.
    if (!fits)
        for (QToolButton* button : buttons)
            button->show();
    area->updateGeometry();
    m_widget->layout()->invalidate();
    return fits;
}
