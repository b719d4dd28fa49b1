/*
 * Fills a Qt menu from the model's menu items while it opens. AddToMenu decides what one item
 * becomes: a submenu, a separator, a generated list or a single action. The generated lists get
 * their data from callbacks in the root's environment, which are tested before use because they
 * may be unset. Label marks, shortcut text and the presence of an active document then settle how
 * an entry looks and whether it is enabled.
 */
#include "customisation/CZrMenuActions.h"
#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/UIText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>

namespace {
// Free functions have no tr() of their own, so the translation context is given by name;
// translations are looked up under exactly this name.
QString MenuText(const char* text)
{
    return QCoreApplication::translate("CZrUIMenuItemImpl", text);
}

void AddOpenDocumentEntries(CZrUIImpl& root, QMenu* menu)
{
    const CZrUIImpl::Environment& environment = root.GetEnvironment();
    menu->addSeparator();
    const std::vector<CZrUIImpl::OpenDrawing> drawings =
        environment.openDrawings ? environment.openDrawings() : std::vector<CZrUIImpl::OpenDrawing>();
    if (drawings.empty()) {
        menu->addSeparator();
        return;
    }
    int number = 1;
    for (const CZrUIImpl::OpenDrawing& drawing : drawings) {
        if (!drawing.hasDatabase)
            return;
        // The second drawing, if read-only, reads "&2 " plus its path plus " - Read Only", with 2
        // as its shortcut key. The path is joined on after arg(), so a "%1" within it is not
        // replaced.
        QString label = QStringLiteral("&%1 ").arg(number++) + drawing.path;
        if (drawing.readOnly)
            label += MenuText(" - Read Only");
        auto* action =
            new CZrOpenedDocumentAction(label, drawing.document, drawing.active, environment.activateDrawing);
        // QMenu::addAction does not take ownership of an action passed to it; the parent is what
        // destroys the action together with the menu.
        action->setParent(menu);
        if (drawing.active) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        menu->addAction(action);
    }
    menu->addSeparator();
}

void AddRecentFileEntries(CZrUIImpl& root, QMenu* menu)
{
    const CZrUIImpl::Environment& environment = root.GetEnvironment();
    menu->addSeparator();
    const QStringList files = environment.recentFiles ? environment.recentFiles() : QStringList();
    int number = 1;
    for (const QString& path : files) {
        // An "&" of the path is a letter of it, not the mark of a shortcut.
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The label has the doubled "&" and the action gets the untouched path: for a first file
        // in R&D the label shows "&1 " and R&&D, while the path keeps R&D.
        auto* action =
            new CZrRecentFileAction(QStringLiteral("&%1 ").arg(number++) + shown, path, environment.openDrawing);
        action->setParent(menu);
        menu->addAction(action);
    }
    menu->addSeparator();
}

// The toggle action belongs to the dock widget, so it is added without a new parent and outlives
// the menu. Entries whose widget is not a QDockWidget are skipped.
void AddDockWindowEntries(CZrUIImpl& root, QMenu* menu)
{
    const CZrUIImpl::Environment& environment = root.GetEnvironment();
    if (!environment.dockWindows)
        return;
    for (const CZrDockWindowEntry& dock : environment.dockWindows())
        if (auto* qtDock = qobject_cast<QDockWidget*>(dock.widget))
            menu->addAction(qtDock->toggleViewAction());
}

// Looks one level down only. An entry without a definition, such as a separator, does not count.
bool AnyDirectEntryWithoutDocument(CZrUIMenuItemImpl& item)
{
    for (unsigned i = 0; i < item.GetSubItems()->GetCount(); ++i) {
        CZrUIItemDefinitionImpl* definition = item.GetSubItems()->ItemAt(i)->Definition();
        if (definition && !definition->IsDocumentRequired())
            return true;
    }
    return false;
}
} // namespace

// Only one mark is taken off: "~!.Grid" gives the text "!.Grid", disabled but not checked, while
// "!.Grid" gives "Grid", checked.
MenuLabelFlags ParseMenuLabelFlags(const QString& label)
{
    MenuLabelFlags flags;
    if (label.startsWith(QLatin1Char('~'))) {
        flags.text = label.mid(1);
        flags.disabled = true;
    } else if (label.size() > 1 && label.startsWith(QLatin1String("!."))) {
        flags.text = label.mid(2);
        flags.checked = true;
    } else
        flags.text = label;
    return flags;
}

// Each call of previousInput goes one step further back, so the calls cannot be repeated or
// reordered. The first decides whether there is a submenu at all; the text fetched in the tenth
// round is not used. Inputs A, B, A list A and B once each.
void AddRecentInputMenu(CZrUIImpl& root, const QString& title, QMenu* menu)
{
    const CZrUIImpl::Environment& environment = root.GetEnvironment();
    if (!environment.previousInput)
        return;
    QString text = environment.previousInput();
    if (text.isEmpty())
        return;
    QStringList texts;
    for (int round = 0; round < 10; ++round) {
        if (!texts.contains(text))
            texts << text;
        text = environment.previousInput();
    }
    QMenu* submenu = menu->addMenu(title);
    for (const QString& entry : texts) {
        auto* action = new CZrRecentInputAction(entry);
        action->setParent(submenu);
        submenu->addAction(action);
    }
}

// With an active document the groups are searched in the map's order and the first match wins.
// Without one, only the startup group counts.
QString CZrUIMenuItemImpl::GetShortcutText() const
{
    if (!m_root || !m_definition)
        return {};
    QKeySequence key;
    const bool document = m_root->Context().ActiveDocument() != nullptr;
    if (document) {
        for (const auto& [name, group] : m_root->Groups())
            if (group->Accelerators().FindKeySequence(m_definition, key))
                return key.toString(QKeySequence::NativeText);
    } else if (CZrUIGroupImpl* startup = m_root->StartupGroup()) {
        if (startup->Accelerators().FindKeySequence(m_definition, key))
            return key.toString(QKeySequence::NativeText);
    }
    return {};
}

// The order of the tests matters. An item with entries becomes a submenu even without a
// definition, and separators are handled before a missing definition is refused, since they have
// none either.
bool CZrUIMenuItemImpl::AddToMenu(QMenu* menu)
{
    if (IsObsolete() || !menu)
        return false;
    const bool document = m_root && m_root->Context().ActiveDocument();
    if (!HasNoSubItems()) {
        // Giving a widget a parent normally clears its window type; passing the flags along keeps
        // the submenu a popup window.
        auto* submenu = new CZrMenuImpl(this, nullptr);
        // The submenu lives as long as the entry that shows it.
        submenu->setParent(menu, submenu->windowFlags());
        if (m_definition)
            submenu->setIcon(m_definition->GetSmallIcon());
        // The expression is evaluated before the marks are read, so its result can itself supply
        // "~" or "!.".
        const MenuLabelFlags flags = ParseMenuLabelFlags(m_root ? m_root->EvaluateDiesel(Q(m_label)) : Q(m_label));
        submenu->setTitle(flags.text);
        QAction* entry = menu->addMenu(submenu);
        if (flags.disabled) {
            // Without a document, a submenu marked disabled can still be opened if at least one
            // direct entry works without a document.
            if (!document && !AnyDirectEntryWithoutDocument(*this))
                entry->setEnabled(false);
            else if (document)
                entry->setEnabled(false);
        }
        return true;
    }
    if (IsSeparator()) {
        menu->addSeparator();
        return true;
    }
    if (!m_definition)
        return false;
    const QString id = Q(m_definition->GetId());
    // The ids tested from here on stand for generated content, not for a command of their own.
    // Those that need the root fall through to an ordinary entry when there is none.
    if (m_root && id == QLatin1String("menu_MOD")) {
        AddOpenDocumentEntries(*m_root, menu);
        return true;
    }
    if (m_root && id == QLatin1String("menu_MRU")) {
        AddRecentFileEntries(*m_root, menu);
        return true;
    }
    if (m_root && id == QLatin1String("menu_MTW")) {
        AddDockWindowEntries(*m_root, menu);
        return true;
    }
    if (m_root && id == QLatin1String("ID_TOOLBAR")) {
        const CZrUIImpl::Environment& environment = m_root->GetEnvironment();
        const bool open = environment.openDrawings && !environment.openDrawings().empty();
        auto* action = new CZrToolbarAction(Q(m_label), Q(m_definition->GetDescription()), *m_root, open);
        action->setParent(menu);
        menu->addAction(action);
        return true;
    }
    if (id == QLatin1String("ID_REPEAT")) {
        const CZrUIImpl::Environment* environment = m_root ? &m_root->GetEnvironment() : nullptr;
        QString command = environment && environment->lastCommand ? environment->lastCommand() : QString();
        QString text;
        // After "line" the entry reads "Repeat LINE" and the command is LINE. With no last
        // command, _HELP serves as both text and command.
        if (command.isEmpty()) {
            command = QStringLiteral("_HELP");
            text = command;
        } else {
            command = command.toUpper();
            text = MenuText("Repeat ") + command;
        }
        QAction* action = m_definition->CreateMenuAction();
        action->setParent(menu);
        action->setText(text);
        // The command goes into the definition itself, so whatever else uses that definition gets
        // it too, and it is set anew on each fill.
        m_definition->SetCommand(CZrString(command));
        menu->addAction(action);
        return true;
    }
    QAction* action = m_definition->CreateMenuAction();
    action->setParent(menu);
    const MenuLabelFlags flags = ParseMenuLabelFlags(m_root ? m_root->EvaluateDiesel(Q(m_label)) : Q(m_label));
    QString text = flags.text;
    // QMenu shows what follows a tab in the shortcut column. This is display only and binds no
    // key.
    if (const QString shortcut = GetShortcutText(); !shortcut.isEmpty())
        text += QLatin1Char('\t') + shortcut;
    action->setText(text);
    if (flags.disabled || (m_definition->IsDocumentRequired() && !document))
        action->setEnabled(false);
    // In some styles an icon takes the place of the check mark, so a checked entry gives up its
    // icon.
    if (flags.checked) {
        action->setIcon(QIcon());
        action->setCheckable(true);
        action->setChecked(true);
    }
    menu->addAction(action);
    return true;
}
