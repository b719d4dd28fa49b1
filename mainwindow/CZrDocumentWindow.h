#pragma once

#include "platform/kernel/CZrString.h"

#include <QPointer>
#include <QWidget>

class CZrDocument;
class CZrTabBar;
class MainWindowServices;
class QScrollBar;

// The widget that shows one drawing: the drawing view with the sheet tabs and
// a horizontal scroll bar along the bottom and a vertical one on the right.
// Scroll moves pan the view, a close request and drops become commands of the
// command road, and the title follows the drawing's file.
class CZrDocumentWindow : public QWidget
{
    Q_OBJECT

public:
    CZrDocumentWindow(MainWindowServices* services, CZrDocument* document);
    ~CZrDocumentWindow() override;

    CZrDocument* GetDocument() const { return m_document; }
    CZrTabBar* GetTabBar() const { return m_tabBar; }
    QWidget* GetViewWidget() const { return m_view; }
    QScrollBar* GetHorizontalScrollBar() const { return m_horizontal; }
    QScrollBar* GetVerticalScrollBar() const { return m_vertical; }
    int GetRestoreState() const { return m_restoreState; }
    void SetRestoreState(int state) { m_restoreState = state; }
    // Set while a click that began on the window of a drawing that was not
    // active is under way: that click makes it active, and a close it ends in
    // (its press on the window's close button) must not close it as well.
    void SetActivatingClick(bool activating) { m_activatingClick = activating; }
    QString GetFileName() const;

    // The render library's view for this window; the window lays it out.
    void SetViewWidget(QWidget* view);
    void LayoutBottomBars();
    void ShowTabs(bool show);
    void ShowScrollBars(bool show);
    void SetTitle(const QString& path, bool readOnly);
    // Title and tabs from the drawing (after it was attached, and whenever no
    // command runs any more).
    void UpdateFromDatabase();

    // The title text for a path at a UseFullPath setting, before "[*]".
    static QString TitleText(const QString& path, int useFullPath);
    // Whether the drag may drop here: real files of the kinds a drop handles,
    // and no command running.
    bool CanAcceptDrop(const class QMimeData* data) const;
    // Runs what a drop asks for; true when the drop is accepted.
    // `fromThisProcess`: the drag started in this program (only then may
    // dragged geometry be taken from the drawing it came from).
    bool HandleDrop(const class QMimeData* data, Qt::DropAction action, bool fromThisProcess = false);

public slots:
    void DisplayScrollBarContextMenu(const QPoint& position);

private slots:
    void OnHorizontalScrollBarMoved(int value);
    void OnVerticalScrollBarMoved(int value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ScrollMoved(QScrollBar* bar, int value, int& lastValue);
    void RunInDocument(const class CommandItems& items);

    MainWindowServices* m_services;
    QString m_drawingPath;
    CZrDocument* m_document;
    CZrTabBar* m_tabBar = nullptr;
    QPointer<QWidget> m_view;
    QScrollBar* m_horizontal = nullptr;
    int m_lastHorizontal = 500;
    QScrollBar* m_vertical = nullptr;
    int m_lastVertical = 500;
    int m_restoreState = 0;
    bool m_activatingClick = false;
    // Kept when the horizontal bar has no room for a quotient.
    int m_horizontalPageStep = 30;
};
