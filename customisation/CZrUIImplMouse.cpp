// Mouse buttons, double clicks, context menus and the prompt's keywords as
// actions: what the main tracker and the option tool bar ask of the root.
#include "customisation/CZrUIImpl.h"

#include "customisation/CZrKeywordAction.h"
#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIButtonImpl.h"
#include "customisation/CZrUIDoubleClickActionImpl.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrUIMenuProvider.h"
#include "platform/render/CZrKeywordsResolver.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>
#include <QCursor>

#include <algorithm>

namespace {

// Kinds of context menu, passed to CreateMenuItem and FindContextMenu. They are not the bits of
// the shortcutMenu setting, which are tested as 1 for the default menu, 2 for the edit menu, and 4
// and 8 while a command runs.
constexpr int kDefaultMenu = 2;
constexpr int kEditMenu = 3;
constexpr int kCommandMenu = 4;
constexpr int kObjectMenu = 5;
// A command that asks for its own context menu.
constexpr std::uint32_t kCommandWantsMenu = 0x10000000;

CZrDocumentImpl* AsDocument(CZrDocument* document)
{
    // Gives null for a null pointer as well as for a document of another class, so callers need
    // one test for both.
    return dynamic_cast<CZrDocumentImpl*>(document);
}

// The members of the drawing's pick-first set; the set's count of the last
// change is not how many it holds.
int PickFirstCount(CZrDocumentImpl* document)
{
    CZrSelectionSetImplPrivate* set = document ? document->GetMainSelectionSet() : nullptr;
    return set ? set->GetLength() : 0;
}

std::vector<OdDbObjectId> PickFirstIds(CZrDocumentImpl* document)
{
    CZrSelectionSetImplPrivate* set = document ? document->GetMainSelectionSet() : nullptr;
    return set ? set->objectIdArray() : std::vector<OdDbObjectId>();
}

OdRxClass* ClassOf(const OdDbObjectId& id)
{
    // An id that can't be opened has no class; CommonBaseClass skips it and RunDoubleClickAction
    // gives up on it.
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    return object.isNull() ? nullptr : object->isA();
}

// The nearest class every selected object is or derives from; null for none.
OdRxClass* CommonBaseClass(const std::vector<OdDbObjectId>& ids)
{
    OdRxClass* common = nullptr;
    for (const OdDbObjectId& id : ids) {
        OdRxClass* type = ClassOf(id);
        if (!type)
            continue;
        if (!common) {
            common = type;
            continue;
        }
        // Climbs from the class found so far until the new object's class derives from it. With B
        // and C both derived from A, common starts as B, C does not derive from B, and one step up
        // gives A.
        while (common && !type->isDerivedFrom(common))
            common = common->myParent();
    }
    return common;
}

// The word a block reference is known by to double-click actions and object
// menus: "VNOTE" for a block of that name, "ATTBLOCKREF" for one with
// attributes, "XREF" for a reference to another drawing; empty for any other
// object, which is known by its class name.
CZrString BlockReferenceWord(const OdDbObjectId& id)
{
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    auto* reference = object.isNull() ? nullptr : dynamic_cast<OdDbBlockReference*>(object.get());
    if (!reference)
        return CZrString();
    OdDbObjectPtr blockObject = reference->blockTableRecord().openObject(OdDb::kForRead, true);
    auto* block = blockObject.isNull() ? nullptr : dynamic_cast<OdDbBlockTableRecord*>(blockObject.get());
    // The order of the tests decides when several hold: a block named "vnote" that also has
    // attributes is "VNOTE", and an external reference with attributes is "ATTBLOCKREF".
    if (block && CZrString(block->getName()).toQString().compare(QLatin1String("VNOTE"), Qt::CaseInsensitive) == 0)
        return CZrString("VNOTE");
    if (!reference->attributeIds().empty())
        return CZrString("ATTBLOCKREF");
    if (block && block->isFromExternalReference())
        return CZrString("XREF");
    return CZrString();
}

// Runs typed text (or text the root makes) in the drawing: command mode with
// the command parser, macro mode with the macro parser.
void RunText(CZrDocument* document, int type, const QString& text, bool commandMode)
{
    if (!document)
        return;
    // Holds the characters for the length of the call, as only a pointer into this string is
    // passed on. The closing kRtNone ends the list of type and value pairs.
    const std::u16string chars = text.toStdU16String();
    CZrExpressionParserData options;
    RunExpressionArgs(commandMode, document, &options, type, chars.c_str(), OdResBuf::kRtNone);
}

} // namespace

void CZrUIImpl::ClearTypedInput() const
{
    // Callers copy TypedInput before calling this, since they still need the text to send it.
    if (m_environment.clearCommandLineInput)
        m_environment.clearCommandLineInput();
}

CZrDocument* CZrUIImpl::ActiveDocument() const
{
    return m_context.ActiveDocument();
}

bool CZrUIImpl::IsCommandRunning() const
{
    CZrDocument* document = ActiveDocument();
    return document && document->HasCommand();
}

// Button 2 without a modifier may act as Enter, depending on the shortcutMenu bits; otherwise the
// press runs the definition bound to that button in the first group that has one.
void CZrUIImpl::RunMouseButton(int button, int modifier)
{
    CZrDocument* document = ActiveDocument();
    if (modifier == 0 && button == 2) {
        const int menu = m_environment.shortcutMenu ? m_environment.shortcutMenu() : 0;
        bool enter = false;
        // Enter is sent when the bit that would ask for a menu in this situation is clear. With a
        // setting of 11 (1, 2 and 8) none of the three cases sends it; with 0, also the value used
        // when there is no callback, all three do.
        if (IsCommandRunning())
            enter = !(menu & 4) && !(menu & 8);
        else if (PickFirstCount(AsDocument(document)) > 0)
            enter = !(menu & 2);
        else
            enter = !(menu & 1);
        if (enter) {
            const QString typed = m_context.TypedInput().toQString();
            ClearTypedInput();
            // The trailing blank finishes the input, so a half-typed "LINE" goes out as "LINE ".
            // With nothing typed, the blank alone is sent.
            RunText(document, OdResBuf::kDxfText, typed + QLatin1Char(' '), true);
            return;
        }
    }
    if (modifier < 0 || modifier > 3)
        return;
    // Indexed by modifier, so the order must stay plain, Shift, Ctrl, Ctrl+Shift for 0 to 3; the
    // range test above keeps the index inside the array.
    static const CZrUIGroupImpl::ButtonCollection kCollections[] = {
        CZrUIGroupImpl::MouseClicks, CZrUIGroupImpl::MouseShiftClicks, CZrUIGroupImpl::MouseCtrlClicks,
        CZrUIGroupImpl::MouseCtrlShiftClicks};
    for (const auto& [name, group] : m_groups) {
        CZrUIButtonImpl* found = group->Buttons(kCollections[modifier]).FindByButtonNumber(button);
        if (!found)
            continue;
        // The search ends at the first group that lists the button, even if its entry is obsolete
        // or has no definition; later groups are not consulted.
        if (found->Definition() && !found->IsObsolete())
            m_context.RunDefinition(found->Definition());
        return;
    }
}

// Gathers the groups' entries for the kind first, then what the registered providers add. A result
// that isn't null belongs to the caller, who must hand it to ReleaseMenuItem; null means nobody
// had an entry, and the empty item is already released.
CZrUIMenuItem* CZrUIImpl::BuildContextMenu(int kind, const CZrString& a, const CZrString& b,
                                           const std::vector<OdDbObjectId>& ids)
{
    auto* result = static_cast<CZrUIMenuItemImpl*>(CreateMenuItem(kind, a, b, CZrString()));
    CZrUIMenuItemCollectionImpl* entries = result->GetSubItems();
    for (const auto& [name, group] : m_groups)
        if (CZrUIMenuItemImpl* found = group->ContextMenus().FindContextMenu(kind, a, b))
            entries->AppendCopies(*found->GetSubItems());
    auto ask = [&](CZrUIMenuProvider* provider, const CZrString& text) {
        if (!provider)
            return;
        if (CZrUIMenuItem* menu = provider->GetContextMenu(text, ids)) {
            // A provider's menu is set between two separators to keep it apart from its
            // neighbours. If the provider returns no menu, no separators are added either.
            auto* before = static_cast<CZrUIMenuItemImpl*>(CreateMenuItem(0, CZrString(), CZrString(), CZrString()));
            before->MakeSeparator();
            auto* after = static_cast<CZrUIMenuItemImpl*>(CreateMenuItem(0, CZrString(), CZrString(), CZrString()));
            after->MakeSeparator();
            entries->Add(before);
            entries->Add(menu);
            entries->Add(after);
        }
        // Called whether or not a menu came back, so a provider can rely on it to end what
        // GetContextMenu began.
        provider->ContextMenuDone();
    };
    if (kind == kDefaultMenu) {
        // Loops over a copy, so a provider may register or remove providers while it is asked. One
        // removed during the loop is still asked, and must therefore stay alive until the loop
        // ends.
        const std::vector<CZrUIMenuProvider*> providers = m_defaultMenuProviders;
        for (CZrUIMenuProvider* provider : providers)
            ask(provider, a);
    } else if (kind == kCommandMenu) {
        // SetCommandMenuProvider stores its keys in upper case, so the name has to be raised the
        // same way to be found.
        const auto it = m_commandMenuProviders.find(b.toQString().toUpper());
        if (it != m_commandMenuProviders.end())
            ask(it->second, a);
    } else if (kind == kEditMenu || kind == kObjectMenu) {
        const auto providers = m_objectMenuProviders;
        // Compares each key without regard to case, so more than one provider can answer for the
        // same class.
        for (const auto& [className, provider] : providers)
            if (className.compare(a.toQString(), Qt::CaseInsensitive) == 0)
                ask(provider, a);
    }
    if (entries->GetCount() > 0)
        return result;
    ReleaseMenuItem(result);
    return nullptr;
}

// True means the click has been dealt with, by a menu, by sending input, or by deliberately doing
// nothing; false means no menu was shown and no input sent. The cases are taken in order: a
// running command, a pick-first selection, then neither.
bool CZrUIImpl::ShowContextMenu()
{
    QWidget* window = MainWindow();
    CZrDocumentImpl* document = AsDocument(ActiveDocument());
    if (!window || !document)
        return false;
    const int menu = m_environment.shortcutMenu ? m_environment.shortcutMenu() : 0;
    CZrString commandName;
    bool commandWantsMenu = false;
    if (const CZrCommandToken* token = document->GetCommandContext()->GetTop(); token && token->GetCommand()) {
        commandName = CZrString(token->GetCommand()->globalName());
        commandWantsMenu = (token->GetCommand()->flags() & kCommandWantsMenu) != 0;
    }
    // While panning, the click counts as handled and no menu appears.
    if (commandName.toQString() == QLatin1String("_PAN") || commandName.toQString() == QLatin1String("PAN"))
        return true;
    const QString typed = m_context.TypedInput().toQString();
    CZrUIMenuItem* shown = nullptr;
    if (document->HasCommand()) {
        const CZrKeywordArray keywords =
            CZrKeywordsResolver::GetKeywordsFromPrompt(document->GetInputEngine().GetCurrentPrompt(), false);
        // Bit 8 asks for a menu only if the prompt has options, and is tested before bit 4. With a
        // setting of 12 and a prompt without keywords, Enter is sent and bit 4 has no say.
        if (menu & 8) {
            if (keywords.empty()) {
                ClearTypedInput();
                if (typed.isEmpty())
                    RunText(document, OdResBuf::kRtString, QString(), true);
                else
                    RunText(document, OdResBuf::kDxfText, typed + QLatin1Char(' '), false);
                return true;
            }
        } else if (!(menu & 4) && !commandWantsMenu) {
            // Neither bit 4 nor bit 8 is set, so only a command flagged as wanting its own menu
            // gets further.
            return false;
        }
        shown = BuildContextMenu(kCommandMenu, CZrString(), commandName, {});
        // No group has a menu for the command: its menu still offers the
        // options of its prompt, which the menu adds as it shows.
        if (!shown && !keywords.empty() && (menu & (8 | 4)))
            shown = CreateMenuItem(kCommandMenu, CZrString(), commandName, CZrString());
    } else if (const std::vector<OdDbObjectId> ids = PickFirstIds(document); !ids.empty()) {
        if (!(menu & 2))
            return false;
        // The edit menu is the base to which the object menu is added; without it the object menu
        // isn't looked for.
        shown = BuildContextMenu(kEditMenu, CZrString(), CZrString(), ids);
        if (!shown)
            return false;
        CZrString objectText;
        if (OdRxClass* common = CommonBaseClass(ids)) {
            objectText = CZrString(common->name());
            // A block reference may be known by a special word in place of its class name. The
            // word is read from the first object, while the class name still goes along as the
            // second argument.
            if (common->isDerivedFrom(OdDbBlockReference::desc()))
                if (const CZrString word = BlockReferenceWord(ids.front()); !word.isEmpty())
                    objectText = word;
            if (auto* objectMenu = static_cast<CZrUIMenuItemImpl*>(
                    BuildContextMenu(kObjectMenu, objectText, CZrString(common->name()), ids))) {
                auto* separator =
                    static_cast<CZrUIMenuItemImpl*>(CreateMenuItem(0, CZrString(), CZrString(), CZrString()));
                separator->MakeSeparator();
                auto* entries = static_cast<CZrUIMenuItemImpl*>(shown)->GetSubItems();
                entries->Add(separator);
                entries->AppendCopies(*objectMenu->GetSubItems());
                // The object menu was needed only as a source for AppendCopies; the item shown is
                // the edit menu, so this one is released here.
                ReleaseMenuItem(objectMenu);
            }
        }
    } else {
        // Idle with nothing selected: text already typed is finished as if by Enter, and this
        // takes precedence over the default menu.
        if (!typed.isEmpty()) {
            ClearTypedInput();
            RunText(document, OdResBuf::kRtString, typed + QLatin1Char(' '), true);
            return true;
        }
        if (!(menu & 1))
            return false;
        shown = BuildContextMenu(kDefaultMenu, CZrString(), CZrString(), {});
    }
    if (!shown)
        return false;
    // From here on the item has to be released on each way out, here directly and below through
    // the popup's destroyed signal.
    if (shown->IsObsolete()) {
        ReleaseMenuItem(shown);
        return false;
    }
    // The menu goes once it has closed and what was chosen has run; its item
    // goes with it.
    auto* popup = new CZrMenuImpl(shown, window);
    popup->setObjectName(QStringLiteral("ContextMenu"));
    // popup returns at once, with the menu still open, so its lifetime hangs on signals.
    // aboutToHide may come before the chosen action has run; deleteLater puts the deletion off
    // until control is back in the event loop.
    QObject::connect(popup, &QMenu::aboutToHide, popup, &QObject::deleteLater);
    QObject::connect(popup, &QObject::destroyed, [this, shown] { ReleaseMenuItem(shown); });
    popup->popup(QCursor::pos());
    return true;
}

// Needs an idle drawing with exactly one object selected; with several there is no single class to
// look up.
bool CZrUIImpl::RunDoubleClickAction()
{
    CZrDocumentImpl* document = AsDocument(ActiveDocument());
    if (!document || document->HasCommand())
        return false;
    const std::vector<OdDbObjectId> ids = PickFirstIds(document);
    if (ids.size() != 1)
        return false;
    OdRxClass* type = ClassOf(ids.front());
    if (!type)
        return false;
    const CZrString word = BlockReferenceWord(ids.front());
    for (const auto& [name, group] : m_groups) {
        auto& actions = group->DoubleClickActions();
        // Within a group the block word is tried before the class name, but groups are taken one
        // after another: a class match in an earlier group wins over a word match in a later one.
        CZrUIDoubleClickAction* action = word.isEmpty() ? nullptr : actions.FindByClass(word);
        if (!action)
            action = actions.FindByClass(CZrString(type->name()));
        if (!action)
            continue;
        // A matching action without a definition still ends the search and counts as handled, so
        // it can mask later groups.
        if (CZrUIItemDefinition* definition = action->GetDefinition())
            m_context.RunDefinition(definition);
        return true;
    }
    return false;
}

bool CZrUIImpl::RunMiddleButtonDoubleClick()
{
    // Groups without a definition are passed over; the first that has one is run and the rest are
    // ignored.
    for (const auto& [name, group] : m_groups) {
        if (CZrUIItemDefinition* definition = group->GetMiddleButtonDefinition()) {
            m_context.RunDefinition(definition);
            return true;
        }
    }
    return false;
}

// Turns the options of the current prompt into actions, appended to the caller's list. True means
// keywords were found, not that an action was added: if the option bar's only keyword is _FENCE,
// the list stays as it was.
bool CZrUIImpl::BuildKeywordActions(QList<QAction*>& actions, bool optionBar)
{
    CZrDocumentImpl* document = AsDocument(ActiveDocument());
    if (!document)
        return false;
    CZrUserIOImpl& engine = document->GetInputEngine();
    const CZrKeywordsResolver& resolver = engine.GetKeywordsResolver();
    if (resolver.GetCount() == 0)
        return false;
    QString prompt = engine.GetCurrentPrompt().toQString();
    const QString of = QLatin1Char('\n') + QCoreApplication::translate("CZrUserIOImpl", "of ");
    const QString to = QLatin1Char('\n') + QCoreApplication::translate("CZrUserIOImpl", "to ");
    // These two prompts offer no options of their own, so the text is emptied and only fallBack
    // can supply keywords. The comparison must precede the stripping of line breaks, as both
    // patterns begin with one.
    if (prompt.compare(of, Qt::CaseInsensitive) == 0 || prompt.compare(to, Qt::CaseInsensitive) == 0)
        prompt.clear();
    while (prompt.startsWith(QLatin1Char('\n')))
        prompt.remove(0, 1);
    prompt = prompt.trimmed();
    const int initGetFlag = m_environment.initGetFlag ? m_environment.initGetFlag() : 0;
    // A prompt without a bracketed list still offers the request's keywords
    // on the option bar while objects are being selected, or when the
    // request accepts any text.
    auto fallBack = [&](CZrKeywordArray& keywords) {
        if (!keywords.empty())
            return;
        const bool allLocal =
            (optionBar && engine.IsSelectingEntities()) ||
            (engine.IsPending() && optionBar && ((engine.GetCurrentInputOptions() & 0x100) || initGetFlag == 1));
        if (!allLocal)
            return;
        for (std::size_t i = 0; i < resolver.GetKeywordsLocal().size(); ++i) {
            // The global list can be shorter than the local one; a local keyword without a partner
            // is paired with an empty global name.
            const CZrString global = i < resolver.GetKeywords().size() ? resolver.GetKeywords()[i] : CZrString();
            keywords.push_back(global, resolver.GetKeywordsLocal()[i]);
        }
    };
    CZrKeywordArray first = CZrKeywordsResolver::GetKeywordsFromPrompt(CZrString(prompt), true);
    fallBack(first);
    if (first.empty())
        return false;
    // The first list decides which abbreviations are unambiguous; the second,
    // read as plain words, gives the texts shown.
    CZrKeywordsResolver shown;
    shown.SetKeywords(first);
    // Index i below addresses this list and the one in shown together, so both must name the
    // keywords in the same order. That is why fallBack is applied to each.
    CZrKeywordArray keywords = CZrKeywordsResolver::GetKeywordsFromPrompt(CZrString(prompt), false);
    fallBack(keywords);
    if (keywords.empty())
        return false;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // The local name is preferred for display; the global one stands in when it is empty.
        const CZrString& keyword = keywords[i].second.isEmpty() ? keywords[i].first : keywords[i].second;
        const CZrString text(keyword.toQString().trimmed());
        CZrString send = shown.GetLocalKeyword(int(i));
        CZrString matched;
        std::vector<std::int32_t> candidates;
        shown.FindKeyword(send, matched, candidates);
        // The short form is sent only if it matches a single keyword. Were "C" to match both
        // "Close" and "Copy", candidates would hold two entries and the whole text would be sent
        // instead.
        if (candidates.size() != 1)
            send = text;
        // Left out of the option bar only; callers that pass optionBar as false still get this
        // keyword. Both names are compared, since either may carry it.
        if (optionBar &&
            (text.toQString().compare(QLatin1String("_FENCE"), Qt::CaseInsensitive) == 0 ||
             keywords[i].first.toQString().trimmed().compare(QLatin1String("_FENCE"), Qt::CaseInsensitive) == 0))
            continue;
        if (send.isEmpty())
            continue;
        actions.append(new CZrKeywordAction(text, send));
    }
    return true;
}

void CZrUIImpl::AddDefaultMenuProvider(CZrUIMenuProvider* provider)
{
    // Null and repeated registrations are ignored; a provider listed twice would add its menu
    // twice. Only the pointer is kept and nothing here deletes it, so a provider must be removed
    // before it is destroyed.
    if (provider && std::find(m_defaultMenuProviders.begin(), m_defaultMenuProviders.end(), provider) ==
                        m_defaultMenuProviders.end())
        m_defaultMenuProviders.push_back(provider);
}

void CZrUIImpl::RemoveDefaultMenuProvider(CZrUIMenuProvider* provider)
{
    // std::remove only moves the kept entries forward; erase then cuts off the tail. An unknown
    // provider leaves the list as it is.
    m_defaultMenuProviders.erase(std::remove(m_defaultMenuProviders.begin(), m_defaultMenuProviders.end(), provider),
                                 m_defaultMenuProviders.end());
}

void CZrUIImpl::SetObjectMenuProvider(const CZrString& className, CZrUIMenuProvider* provider)
{
    // A class name has one provider, and setting it again replaces the earlier one. The name is
    // stored as given, unlike command names; BuildContextMenu evens out the case when it compares.
    m_objectMenuProviders[className.toQString()] = provider;
}

void CZrUIImpl::RemoveObjectMenuProvider(const CZrString& className)
{
    m_objectMenuProviders.erase(className.toQString());
}

void CZrUIImpl::SetCommandMenuProvider(const CZrString& command, CZrUIMenuProvider* provider)
{
    // The upper-case key makes "Line" and "LINE" the same command, and the later provider takes
    // the place of the earlier. A null provider may be stored, as BuildContextMenu tests for it
    // before asking.
    m_commandMenuProviders[command.toQString().toUpper()] = provider;
}

void CZrUIImpl::RemoveCommandMenuProvider(const CZrString& command)
{
    // Has to raise the name just as the setter does, or an entry set as "line" would not be found.
    m_commandMenuProviders.erase(command.toQString().toUpper());
}
