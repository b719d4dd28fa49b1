#pragma once

#include "platform/kernel/CZrString.h"

#include <QBasicTimer>
#include <QToolBar>
#include <QToolButton>

class CZrFlyoutToolBar;
class CZrUIToolbarItem;

// A tool button that opens another tool bar (its flyout) when held down; the
// command chosen there becomes the button's command. A flyout that names no
// tool bar leaves an inert button.
class CZrFlyoutToolButton : public QToolButton
{
    Q_OBJECT

public:
    CZrFlyoutToolButton(CZrUIToolbarItem* item, bool largeButtons, QWidget* parent);
    ~CZrFlyoutToolButton() override;

    CZrString GetFlyoutName() const { return m_flyoutName; }
    CZrFlyoutToolBar* GetFlyoutToolBar() const { return m_flyout; }
    // Whether the tool bar of that uid is opened by this button or by one of
    // the buttons whose flyouts hold it: a tool bar is never nested in itself.
    bool IsInFlyoutChain(const CZrString& uid) const;

public slots:
    void showMenu();
    void hideMenu();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void showFlyout();

private:
    void Fill(CZrUIToolbarItem* toolbar, bool largeButtons);

    CZrString m_flyoutName;
    CZrFlyoutToolBar* m_flyout = nullptr;
    QBasicTimer m_timer;
    // Marks the button as one with a flyout; it is never shown.
    QMenu* m_marker = nullptr;
};

// The pop-up tool bar a flyout button opens. Nested flyouts open on hover; the
// action released on is handed up to the outermost button.
class CZrFlyoutToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CZrFlyoutToolBar(CZrFlyoutToolButton* owner);

    QAction* GetChosenAction() const { return m_chosen; }
    void SetChosenAction(QAction* action) { m_chosen = action; }
    void ClearHover() { m_hovered = nullptr; }

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CZrFlyoutToolButton* Owner() const;

    QWidget* m_hovered = nullptr;
    QAction* m_chosen = nullptr;
};
