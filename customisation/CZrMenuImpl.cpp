/*
 * Fills a menu widget from its model item whenever it is about to open, and passes the help text
 * of the hovered entry to the parent widget as a status tip. The constructor ties Qt's show, hide
 * and hover signals to the slots. Entries live for one showing: OnShow clears the old ones and
 * builds new ones from the model.
 */
#include "customisation/CZrMenuImpl.h"

#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "platform/kernel/CZrUIMenuItem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>

// A null item is allowed: the menu then has an empty title and opens without entries.
CZrMenuImpl::CZrMenuImpl(CZrUIMenuItem* menuItem, QWidget* parent)
    : CZrMenu(menuItem ? menuItem->GetLabel().toQString() : QString(), parent), m_menuItem(menuItem)
{
    connect(this, &QMenu::aboutToShow, this, &CZrMenuImpl::OnShow);
    connect(this, &QMenu::aboutToHide, this, &CZrMenuImpl::OnHide);
    connect(this, &QMenu::hovered, this, &CZrMenuImpl::OnHover);
}

CZrMenuImpl::~CZrMenuImpl() = default;

void CZrMenuImpl::ShowStatusText(const QString& text)
{
    // The main window hands status tips to its status bar, where an empty
    // text brings back the bar's own message.
    if (QWidget* target = parentWidget()) {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(target, &tip);
    }
}

void CZrMenuImpl::OnShow()
{
    // What the last showing made goes: every entry is made again from the
    // model as it is now.
    clear();
    // clear() leaves submenus behind as children, so they are removed here. menuAction() is spared
    // because it is the menu's own entry in its parent.
    for (QObject* child : children())
        if ((qobject_cast<QAction*>(child) && child != menuAction()) || qobject_cast<QMenu*>(child))
            child->deleteLater();
    auto* item = static_cast<CZrUIMenuItemImpl*>(m_menuItem);
    if (!item)
        return;
    CZrUIImpl* root = item->Root();
    const int kind = item->GetKind();
    const CZrUIImpl::Environment* environment = root ? &root->GetEnvironment() : nullptr;
    // A missing environment or an unset callback counts as 0, which switches the feature off.
    const int historyMode = environment && environment->inputHistoryMode ? environment->inputHistoryMode() : 0;
    const bool recentInputAllowed = (kind == 2 || kind == 3 || kind == 4 || kind == 6) && (historyMode & 7) != 0;
    // Runs before the entries are read, so changes made to the model in response still show.
    if (root)
        root->NotifyMenuAboutToShow(item);
    bool recentInputAdded = false;
    const QString recentInput = QCoreApplication::translate("CZrUIMenuItemImpl", "Recent Input");
    for (CZrUIMenuItemImpl* entry : item->GetSubItems()->Items()) {
        if (entry->IsObsolete())
            continue;
        // The recent input menu goes in front of the first separator; without one it is added
        // after the last entry.
        if (recentInputAllowed && !recentInputAdded && entry->IsSeparator() && root) {
            AddRecentInputMenu(*root, recentInput, this);
            recentInputAdded = true;
        }
        entry->AddToMenu(this);
    }
    if (recentInputAllowed && !recentInputAdded && root)
        AddRecentInputMenu(*root, recentInput, this);
    // A command's menu offers the options of its prompt as well.
    const int shortcutMenu = environment && environment->shortcutMenu ? environment->shortcutMenu() : 0;
    if ((kind == 4 || kind == 6) && root && root->IsCommandRunning() && (shortcutMenu & (8 | 4))) {
        QList<QAction*> keywords;
        root->BuildKeywordActions(keywords, false);
        if (!keywords.isEmpty())
            addSeparator();
        for (QAction* keyword : keywords) {
            // As children of the menu, the actions are cleared away by the next OnShow.
            keyword->setParent(this);
            addAction(keyword);
        }
    }
}

void CZrMenuImpl::OnHide()
{
    ShowStatusText(QString());
}

void CZrMenuImpl::OnHover(QAction* action)
{
    ShowStatusText(action ? action->statusTip() : QString());
}

void CZrMenuImpl::mouseMoveEvent(QMouseEvent* event)
{
    // Covers places without an entry and separators, where an earlier help text would otherwise
    // stay.
    QAction* action = actionAt(event->position().toPoint());
    if (!action || action->isSeparator())
        ShowStatusText(QString());
    CZrMenu::mouseMoveEvent(event);
}
