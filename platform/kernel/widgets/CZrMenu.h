#pragma once

#include <QMenu>

// The kernel's menu: the base of every menu the customisation model shows.
class CZrMenu : public QMenu
{
public:
    using QMenu::QMenu;
};
