#include "app/TitleBarIconsStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

// The title bars' icons: their images depend on the style alone, not on the
// option or widget they are asked for.
bool IsTitleBarIcon(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
        return true;
    default:
        return false;
    }
}

} // namespace

TitleBarIconsStyle::TitleBarIconsStyle(QStyle* base) : QProxyStyle(base) {}

QIcon TitleBarIconsStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (!IsTitleBarIcon(which))
        return QProxyStyle::standardIcon(which, option, widget);
    auto found = m_titleBarIcons.find(which);
    if (found == m_titleBarIcons.end())
        found = m_titleBarIcons.emplace(which, QProxyStyle::standardIcon(which, option, widget)).first;
    return found->second;
}

void TitleBarIconsStyle::Install()
{
    // The same style the toolkit chose (the platform's, or one named with
    // -style or QT_STYLE_OVERRIDE), made anew for the proxy to own.
    const QString name = QApplication::style() ? QApplication::style()->name() : QString();
    QApplication::setStyle(new TitleBarIconsStyle(name.isEmpty() ? nullptr : QStyleFactory::create(name)));
}
