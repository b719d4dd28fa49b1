#include "app/TitleBarIconsStyle.h"

#include "customisation/DeferredIconFile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The title bars' and docks' icons: their images depend on the style alone,
// not on the option or widget they are asked for.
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
    case QStyle::SP_DockWidgetCloseButton:
        return true;
    default:
        return false;
    }
}

// The tool bars' extension buttons: their images depend on the style and the
// direction of the layout the option says (the application's without one).
bool IsExtensionIcon(QStyle::StandardPixmap which)
{
    return which == QStyle::SP_ToolBarHorizontalExtensionButton || which == QStyle::SP_ToolBarVerticalExtensionButton;
}

} // namespace

TitleBarIconsStyle::TitleBarIconsStyle(QStyle* base) : QProxyStyle(base) {}

QIcon TitleBarIconsStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const bool extension = IsExtensionIcon(which);
    if (!IsTitleBarIcon(which) && !extension)
        return QProxyStyle::standardIcon(which, option, widget);
    const Qt::LayoutDirection direction = !extension ? Qt::LeftToRight
                                          : option   ? option->direction
                                                     : QGuiApplication::layoutDirection();
    auto found = m_titleBarIcons.find({which, direction});
    if (found == m_titleBarIcons.end()) {
        // Read when first drawn, and then drawn from the pictures of the last
        // run: the toolkit reads each size's image at once, and its first
        // image read loads every image module to ask which one reads it.
        const QString name = QStringLiteral("style icon/%1/%2/%3/%4")
                                 .arg(baseStyle()->name(), QString::fromLatin1(qVersion()))
                                 .arg(int(which))
                                 .arg(int(direction));
        found = m_titleBarIcons
                    .emplace(std::pair(which, direction),
                             DeferredMadeIcon(name,
                                              [style = QPointer<const TitleBarIconsStyle>(this), which, direction] {
                                                  QStyleOption option;
                                                  option.direction = direction;
                                                  return style ? style->QProxyStyle::standardIcon(which, &option)
                                                               : QApplication::style()->standardIcon(which, &option);
                                              }))
                    .first;
    }
    return found->second;
}

void TitleBarIconsStyle::Install()
{
    // The same style the toolkit chose (the platform's, or one named with
    // -style or QT_STYLE_OVERRIDE), made anew for the proxy to own.
    const QString name = QApplication::style() ? QApplication::style()->name() : QString();
    QApplication::setStyle(new TitleBarIconsStyle(name.isEmpty() ? nullptr : QStyleFactory::create(name)));
}
