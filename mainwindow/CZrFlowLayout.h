#pragma once

#include <QLayout>
#include <QList>

// Equal cells filled row by row, as many per row as the width takes; hidden
// widgets keep no place. The Tool Matrix's button groups use it. The margin is
// the same on every side; the horizontal spacing is the layout's spacing.
class CZrFlowLayout : public QLayout
{
public:
    // A cell size below 0 takes the size of a tool button of the current icon size.
    CZrFlowLayout(QWidget* parent, int margin, int spacing, int verticalSpacing, int cellSize);
    ~CZrFlowLayout() override;

    QSize CellSize() const;
    int ColumnCount(int width) const;
    int RowCount(int width) const;
    int VisibleItemCount() const;
    // Places the visible items in `rect`; returns the height they need.
    int DoLayout(const QRect& rect);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    int Margin() const { return contentsMargins().left(); }
    // Cells that fit beside the first one in a row of that width.
    int ExtraColumns(int width) const;

    int m_cellSize;
    int m_verticalSpacing;
    QList<QLayoutItem*> m_items;
};
