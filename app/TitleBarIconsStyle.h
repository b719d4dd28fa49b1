#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <utility>

// The program's style: the platform's own, with the icons of title bars (a
// drawing's sub-window, the buttons of a maximised drawing beside the menus),
// docks and tool bars' extension buttons made once, each read when first
// drawn and drawn from the pictures the last run kept (DeferredMadeIcon). The standard styles make a new icon from their built-in image
// each time such a bar is painted, and the toolkit's pixmap cache files the
// new icon's pixmap under a key of its own, never asked for again, until the
// cache is full: a batch of drawings kept some kilobytes per drawing so.
class TitleBarIconsStyle : public QProxyStyle
{
public:
    // Takes over `base` (the platform's style when null).
    explicit TitleBarIconsStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the program's style in place of the application's current one,
    // before any window is made.
    static void Install();

private:
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> m_titleBarIcons;
};
