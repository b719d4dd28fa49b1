#pragma once

#include "platform/kernel/widgets/CZrMenu.h"

class CZrUIMenuItem;

// The menu widget of one menu item of the model: the menu bar's menus,
// context menus and sub-menus each show one. Hovering an entry shows its help
// text in the status bar; leaving the entries brings back the bar's message.
class CZrMenuImpl : public CZrMenu
{
    Q_OBJECT

public:
    CZrMenuImpl(CZrUIMenuItem* menuItem, QWidget* parent);
    ~CZrMenuImpl() override;

    CZrUIMenuItem* GetMenuItem() const { return m_menuItem; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

protected slots:
    // Filling the menu from its item as it opens comes with the live menus.
    void OnShow();
    void OnHide();
    void OnHover(QAction* action);

private:
    // The status bar's message label through the window's status-tip road.
    void ShowStatusText(const QString& text);

    CZrUIMenuItem* m_menuItem = nullptr;
};
