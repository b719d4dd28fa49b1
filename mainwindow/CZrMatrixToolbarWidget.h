#pragma once

#include <QFrame>
#include <QPoint>
#include <QWidget>

class CZrFlowLayout;
class CZrUIToolbarItem;
class MatrixToolbarEntry;
class QAction;
class QLabel;
class QToolButton;

// The title row of a Tool Matrix group: a click toggles the group, a press
// that moved before its release does not.
class CZrMatrixToolbarWidgetHeader : public QFrame
{
    Q_OBJECT

public:
    explicit CZrMatrixToolbarWidgetHeader(QWidget* parent = nullptr);

signals:
    void signal_HeaderPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPosition;
};

// One tool bar shown in the Tool Matrix: a titled, collapsible grid of its
// commands for the extended view, and one button per run of commands between
// separators for the small view (a drop-down button when the run holds several).
// Dragging the group out of the panel floats the live tool bar again.
class CZrMatrixToolbarWidget : public QWidget
{
    Q_OBJECT

public:
    CZrMatrixToolbarWidget(bool continuation, QWidget* parent = nullptr);

    void SetToolbar(CZrUIToolbarItem* item);
    CZrUIToolbarItem* GetToolbarItem() const { return m_item; }
    bool IsContinuation() const { return m_continuation; }
    bool IsExpanded() const { return m_expanded; }
    MatrixToolbarEntry* GetEntry() const { return m_entry; }
    void SetEntry(MatrixToolbarEntry* entry) { m_entry = entry; }
    QWidget* GetButtonWidget() const { return m_buttonWidget; }
    QWidget* GetGroupButtonWidget() const { return m_groupButtonWidget; }
    CZrFlowLayout* GetButtonLayout() const { return m_buttonLayout; }
    CZrFlowLayout* GetGroupButtonLayout() const { return m_groupButtonLayout; }
    QWidget* GetHeaderRow() const { return m_frame; }
    QWidget* GetSeparator() const { return m_separator; }
    QToolButton* GetToggleButton() const { return m_toolButton; }
    CZrMatrixToolbarWidgetHeader* GetHeader() const { return m_header; }
    int SeparatorHeight() const { return m_groupRowSpacing - 2 * m_separatorMargin; }
    // The small-view buttons, in order.
    QList<QToolButton*> GroupButtons() const;

signals:
    void toolbarWidgetHide();

public slots:
    void setSmallView(bool small);
    void syncToolbar();
    void toggleToolbar();
    void expandToolbar(bool expand);
    void expandToolbar() { expandToolbar(true); }
    void OnIconSizeChanged();
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void changeIcon(QAction* action);

private:
    void BuildForm();
    QToolButton* NewButton(QAction* action, const QSize& iconSize) const;
    class CZrToolBarImpl* LiveToolBar() const;

    CZrUIToolbarItem* m_item = nullptr;
    bool m_expanded = false;
    bool m_continuation;
    QPoint m_pressPosition;
    MatrixToolbarEntry* m_entry = nullptr;
    int m_separatorMargin = 1;
    int m_groupRowSpacing = 0;

    QFrame* m_frame = nullptr;
    CZrMatrixToolbarWidgetHeader* m_header = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_toolButton = nullptr;
    QWidget* m_buttonWidget = nullptr;
    QWidget* m_separator = nullptr;
    QWidget* m_groupButtonWidget = nullptr;
    CZrFlowLayout* m_buttonLayout = nullptr;
    CZrFlowLayout* m_groupButtonLayout = nullptr;
};

// A tool bar in the Tool Matrix: the main group widget and its continuation,
// which shows the small-view buttons the main one could not fit in its column.
class MatrixToolbarEntry
{
public:
    MatrixToolbarEntry(CZrUIToolbarItem* item, bool smallView);
    ~MatrixToolbarEntry();
    MatrixToolbarEntry(const MatrixToolbarEntry&) = delete;
    MatrixToolbarEntry& operator=(const MatrixToolbarEntry&) = delete;

    CZrMatrixToolbarWidget* GetWidget() const { return m_widget; }
    CZrMatrixToolbarWidget* GetContinuation() const { return m_continuation; }
    CZrUIToolbarItem* GetItem() const { return m_widget->GetToolbarItem(); }

    void ShowAllButtons(bool visible);
    // Hides small-view buttons at the end of the main widget until the part
    // left fits the column; false (everything shown again) when it cannot.
    bool SplitToFit(int height, int running, int panelHeight, int reserved);
    void MirrorHiddenButtons();

private:
    CZrMatrixToolbarWidget* m_widget;
    CZrMatrixToolbarWidget* m_continuation;
};
