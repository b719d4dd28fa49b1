/*
 * Keeps one group of interface customisation and moves it between memory, its own XML file, older
 * or foreign menu files and change sets. LoadFile chooses by suffix: a group file is parsed and
 * handed to ReadXml, the other kinds are converted into the same collections and then saved as a
 * new XML file. Entries name their definitions by id, so reading and importing fill the
 * definitions first. SaveChanges writes the difference from a base group; LoadChanges applies it
 * and swaps or removes definitions last. MergeGroupChanges chains these steps over three temporary
 * groups.
 */
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrMenuFileConverter.h"
#include "customisation/CZrPaletteFileConverter.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/UIXmlParsedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>

#include <algorithm>

namespace {
// The sections between the tool bars and the definitions, in file order;
// tablet menus and override keys are kept verbatim.
const QStringList& SectionsAfterToolbars()
{
    // WriteXml emits the sections in this order, and ReadXml walks the same list to find sections
    // without a collection. A name added here without its own branch in both methods is carried
    // through m_keptSections as read.
    static const QStringList sections = {
        QStringLiteral("context_menus"),           QStringLiteral("double_click_actions"),
        QStringLiteral("shortcut_keys"),           QStringLiteral("mouse_clicks"),
        QStringLiteral("mouse_shift_clicks"),      QStringLiteral("mouse_ctrl_clicks"),
        QStringLiteral("mouse_ctrl_shift_clicks"), QStringLiteral("tablet_menus"),
        QStringLiteral("tablet_clicks"),           QStringLiteral("tablet_shift_clicks"),
        QStringLiteral("tablet_ctrl_clicks"),      QStringLiteral("tablet_ctrl_shift_clicks"),
        QStringLiteral("temp_override_keys")};
    return sections;
}

// The change-set sections in file order after the partial-file list.
const QStringList& ChangeSetSections()
{
    // These are names of the change-set file, which differ in places from the group file: the
    // shortcut keys stand under "accelerators" here and under "shortcut_keys" there. LoadChanges
    // looks the sections up by the same names, so a renaming has to be made in both places.
    static const QStringList sections = {QStringLiteral("definitions"),
                                         QStringLiteral("menus"),
                                         QStringLiteral("toolbars"),
                                         QStringLiteral("accelerators"),
                                         QStringLiteral("double_click_actions"),
                                         QStringLiteral("context_menus"),
                                         QStringLiteral("mouse_clicks"),
                                         QStringLiteral("mouse_shift_clicks"),
                                         QStringLiteral("mouse_ctrl_clicks"),
                                         QStringLiteral("mouse_ctrl_shift_clicks"),
                                         QStringLiteral("temp_override_keys")};
    return sections;
}

// The button sections in the order of the group's button collections.
const QStringList& ButtonSections()
{
    // The position of a name is its ButtonCollection value and its index in m_buttons:
    // "mouse_ctrl_clicks" is at 2, which is MouseCtrlClicks. Reordering one without the other
    // would load clicks into the wrong collection.
    static const QStringList sections = {
        QStringLiteral("mouse_clicks"),       QStringLiteral("mouse_shift_clicks"),
        QStringLiteral("mouse_ctrl_clicks"),  QStringLiteral("mouse_ctrl_shift_clicks"),
        QStringLiteral("tablet_clicks"),      QStringLiteral("tablet_shift_clicks"),
        QStringLiteral("tablet_ctrl_clicks"), QStringLiteral("tablet_ctrl_shift_clicks")};
    return sections;
}

// Gives -1 for a name that is no button section, so callers test the result before they index
// m_buttons; "tablet_clicks" gives 4.
int ButtonSectionIndex(const QString& section)
{
    return int(ButtonSections().indexOf(section));
}

// Walks the tree depth first, each item before its sub-items. Item cannot be deduced from the
// arguments, so callers name both types. The sub-items are fetched after the visit, so a visitor
// must leave the item alive.
template <class Collection, class Item, class Visit>
void ForEachItem(Collection& collection, Visit visit)
{
    for (unsigned i = 0; i < collection.GetCount(); ++i) {
        Item* item = collection.ItemAt(i);
        visit(item);
        ForEachItem<Collection, Item>(*item->GetSubItems(), visit);
    }
}
} // namespace

bool IsMainCustomizationFileInProfile(const QString& path, const QString& mainFileName, const QString& profileFolder)
{
    const QFileInfo info(path);
    // An empty profile folder has to be refused here: below it would become a lone separator,
    // which is a prefix of every absolute path on systems whose paths start with one.
    if (info.fileName().compare(mainFileName, Qt::CaseInsensitive) != 0 || profileFolder.isEmpty())
        return false;
    // Both end in a separator, so ".../P1" never matches a file in ".../P10".
    QString profile = QDir::toNativeSeparators(QDir::cleanPath(profileFolder));
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(info.absolutePath()));
    if (!profile.endsWith(QDir::separator()))
        profile += QDir::separator();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // A prefix test also accepts subfolders: with the profile ".../P1/", a file in
    // ".../P1/Support/" counts as inside it.
    return folder.startsWith(profile, Qt::CaseInsensitive);
}

CZrUIGroupImpl::CZrUIGroupImpl(CZrUIImpl& root) : CZrUIGroupImpl(root, CZrString(), CZrString()) {}

// The collections are built with the root alone, because the group they belong to is still under
// construction; the body then hands each of them this group. The generated id holds until ReadXml
// replaces it with the one from the file.
CZrUIGroupImpl::CZrUIGroupImpl(CZrUIImpl& root, const CZrString& name, const CZrString& fileName)
    : m_root(root), m_definitions(&root), m_menus(&root), m_toolbars(&root), m_contextMenus(&root),
      m_tabletMenus(&root), m_tempOverrideKeys(&root), m_doubleClickActions(&root),
      m_accelerators(&root), m_buttons{&root, &root, &root, &root, &root, &root, &root, &root}, m_name(name),
      m_id(CZrUIImpl::MakeUniqueId()), m_fileName(fileName)
{
    m_doubleClickActions.SetGroup(this);
    m_accelerators.SetGroup(this);
    for (CZrUIButtonsCollectionImpl& buttons : m_buttons)
        buttons.SetGroup(this);
    m_definitions.SetGroup(this);
    m_menus.SetGroup(this);
    m_toolbars.SetGroup(this);
    m_contextMenus.SetGroup(this);
    m_tabletMenus.SetGroup(this);
    m_tempOverrideKeys.SetGroup(this);
    // The three collections marked here are the ones the destructor empties explicitly.
    m_menus.SetManaged(true);
    m_toolbars.SetManaged(true);
    m_contextMenus.SetManaged(true);
}

CZrUIGroupImpl::~CZrUIGroupImpl()
{
    // Gives up the group's own use of a definition while the definitions still exist. The body of
    // a destructor runs before any member is destroyed, and m_definitions, declared ahead of the
    // other collections, is destroyed after them.
    SetMiddleButtonDefinition(nullptr);
    // Items go before the definitions they use.
    m_contextMenus.Clear(true);
    m_toolbars.Clear(true);
    m_menus.Clear(true);
}

void CZrUIGroupImpl::SetMiddleButtonDefinition(CZrUIItemDefinition* definition)
{
    // The only place that assigns m_middleButton after its initial null. Going through MoveUse
    // matters because ApplyDefinitionReplacements decides by use count whether a definition may be
    // removed.
    m_middleButton = CZrUIItemDefinitionImpl::MoveUse(m_middleButton, definition);
}

void CZrUIGroupImpl::AddPartialFile(const CZrString& name)
{
    // A name already in the list keeps its place and is not added again; a new one goes to the
    // end, and WriteXml writes the list in this order.
    if (std::none_of(m_partialFiles.begin(), m_partialFiles.end(),
                     [&](const CZrString& other) { return other.compare(name) == 0; }))
        m_partialFiles.push_back(name);
}

void CZrUIGroupImpl::RemovePartialFile(const CZrString& name)
{
    // A name that is not in the list leaves it unchanged.
    const auto it = std::find_if(m_partialFiles.begin(), m_partialFiles.end(),
                                 [&](const CZrString& other) { return other.compare(name) == 0; });
    if (it != m_partialFiles.end())
        m_partialFiles.erase(it);
}

void CZrUIGroupImpl::RegisterMenuAlias(const CZrString& alias, CZrUIMenuItemImpl* menu)
{
    // Registering an alias again replaces the menu it stood for. The map holds plain pointers and
    // does not own the menus.
    m_menuAliases[alias] = menu;
}

CZrUIMenuItemImpl* CZrUIGroupImpl::FindMenuByAlias(const CZrString& text) const
{
    // Only the part after the last dot is looked up, so "MAIN.POP3" finds the menu registered as
    // "POP3", and a text without a dot is used whole. An alias nobody registered gives null.
    QString alias = Q(text);
    if (const int dot = alias.lastIndexOf(QLatin1Char('.')); dot >= 0)
        alias = alias.mid(dot + 1);
    const auto it = m_menuAliases.find(CZrString(alias));
    return it == m_menuAliases.end() ? nullptr : it->second;
}

CZrUIItemDefinitionImpl* CZrUIGroupImpl::DefinitionForGroup(CZrUIItemDefinitionImpl* definition)
{
    if (!definition)
        return nullptr;
    // A definition without a group is taken over by setting its group only; it is not added to
    // m_definitions here.
    if (!definition->Group()) {
        definition->SetGroup(this);
        return definition;
    }
    if (definition->Group() == this)
        return definition;
    // Looking by id before copying lets several items that bring the same outside definition share
    // one copy in this group.
    if (CZrUIItemDefinitionImpl* own = m_definitions.Find(definition->GetId()))
        return own;
    CZrUIItemDefinitionImpl* copy = m_root.NewDefinition(definition->GetId(), definition->GetContext());
    copy->CopyContentFrom(*definition);
    // When the collection refuses the copy, it is released and the caller gets the definition it
    // passed in, so a non-null argument never yields null.
    if (!m_definitions.Add(copy)) {
        m_root.ReleaseDefinition(copy);
        return definition;
    }
    return copy;
}

// ---------------------------------------------------------------------------
// The group file

bool CZrUIGroupImpl::WriteXml(UIXmlNode& root) const
{
    UIXmlNode& partials = root.AppendChild(QStringLiteral("partial_file_list"));
    for (const CZrString& file : m_partialFiles)
        partials.AppendChild(QStringLiteral("partial_file")).SetAttribute(QStringLiteral("file_name"), Q(file));
    // The partial-file list is a sibling of the group element, not part of it; ReadXml likewise
    // looks for it from the root.
    UIXmlNode& group = root.AppendChild(QStringLiteral("group"));
    group.SetAttribute(QStringLiteral("name"), Q(m_name));
    group.SetAttribute(QStringLiteral("id"), Q(m_id));
    m_menus.WriteAll(group.AppendChild(QStringLiteral("menus")));
    m_toolbars.WriteAll(group.AppendChild(QStringLiteral("toolbars")), true);
    for (const QString& section : SectionsAfterToolbars()) {
        if (section == QLatin1String("context_menus")) {
            m_contextMenus.WriteAll(group.AppendChild(section));
            continue;
        }
        if (section == QLatin1String("tablet_menus")) {
            m_tabletMenus.WriteAll(group.AppendChild(section));
            continue;
        }
        if (section == QLatin1String("temp_override_keys")) {
            m_tempOverrideKeys.WriteAll(group.AppendChild(section));
            continue;
        }
        if (section == QLatin1String("double_click_actions")) {
            m_doubleClickActions.Save(group.AppendChild(section));
            continue;
        }
        if (section == QLatin1String("shortcut_keys")) {
            m_accelerators.Save(group.AppendChild(section));
            continue;
        }
        if (const int buttons = ButtonSectionIndex(section); buttons >= 0) {
            m_buttons[std::size_t(buttons)].Save(group.AppendChild(section));
            continue;
        }
        // A section that was not in the file that was read is still written, as an empty element,
        // so the layout of the file stays the same.
        const auto kept = m_keptSections.find(section);
        if (kept != m_keptSections.end())
            group.AppendChild(kept->second);
        else
            group.AppendChild(section);
    }
    // Without a middle-button definition the element is still written, with an empty id.
    group.AppendChild(QStringLiteral("middle_button_double_click_action"))
        .SetAttribute(QStringLiteral("id"), m_middleButton ? Q(m_middleButton->GetId()) : QString());
    // Writing a definition may change it (the repeat entry's command), never its order.
    const_cast<CZrUIItemDefinitionCollectionImpl&>(m_definitions).WriteAll(group);
    return true;
}

bool CZrUIGroupImpl::ReadXml(const UIXmlNode& root)
{
    if (const UIXmlNode* partials = root.FirstDescendant(QStringLiteral("partial_file_list")))
        for (const UIXmlNode* file : partials->ChildElements(QStringLiteral("partial_file")))
            m_partialFiles.push_back(CZrString(file->Attribute(QStringLiteral("file_name"))));
    const UIXmlNode* group = root.FirstDescendant(QStringLiteral("group"));
    // Stands in for a missing group element, so the lookups below run on an empty node and need no
    // null checks of their own.
    const UIXmlNode empty;
    if (!group)
        group = &empty;
    m_name = CZrString(group->Attribute(QStringLiteral("name")));
    m_id = CZrString(group->Attribute(QStringLiteral("id")));
    // The definitions stand last in the written file but are read first, because the menus,
    // toolbars, shortcuts and buttons that follow refer to them. The whole tree is already in
    // memory, so the order in the file does not matter.
    bool ok = m_definitions.ReadAll(group->FirstDescendant(QStringLiteral("definitions")));
    if (ok)
        ok = m_menus.ReadAll(group->FirstDescendant(QStringLiteral("menus")), this);
    if (ok)
        ok = m_toolbars.ReadAll(group->FirstDescendant(QStringLiteral("toolbars")), this, true);
    if (ok)
        ok = m_contextMenus.ReadAll(group->FirstDescendant(QStringLiteral("context_menus")), this);
    // After a failure the remaining steps of this chain are skipped, and the method returns false
    // at the end. The tablet menus, override keys, kept sections and middle button below are read
    // regardless and do not affect the result.
    if (ok) {
        m_doubleClickActions.Load(group->FirstDescendant(QStringLiteral("double_click_actions")), this);
        m_accelerators.Load(group->FirstDescendant(QStringLiteral("shortcut_keys")), this);
        // The index serves both lists: section 5, "tablet_shift_clicks", goes into m_buttons[5],
        // the TabletShiftClicks collection.
        for (std::size_t i = 0; i < m_buttons.size(); ++i)
            m_buttons[i].Load(group->FirstDescendant(ButtonSections()[int(i)]), this);
    }
    m_tabletMenus.ReadAll(group->FirstDescendant(QStringLiteral("tablet_menus")), this);
    m_tempOverrideKeys.ReadAll(group->FirstDescendant(QStringLiteral("temp_override_keys")), this);
    for (const QString& section : SectionsAfterToolbars()) {
        if (section == QLatin1String("context_menus") || section == QLatin1String("tablet_menus") ||
            section == QLatin1String("temp_override_keys") || section == QLatin1String("double_click_actions") ||
            section == QLatin1String("shortcut_keys") || ButtonSectionIndex(section) >= 0)
            continue;
        // A section missing from this file is erased, so that one kept from an earlier read is not
        // written back with the new content.
        if (const UIXmlNode* element = group->FirstDescendant(section))
            m_keptSections[section] = *element;
        else
            m_keptSections.erase(section);
    }
    const UIXmlNode* middle = group->FirstDescendant(QStringLiteral("middle_button_double_click_action"));
    // Needs the definitions read above, since the file stores only the id.
    SetMiddleButtonDefinition(
        m_definitions.Find(CZrString(middle ? middle->Attribute(QStringLiteral("id")) : QString())));
    return ok;
}

bool CZrUIGroupImpl::Save(const QString& path) const
{
    // The tree is built completely in memory before the file is touched; the result is that of the
    // file write.
    UIXmlNode root(QStringLiteral("ui"));
    WriteXml(root);
    return SaveUIXmlFile(path, root);
}

bool CZrUIGroupImpl::Load(const QString& path)
{
    UIXmlNode root;
    UIXmlError error;
    // A tree that the root has already parsed for this path is taken first, and the file is parsed
    // here only when there is none.
    if (!m_root.TakeParsedAhead(path, root) &&
        !ParseUIXmlFileKeepingParsedCopy(path, m_root.ParsedCopyFolder(), root, error)) {
        // A non-empty keptAs is what SetFileAside later reports to callers. The group itself is
        // untouched by a failed parse, since ReadXml has not run yet.
        m_setAside = !error.keptAs.isEmpty();
        m_root.ReportXmlError(UIXmlErrorText(error, path));
        return false;
    }
    const bool ok = ReadXml(root);
    // The backup is made only after a full read, and only while none exists, so later loads never
    // replace the first copy.
    if (ok && IsMainCustomizationFileInProfile(path, m_root.MainFileName(), m_root.ProfileFolder())) {
        // The copy keeps the file as first loaded: the upgrade compares with it.
        const QFileInfo info(path);
        // completeBaseName drops just the last suffix: "main.v2.xml" gives "main.v2.bak".
        const QString backup =
            info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak");
        // The copy is the user's alone, as the file it keeps.
        if (!QFileInfo::exists(backup) && QFile::copy(path, backup))
            QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}

namespace {
// Compares case-sensitively, so the suffix must be passed in lower case, as both callers do.
bool IsImportableSuffix(const QString& suffix)
{
    return suffix == QLatin1String("cui") || suffix == QLatin1String("mnu") || suffix == QLatin1String("mns") ||
           suffix == QLatin1String("mnp");
}
} // namespace

QString CZrUIGroupImpl::ConvertedFileName(const QString& path)
{
    const QFileInfo info(path);
    if (!IsImportableSuffix(info.suffix().toLower()))
        return QString();
    // baseName stops at the first dot, so "menu.v2.mnu" becomes "menu.xml" in the same folder.
    // Source files that share the part before that dot share one group file.
    return info.absolutePath() + QLatin1Char('/') + info.baseName() + QStringLiteral(".xml");
}

bool CZrUIGroupImpl::LoadFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QString suffix = info.suffix().toLower();
    const bool isXml = suffix == QLatin1String("xml");
    if (!isXml && !IsImportableSuffix(suffix))
        return false; // nothing is imported; an existing group file of that name stays as it is
    // For a group file this stays the save path; for an imported file it is replaced by the
    // derived XML path below.
    m_savePath = CZrString(path);
    if (isXml)
        return Load(path);
    const QString derived = ConvertedFileName(path);
    // Set before the conversion, so the group already carries the name of the XML file while it is
    // being filled, and keeps it even if the conversion fails.
    m_fileName = CZrString(derived);
    m_savePath = CZrString(derived);
    // Here the suffix can only be "cui", "mnu", "mns" or "mnp"; the last three go to
    // ConvertLegacyFile.
    const bool converted = suffix == QLatin1String("cui") ? ImportForeignFile(path) : ConvertLegacyFile(path, suffix);
    if (!converted)
        return false; // a failed conversion never replaces an existing group file
    return Save(derived);
}

bool CZrUIGroupImpl::ConvertLegacyFile(const QString& path, const QString& suffix)
{
    // Palette files have their own converter and return its result directly; "mnu" and "mns" go on
    // to the menu converter.
    if (suffix == QLatin1String("mnp"))
        return CZrPaletteFileConverter().Convert(path, *this);
    CZrMenuFileConverter converter(*this);
    if (converter.Convert(path))
        return true;
    // A menu file is the user's own source, never a file the program writes:
    // it is refused where it is, and no later start reads it unasked.
    if (converter.TooDeep())
        m_root.ReportXmlError(QStringLiteral("The menus of %1 nest deeper than %2 levels: nothing of it was loaded.")
                                  .arg(path)
                                  .arg(kMaxUIXmlDepth));
    return false;
}

// Builds the XML a group file would hold for this shortcut and reads it back through the
// accelerator's own ReadXml, so a converted entry is set up the same way as a loaded one.
void CZrUIGroupImpl::AddConvertedShortcut(const CZrString& definitionId, const QString& keys, const CZrString& name)
{
    UIXmlNode shortcut(QStringLiteral("shortcut"));
    // The collection gives the entry its uid.
    shortcut.SetAttribute(QStringLiteral("uid"), QString());
    shortcut.SetAttribute(QStringLiteral("definition_ref"), Q(definitionId));
    shortcut.SetAttribute(QStringLiteral("name"), Q(name));
    // Passing the text through QKeySequence brings it to one spelling that does not depend on
    // platform or language: "ctrl+s" is stored as "Ctrl+S".
    shortcut.SetAttribute(QStringLiteral("accelerator"), QKeySequence(keys).toString(QKeySequence::PortableText));
    auto* accelerator = new CZrUIAcceleratorImpl(&m_root);
    accelerator->SetGroup(this);
    accelerator->ReadXml(shortcut, this);
    // An entry the collection refuses still belongs to this method, so it is deleted here.
    if (!m_accelerators.Add(accelerator))
        delete accelerator;
}

void CZrUIGroupImpl::AddConvertedButton(const QString& section, const CZrString& definitionId, int number,
                                        const CZrString& name)
{
    // A name outside the eight button sections drops the button silently, before anything is
    // allocated. Otherwise this works as AddConvertedShortcut does, with a "click" element in
    // place of "shortcut".
    const int collection = ButtonSectionIndex(section);
    if (collection < 0)
        return;
    UIXmlNode click(QStringLiteral("click"));
    click.SetAttribute(QStringLiteral("name"), Q(name));
    click.SetAttribute(QStringLiteral("definition_ref"), Q(definitionId));
    click.SetAttribute(QStringLiteral("button_num"), QString::number(number));
    auto* button = new CZrUIButtonImpl(&m_root);
    button->SetGroup(this);
    button->ReadXml(click, this);
    if (!m_buttons[std::size_t(collection)].Add(button))
        delete button;
}

bool CZrUIGroupImpl::ImportForeignFile(const QString& path)
{
    UIXmlNode root;
    UIXmlError error;
    // Of the parse errors, only too deep a nesting is reported from here; for the others the
    // caller just gets false.
    if (!ParseUIXmlFile(path, root, error, false)) {
        if (error.tooDeep)
            m_root.ReportXmlError(UIXmlErrorText(error, path));
        return false;
    }
    return ImportForeignXml(root);
}

// Follows the entry down step by step, and a missing element at either level ends in null. It
// searches this group's definitions only, so the macros have to be imported before any entry asks.
CZrUIItemDefinitionImpl* CZrUIGroupImpl::ForeignMenuItemDefinition(const UIXmlNode& entry)
{
    const UIXmlNode* item = entry.FirstDescendant(QStringLiteral("MenuItem"));
    const UIXmlNode* macro = item ? item->FirstDescendant(QStringLiteral("MacroRef")) : nullptr;
    return macro ? m_definitions.Find(CZrString(macro->Attribute(QStringLiteral("MenuMacroID")))) : nullptr;
}

bool CZrUIGroupImpl::ImportForeignXml(const UIXmlNode& root)
{
    // Comes first because the entries imported below find their definitions by macro id, as
    // ForeignMenuItemDefinition does.
    m_definitions.ImportForeign(root.FirstDescendant(QStringLiteral("MacroGroup")));
    for (const UIXmlNode* menuRoot : root.Descendants(QStringLiteral("MenuRoot"))) {
        m_accelerators.ImportForeign(menuRoot->FirstDescendant(QStringLiteral("AcceleratorRoot")), this);
        ImportForeignButtons(menuRoot->FirstDescendant(QStringLiteral("MouseButtonRoot")), MouseClicks);
        ImportForeignButtons(menuRoot->FirstDescendant(QStringLiteral("DigitizerButtonRoot")), TabletClicks);
        ImportForeignPopMenus(menuRoot->FirstDescendant(QStringLiteral("PopMenuRoot")));
        ImportForeignToolbars(menuRoot->FirstDescendant(QStringLiteral("ToolbarRoot")));
        m_doubleClickActions.ImportForeign(menuRoot->FirstDescendant(QStringLiteral("DoubleClickRoot")), this);
    }
    // Tablet menus and overrides are looked up from the document root, once, and not for each
    // MenuRoot.
    m_tabletMenus.ImportForeign(root.FirstDescendant(QStringLiteral("TabletMenuRoot")), this);
    m_tempOverrideKeys.ImportForeign(root.FirstDescendant(QStringLiteral("OverrideRoot")), this);
    return true;
}

void CZrUIGroupImpl::ImportForeignButtons(const UIXmlNode* element, ButtonCollection first)
{
    if (!element)
        return;
    const std::vector<const UIXmlNode*> groups = element->Descendants(QStringLiteral("ButtonGroup"));
    // The groups are matched by position to the four modifier combinations: with first =
    // TabletClicks (4), the third group lands in m_buttons[6], TabletCtrlClicks. Without the limit
    // of four, extra mouse groups would spill into the tablet collections and extra tablet groups
    // would run past the array.
    for (std::size_t i = 0; i < groups.size() && i < 4; ++i)
        m_buttons[std::size_t(first) + i].ImportForeign(groups[i], this);
}

void CZrUIGroupImpl::ImportForeignPopMenus(const UIXmlNode* element)
{
    if (!element)
        return;
    // Collects the menus without an alias. They are not shown on their own but can be taken over
    // by menus that refer to them.
    CZrUIMenuItemCollectionImpl referable(&m_root);
    for (const UIXmlNode* popMenu : element->ChildElements(QStringLiteral("PopMenu"))) {
        auto* item = static_cast<CZrUIMenuItemImpl*>(m_root.CreateMenuItem(0, CZrString(), CZrString(), CZrString()));
        item->ImportForeignPopMenu(*popMenu, this);
        const std::vector<CZrString>& aliases = item->GetAliases();
        if (aliases.empty()) {
            referable.Add(item);
            continue;
        }
        // One alias of the form "POP" and a number from 1 to 499 is enough for the menu bar.
        // "POP12" qualifies; "POP0", "POP500" and "POPUP", whose rest is no number, do not, and a
        // menu with only such aliases becomes a context menu.
        const bool menuBar = std::any_of(aliases.begin(), aliases.end(), [](const CZrString& alias) {
            const QString text = alias.toQString();
            if (!text.startsWith(QLatin1String("POP")))
                return false;
            bool ok = false;
            const int number = text.mid(3).toInt(&ok);
            return ok && number >= 1 && number <= 499;
        });
        (menuBar ? m_menus : m_contextMenus).Add(item);
    }
    // References are resolved only after the loop has seen every PopMenu, because a menu may refer
    // to one that comes later in the file.
    for (unsigned i = 0; i < m_contextMenus.GetCount(); ++i)
        m_contextMenus.ItemAt(i)->ResolveReferences(referable);
    for (unsigned i = 0; i < m_menus.GetCount(); ++i)
        m_menus.ItemAt(i)->ResolveReferences(referable);
    // Whatever no menu took over is released with the temporary collection.
}

void CZrUIGroupImpl::ImportForeignToolbars(const UIXmlNode* element)
{
    if (!element)
        return;
    for (const UIXmlNode* toolbar : element->ChildElements(QStringLiteral("Toolbar"))) {
        auto* item = static_cast<CZrUIToolbarItemImpl*>(m_root.CreateToolbarItem(0, CZrString()));
        item->ImportForeign(*toolbar, this);
        // A refused toolbar goes back to the root that created it, unlike the accelerators and
        // buttons above, which this class allocates and deletes itself.
        if (!m_toolbars.Add(item))
            m_root.ReleaseToolbarItem(item);
    }
}

// ---------------------------------------------------------------------------
// Change sets

bool CZrUIGroupImpl::SaveChanges(const CZrUIGroupImpl& base, const QString& path) const
{
    // This group is the wanted state and base the starting point: applied to base, the written
    // changes lead to this group. Neither group's name or id is recorded.
    UIXmlNode root(QStringLiteral("ovverides"));
    WriteStringListChanges(root.AppendChild(QStringLiteral("partial_file_list")), m_partialFiles, base.m_partialFiles);
    for (const QString& section : ChangeSetSections()) {
        // The element is added before its differences are known, so each section appears in the
        // file even when nothing changed in it.
        UIXmlNode& element = root.AppendChild(section);
        if (section == QLatin1String("definitions"))
            const_cast<CZrUIItemDefinitionCollectionImpl&>(m_definitions).WriteChanges(element, base.m_definitions);
        else if (section == QLatin1String("menus"))
            m_menus.WriteChanges(element, base.m_menus);
        else if (section == QLatin1String("toolbars"))
            m_toolbars.WriteChanges(element, base.m_toolbars, true);
        else if (section == QLatin1String("context_menus"))
            m_contextMenus.WriteChanges(element, base.m_contextMenus);
        else if (section == QLatin1String("temp_override_keys"))
            m_tempOverrideKeys.WriteChanges(element, base.m_tempOverrideKeys);
        else if (section == QLatin1String("accelerators"))
            m_accelerators.SaveChanges(element, base.m_accelerators);
        else if (section == QLatin1String("double_click_actions"))
            m_doubleClickActions.SaveChanges(element, base.m_doubleClickActions);
        else if (const int buttons = ButtonSectionIndex(section); buttons >= 0 && buttons < TabletClicks)
            m_buttons[std::size_t(buttons)].SaveChanges(element, base.m_buttons[std::size_t(buttons)]);
    }
    return SaveUIXmlFile(path, root);
}

bool CZrUIGroupImpl::LoadChanges(const QString& path)
{
    // A missing change set returns false without a report, while one that cannot be parsed is
    // reported.
    if (!QFileInfo::exists(path))
        return false;
    UIXmlNode root;
    UIXmlError error;
    if (!ParseUIXmlFile(path, root, error)) {
        m_root.ReportXmlError(UIXmlErrorText(error, path));
        return false;
    }
    ReadStringListChanges(root.FirstDescendant(QStringLiteral("partial_file_list")), m_partialFiles);
    // Reading the definitions only notes which ones are to be replaced or removed; the menus,
    // toolbars and shortcuts read in between still work with the old ones.
    CZrUIDefinitionReplacements replacements;
    m_definitions.ReadChanges(root.FirstDescendant(QStringLiteral("definitions")), replacements);
    m_menus.ReadChanges(root.FirstDescendant(QStringLiteral("menus")));
    m_toolbars.ReadChanges(root.FirstChild(QStringLiteral("toolbars")), true);
    m_contextMenus.ReadChanges(root.FirstDescendant(QStringLiteral("context_menus")));
    m_tempOverrideKeys.ReadChanges(root.FirstChild(QStringLiteral("temp_override_keys")));
    m_accelerators.LoadChanges(root.FirstDescendant(QStringLiteral("accelerators")));
    m_doubleClickActions.LoadChanges(root.FirstDescendant(QStringLiteral("double_click_actions")));
    // Tablet buttons take no part in change sets.
    for (int i = MouseClicks; i <= MouseCtrlShiftClicks; ++i)
        m_buttons[std::size_t(i)].LoadChanges(root.FirstDescendant(ButtonSections()[i]));
    // Applied last, so that the menus the same change set removes no longer hold
    // the definitions it removes.
    ApplyDefinitionReplacements(replacements);
    return true;
}

// Moves the users of one definition to another, matching by pointer and not by id. Both
// definitions must be alive during the call, so the old one is released only afterwards.
void CZrUIGroupImpl::RepointItems(CZrUIItemDefinitionImpl* from, CZrUIItemDefinitionImpl* to)
{
    // Shared by the menu bar and the context menus, whose items have the same type; toolbar items
    // need a visitor of their own.
    auto menu = [&](CZrUIMenuItemImpl* item) {
        if (item->GetDefinition() == from)
            item->SetDefinition(to);
    };
    ForEachItem<CZrUIMenuItemCollectionImpl, CZrUIMenuItemImpl>(m_menus, menu);
    ForEachItem<CZrUIMenuItemCollectionImpl, CZrUIMenuItemImpl>(m_contextMenus, menu);
    ForEachItem<CZrUIToolbarItemCollectionImpl, CZrUIToolbarItemImpl>(m_toolbars, [&](CZrUIToolbarItemImpl* item) {
        if (item->GetDefinition() == from)
            item->SetDefinition(to);
    });
    // Uses the setter, so the use moves along with the pointer.
    if (m_middleButton == from)
        SetMiddleButtonDefinition(to);
    for (CZrUIAcceleratorImpl* accelerator : m_accelerators.Items()) {
        if (accelerator->Definition() != from)
            continue;
        accelerator->SetDefinition(to);
        // The live shortcuts run the definition itself: they are made again for the new one.
        accelerator->SetKeySequence(accelerator->GetKeySequence());
    }
    for (CZrUIButtonsCollectionImpl& buttons : m_buttons)
        for (CZrUIButtonImpl* button : buttons.Items())
            if (button->Definition() == from)
                button->SetDefinition(to);
    for (CZrUIDoubleClickActionImpl* action : m_doubleClickActions.Items())
        if (action->Definition() == from)
            action->SetDefinition(to);
}

void CZrUIGroupImpl::ApplyDefinitionReplacements(const CZrUIDefinitionReplacements& replacements)
{
    // Each pair holds an existing definition and its successor; a null successor asks for removal.
    // A definition that one toolbar item still uses has a count above 0 and is kept.
    for (const auto& [existing, replacement] : replacements) {
        if (!replacement) {
            // A definition still in use stays, so no entry is left without its command.
            if (existing->GetUseCount() == 0 && m_definitions.Remove(existing))
                m_root.ReleaseDefinition(existing);
            continue;
        }
        // The order matters: the successor joins the collection, the items move over to it, and
        // only then is the old definition released. Releasing it earlier would leave those items
        // pointing at a definition that is gone.
        m_definitions.Remove(existing);
        m_definitions.Add(replacement);
        RepointItems(existing, replacement);
        m_root.ReleaseDefinition(existing);
    }
}

bool MergeGroupChanges(CZrUIImpl& root, const QString& earlierFile, const QString& baselineFile,
                       const QString& changeSetFile, const QString& targetFile)
{
    // Both groups are temporary and exist only to compute the difference. They go through Load, so
    // a file that is the profile's main one also gets its ".bak" copy here.
    CZrUIGroupImpl earlier(root);
    CZrUIGroupImpl baseline(root);
    // Stops at the first step that fails. The baseline is the base of the comparison, so the
    // change set holds what the earlier file has beyond or instead of it.
    if (!earlier.Load(earlierFile) || !baseline.Load(baselineFile) || !earlier.SaveChanges(baseline, changeSetFile))
        return false;
    CZrUIGroupImpl target(root);
    if (!target.Load(targetFile) || !target.LoadChanges(changeSetFile))
        return false;
    // Reached only when the target was loaded and the changes were applied, so an earlier failure
    // leaves the target file as it was; the change-set file stays on disk in either case.
    return target.Save(targetFile);
}
