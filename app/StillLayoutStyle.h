#pragma once

#include <QProxyStyle>

// Lays out a main window that is not animated without animations. Qt's
// widget animator moves each dock, tool bar and the central widget of a main
// window through a property animation whenever the style gives widgets an
// animation time, and asks for no time when the window is not animated: an
// animation object made, started and finished at once for each, every time
// the layout changes (the start-up drawing's layout restore alone moves a
// dozen). With no time given it sets the geometry at once, as the animation's
// end would.
class StillLayoutStyle : public QProxyStyle
{
public:
    // Takes over `base` (the platform's style when null).
    explicit StillLayoutStyle(QStyle* base);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Wraps the application's current style, before any window is made.
    static void Install();
};
