/*
 * Arranges the visible items in a grid of equal cells and makes the parent widget as tall as that
 * grid needs. The width decides the columns, the columns and the visible items decide the rows,
 * and the rows give the height. Placement and height share the same cell size and column count, so
 * a change to one calculation must be matched in the other.
 */
#include "mainwindow/CZrFlowLayout.h"

#include "mainwindow/CZrMainWindowImpl.h"

#include <QToolButton>
#include <QWidget>

#include <algorithm>

CZrFlowLayout::CZrFlowLayout(QWidget* parent, int margin, int spacing, int verticalSpacing, int cellSize)
    : QLayout(parent), m_cellSize(cellSize), m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

CZrFlowLayout::~CZrFlowLayout()
{
    // Deletes the items still held; one removed through takeAt belongs to the caller.
    qDeleteAll(m_items);
}

QSize CZrFlowLayout::CellSize() const
{
    if (m_cellSize >= 0)
        return QSize(m_cellSize, m_cellSize);
    // A cell is exactly as big as the tool buttons the groups hold.
    QToolButton probe;
    // Icon size and popup mode are set before measuring because both can change the hint.
    probe.setIconSize(CZrMainWindowImpl::ToolbarIconSize(parentWidget()));
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    if (frame && frame->IsMatrixSmallView())
        probe.setPopupMode(QToolButton::MenuButtonPopup);
    return probe.sizeHint();
}

int CZrFlowLayout::ExtraColumns(int width) const
{
    const QSize cell = CellSize();
    // The first cell has no spacing before it, so it is taken off with the margins. Width 100,
    // margin 2, cell 20 and spacing 4 leave 76, and 76 / 24 gives 3 extra columns. The clamp keeps
    // one column when the width is too small.
    return std::max(width - 2 * Margin() - cell.width(), 0) / (spacing() + cell.width());
}

int CZrFlowLayout::ColumnCount(int width) const
{
    return m_items.isEmpty() ? 0 : ExtraColumns(width) + 1;
}

int CZrFlowLayout::VisibleItemCount() const
{
    int visible = 0;
    for (QLayoutItem* item : m_items)
        if (QWidget* widget = item->widget(); widget && widget->isVisibleTo(widget->parentWidget()))
            ++visible;
    return visible;
}

int CZrFlowLayout::RowCount(int width) const
{
    if (m_items.isEmpty())
        return 0;
    const int extra = ExtraColumns(width);
    // Rounds up: with 4 columns, 9 visible items give (3 + 9) / 4 = 3 rows and 8 give 2.
    return (extra + VisibleItemCount()) / (extra + 1);
}

int CZrFlowLayout::heightForWidth(int width) const
{
    const int rows = RowCount(width);
    if (rows == 0)
        return 0;
    return 2 * Margin() + rows * CellSize().height() + (rows - 1) * m_verticalSpacing;
}

int CZrFlowLayout::DoLayout(const QRect& rect)
{
    const int columns = ColumnCount(rect.width());
    if (columns > 0) {
        const QSize cell = CellSize();
        int n = 0;
        for (QLayoutItem* item : m_items) {
            QWidget* widget = item->widget();
            if (!widget || !widget->isVisibleTo(widget->parentWidget()))
                continue;
            const QRect place((spacing() + cell.width()) * (n % columns) + rect.x() + Margin(),
                              (cell.height() + m_verticalSpacing) * (n / columns) + rect.y() + Margin(), cell.width(),
                              cell.height());
            if (item->geometry() != place)
                item->setGeometry(place);
            ++n;
        }
    }
    return heightForWidth(rect.width());
}

void CZrFlowLayout::setGeometry(const QRect& rect)
{
    const int height = DoLayout(rect);
    QLayout::setGeometry(QRect(rect.topLeft(), QSize(rect.width(), height)));
    // The height depends only on the width, so a layout pass set off by this resize arrives at the
    // same size and ends there.
    if (QWidget* parent = parentWidget())
        parent->resize(rect.width(), height);
}

QSize CZrFlowLayout::sizeHint() const
{
    const int width = parentWidget() ? parentWidget()->width() : 0;
    return QSize(width, heightForWidth(width));
}

QSize CZrFlowLayout::minimumSize() const
{
    return parentWidget() ? parentWidget()->minimumSize() : QSize();
}

void CZrFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* CZrFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CZrFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}
