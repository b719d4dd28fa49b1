#include "app/StillLayoutStyle.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

StillLayoutStyle::StillLayoutStyle(QStyle* base) : QProxyStyle(base) {}

int StillLayoutStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    if (hint == SH_Widget_Animation_Duration && widget) {
        // Only what the window's layout moves: a tab bar of tabbed docks, also
        // the window's child, keeps its own animations.
        const auto* window = qobject_cast<const QMainWindow*>(widget->parentWidget());
        const bool laidOut = qobject_cast<const QDockWidget*>(widget) || qobject_cast<const QToolBar*>(widget) ||
                             (window && window->centralWidget() == widget);
        if (window && laidOut && !window->isAnimated())
            return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void StillLayoutStyle::Install()
{
    QApplication::setStyle(new StillLayoutStyle(QApplication::style()));
}
