#pragma once

#include "platform/kernel/CZrString.h"

#include <QList>
#include <QWidget>

class CZrUIToolbarItem;
class CZrMatrixToolbarWidget;
class MainWindowServices;
class MatrixToolbarEntry;
class QFrame;
class QScrollArea;
class QToolBar;
class QToolButton;

// The Tool Matrix: tool bars of the customisation model shown as titled groups
// of buttons in one dockable panel, either one scrolling list (the extended
// view) or narrow columns of two buttons per row that continue in further
// columns beside the dock (the small view). Live tool bars dragged onto it
// become groups; a group dragged out floats its tool bar again.
class CZrMatrixToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnSpacing = 3;

    explicit CZrMatrixToolbar(MainWindowServices* services, QWidget* parent = nullptr);
    ~CZrMatrixToolbar() override;

    int IndexOfToolbar(const CZrString& uid) const;
    MatrixToolbarEntry* FindToolbar(const CZrString& uid) const;
    MatrixToolbarEntry* AddToolbar(CZrUIToolbarItem* item, int index);
    MatrixToolbarEntry* InsertEntry(MatrixToolbarEntry* entry, int index);
    void RemoveToolbar(const CZrString& uid);
    void SyncToolbar(const CZrString& uid);
    void SetToolbarVisible(const CZrString& uid, bool visible);
    void SetLayoutSuspended(bool suspend, bool relayoutIfPending);
    int EntryCount() const { return int(m_entries.size()); }
    MatrixToolbarEntry* EntryAt(int index) const { return m_entries.value(index); }

    bool IsSmallView() const { return m_smallView; }
    void Relayout(QWidget* changed);
    void UpdateSizeConstraints();
    void PositionColumns();
    void UpdateToggleIcon();
    void SetTabifiedState(bool notTabified);
    void CheckLayoutSize();
    int ColumnWidth() const;
    int ExtendedViewWidth() const;
    int GetColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count) { m_columnCount = count; }
    const QList<QWidget*>& GetColumns() const { return m_columns; }
    const QList<QToolButton*>& GetColumnButtons() const { return m_columnButtons; }
    QToolButton* GetToggleButton() const { return m_toggleButton; }
    QFrame* GetDropIndicator() const { return m_dropIndicator; }

    bool IsOverPanel(const QPoint& globalPoint) const;
    bool FindDropTarget(const QPoint& globalPoint, QWidget*& target, bool& above) const;
    bool ShowDropIndicator(const QPoint& globalPoint);
    void HideDropIndicator();
    bool DragMoveOver(const QPoint& globalPoint, QToolBar* toolBar);
    bool DropToolbar(const QPoint& globalPoint, QToolBar* toolBar);
    // Whether the panel's host shows it: the toolbar items leave a panel that is not shown.
    bool IsToolbarHostShown() const;

public slots:
    void onDockWidgetTopLevel(bool floating);
    void onDockWidgetTabified(bool tabified);
    void visibilityChanged(bool visible);
    void setSmallView(bool small);
    void toggleSmallView();
    void toggleColumn();
    void OnContextMenuRequested(const QPoint& position);
    void positionChanged(const QPoint& oldPosition, const QPoint& newPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void hideToolbarWidgetWrap();

private:
    void ApplyView(bool small);
    MatrixToolbarEntry* NewEntry(CZrUIToolbarItem* item);
    void BuildExtendedView();
    void BuildSmallView(QWidget* changed, const QList<bool>& wasVisible);
    int EntryIndexOf(const QWidget* widget) const;
    // Where a drop at the target lands among the entries.
    int DropPosition(QWidget* target, bool above) const;
    QWidget* Host() const;
    bool IsDocked() const;
    int HostDockArea() const;

    MainWindowServices* m_services;
    bool m_firstShow = true;
    bool m_relayoutOnTabify = true;
    bool m_smallView = false;
    bool m_extendedViewForced = false;
    bool m_smallViewWanted = false;
    QList<MatrixToolbarEntry*> m_entries;
    QToolButton* m_toggleButton = nullptr;
    QFrame* m_line = nullptr;
    QFrame* m_dropIndicator = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QList<QWidget*> m_columns;
    QList<QToolButton*> m_columnButtons;
    int m_columnCount = 0;
    bool m_layoutSuspended = false;
    bool m_relayoutPending = false;
    mutable int m_cachedIconWidth = 0;
    mutable int m_cachedColumnWidth = 0;
};
