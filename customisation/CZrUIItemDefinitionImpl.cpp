/*
 * Holds the stored side of command definitions: reading and writing them as XML, recording and
 * applying the differences between two sets, importing foreign macros and finding icons. A
 * collection has its root make each definition, gives it the group, fills it from the element and
 * then tries to add it; what the map refuses goes back to the root. Icons are loaded when first
 * asked for, from a name per size and one resource shared by both sizes, and a new name empties
 * that size's cached icon. Applying a change set edits changed definitions in place, but removals
 * and replacements are just reported to the caller, and the old definitions stay in the map.
 */
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIIteratorImpl.h"
#include "customisation/DeferredIconFile.h"
#include "customisation/UIXmlNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {
const QString kRepeatId = QStringLiteral("action_Repeat");

} // namespace

CZrUIItemDefinitionImpl::CZrUIItemDefinitionImpl(CZrUIImpl* root, const CZrString& id, CZrUIContext* context,
                                                 bool externallyOwned)
    : CZrUIItemImpl(root, externallyOwned), m_id(id), m_context(context)
{}

void CZrUIItemDefinitionImpl::SetCommand(const CZrString& command)
{
    m_command = command;
    m_command.trimRight();
}

// The resource comes back through the parameter. It is the same one for both sizes, since a
// definition stores a single resource.
CZrString CZrUIItemDefinitionImpl::GetSmallIconName(CZrString& resource) const
{
    resource = m_iconResource;
    return m_smallIconName;
}

void CZrUIItemDefinitionImpl::SetSmallIconName(const CZrString& name, const CZrString& resource)
{
    SetIconName(m_smallIconName, m_smallIcon, name, resource);
}

CZrString CZrUIItemDefinitionImpl::GetLargeIconName(CZrString& resource) const
{
    resource = m_iconResource;
    return m_largeIconName;
}

void CZrUIItemDefinitionImpl::SetLargeIconName(const CZrString& name, const CZrString& resource)
{
    SetIconName(m_largeIconName, m_largeIcon, name, resource);
}

void CZrUIItemDefinitionImpl::SetIconName(CZrString& sizeName, QIcon& sizeIcon, const CZrString& name,
                                          const CZrString& resource)
{
    // This replaces the resource of the other size too, while that size keeps its name and cached
    // icon. Callers that set both sizes therefore pass the same resource twice.
    m_iconResource = resource;
    sizeName = name;
    sizeIcon = QIcon();
}

QIcon CZrUIItemDefinitionImpl::GetSmallIcon()
{
    return IconOfSize(m_smallIcon, m_smallIconName, m_largeIcon);
}

QIcon CZrUIItemDefinitionImpl::GetLargeIcon()
{
    return IconOfSize(m_largeIcon, m_largeIconName, m_smallIcon);
}

QIcon CZrUIItemDefinitionImpl::IconOfSize(QIcon& sizeIcon, const CZrString& sizeName, const QIcon& otherSizeIcon)
{
    if (sizeIcon.isNull())
        sizeIcon = LoadIcon(sizeName);
    return sizeIcon.isNull() ? otherSizeIcon : sizeIcon;
}

QIcon CZrUIItemDefinitionImpl::LoadIcon(const CZrString& name)
{
    // The resource file is registered before any name is tested, so that the root already knows it
    // when IconFileExists is asked below.
    if (!m_iconResource.isEmpty() && m_root)
        m_root->RegisterResourceFile(m_iconResource);
    const QString text = Q(name);
    if (text.isEmpty())
        return {};
    // The name exactly as written goes first; the search folders are tried just when it leads to
    // no file.
    if (m_root ? m_root->IconFileExists(text) : QFile::exists(text))
        return DeferredIconFile(text);
    // Candidates are tried in the order they are added and the first existing file wins. Folder
    // "/cfg/sub" with the name "../a.png" is cleaned to "/cfg/a.png".
    QStringList candidates;
    if (m_root)
        for (const QString& folder : m_root->IconSearchFolders())
            candidates << QDir::cleanPath(folder + QLatin1Char('/') + text);
    // A quoted name is tried once more without its quotes. Otherwise a leading tilde stands for
    // the folder of the group's file: "~a.png" in a group read from "/cfg/main.xml" becomes
    // "/cfg/a.png". Without a group the tilde form adds no candidate.
    if (text.contains(QLatin1Char('"')))
        candidates << QString(text).remove(QLatin1Char('"'));
    else if (text.startsWith(QLatin1Char('~')) && m_group)
        candidates << QFileInfo(Q(m_group->GetFileName())).absolutePath() + QLatin1Char('/') +
                          QString(text).remove(QLatin1Char('~'));
    // The name stays as it was written (relative ones too): a profile moved
    // to another folder or machine finds its icons there again.
    for (const QString& candidate : candidates)
        if (m_root ? m_root->IconFileExists(candidate) : QFile::exists(candidate))
            return DeferredIconFile(candidate);
    // The null icon tells IconOfSize to fall back on the other size.
    return {};
}

bool CZrUIItemDefinitionImpl::IsDocumentRequired() const
{
    static const std::array<QString, 9> kWithoutDrawing = {
        QStringLiteral("ID_OPEN"),    QStringLiteral("ID_NEW"),  QStringLiteral("ID_RNEW"),
        QStringLiteral("ID_RECOVER"), QStringLiteral("ID_HELP"), QStringLiteral("ID_TOOLBAR"),
        QStringLiteral("ID_ABOUT"),   QStringLiteral("ID_QUIT"), QStringLiteral("ID_REPORTBUG")};
    const QString id = Q(m_id);
    // The comparison is exact, case included, so an id has to be spelled as in the table to work
    // without a drawing.
    for (const QString& known : kWithoutDrawing)
        if (id == known)
            return false;
    return true;
}

// This blanks the definition itself and not just the output, which is why Write and WriteChanges
// cannot be const.
void CZrUIItemDefinitionImpl::ClearRepeatCommand()
{
    // The repeat entry's command is set at run time from the last command; it is
    // never stored.
    if (Q(m_id) == kRepeatId)
        m_command = CZrString();
}

bool CZrUIItemDefinitionImpl::Read(const UIXmlNode& element)
{
    m_id = CZrString(element.Attribute(QStringLiteral("id")));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    SetCommand(CZrString(element.Attribute(QStringLiteral("command"))));
    // The spelling "iconRecource" is part of the file format. Reading, writing and both change-set
    // methods share it, so altering it in one place would lose the resource of stored definitions.
    const CZrString resource(element.Attribute(QStringLiteral("iconRecource")));
    SetLargeIconName(CZrString(element.Attribute(QStringLiteral("iconName"))), resource);
    SetSmallIconName(CZrString(element.Attribute(QStringLiteral("smallIconName"))), resource);
    m_description = CZrString(element.Attribute(QStringLiteral("description")));
    ReadObsoleteMark(element);
    return true;
}

bool CZrUIItemDefinitionImpl::Write(UIXmlNode& parent)
{
    // An externally owned definition leaves no element at all. WriteAll ignores the result, so
    // such a definition is simply absent from the written section.
    if (m_externallyOwned)
        return false;
    ClearRepeatCommand();
    UIXmlNode& element = parent.AppendChild(QStringLiteral("definition"));
    element.SetAttribute(QStringLiteral("id"), Q(m_id));
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    element.SetAttribute(QStringLiteral("command"), Q(m_command));
    element.SetAttribute(QStringLiteral("iconRecource"), Q(m_iconResource));
    element.SetAttribute(QStringLiteral("iconName"), Q(m_largeIconName));
    element.SetAttribute(QStringLiteral("smallIconName"), Q(m_smallIconName));
    element.SetAttribute(QStringLiteral("description"), Q(m_description));
    WriteObsoleteMark(element);
    return true;
}

bool CZrUIItemDefinitionImpl::WriteChanges(UIXmlNode& element, const CZrUIItemDefinitionImpl& base)
{
    ClearRepeatCommand();
    bool any = false;
    // Just the fields that differ become attributes. If the name alone changed, the element gets a
    // single "name" and the result is true. A field that was emptied is still written, as an empty
    // attribute, which ReadChanges tells apart from a missing one. The id is left to the caller.
    auto compare = [&](const char* name, const CZrString& own, const CZrString& theirs) {
        if (own.compare(theirs) != 0) {
            element.SetAttribute(QString::fromLatin1(name), Q(own));
            any = true;
        }
    };
    compare("name", m_name, base.m_name);
    compare("command", m_command, base.m_command);
    compare("iconRecource", m_iconResource, base.m_iconResource);
    compare("iconName", m_largeIconName, base.m_largeIconName);
    compare("smallIconName", m_smallIconName, base.m_smallIconName);
    compare("description", m_description, base.m_description);
    return any;
}

void CZrUIItemDefinitionImpl::ReadChanges(const UIXmlNode& element)
{
    // A missing attribute means that the field did not change, so presence is tested rather than
    // the value.
    if (element.HasAttribute(QStringLiteral("name")))
        m_name = CZrString(element.Attribute(QStringLiteral("name")));
    if (element.HasAttribute(QStringLiteral("command")))
        SetCommand(CZrString(element.Attribute(QStringLiteral("command"))));
    // The resource has to come before the icon names: the setters below are given m_iconResource
    // and would otherwise store the old one again.
    if (element.HasAttribute(QStringLiteral("iconRecource")))
        m_iconResource = CZrString(element.Attribute(QStringLiteral("iconRecource")));
    if (element.HasAttribute(QStringLiteral("iconName")))
        SetLargeIconName(CZrString(element.Attribute(QStringLiteral("iconName"))), m_iconResource);
    if (element.HasAttribute(QStringLiteral("smallIconName")))
        SetSmallIconName(CZrString(element.Attribute(QStringLiteral("smallIconName"))), m_iconResource);
    if (element.HasAttribute(QStringLiteral("description")))
        m_description = CZrString(element.Attribute(QStringLiteral("description")));
}

bool CZrUIItemDefinitionImpl::ImportForeign(const UIXmlNode& element)
{
    // The id sits on the outer element and everything else inside its Macro child. Parts that are
    // missing leave their fields as they were.
    m_id = CZrString(element.Attribute(QStringLiteral("UID")));
    if (const UIXmlNode* macro = element.FirstDescendant(QStringLiteral("Macro"))) {
        if (const UIXmlNode* name = macro->FirstDescendant(QStringLiteral("Name")))
            m_name = CZrString(name->Text());
        if (const UIXmlNode* help = macro->FirstDescendant(QStringLiteral("HelpString")))
            m_description = CZrString(help->Text());
        // The foreign command keeps its blanks: they are part of the macro there.
        if (const UIXmlNode* command = macro->FirstDescendant(QStringLiteral("Command")))
            m_command = CZrString(command->Text());
        // An image without a name is skipped, so it does not disturb the icon fields. No resource
        // file is recorded for foreign images.
        if (const UIXmlNode* small = macro->FirstDescendant(QStringLiteral("SmallImage")))
            if (const QString name = small->Attribute(QStringLiteral("Name")); !name.isEmpty())
                SetSmallIconName(CZrString(name), CZrString());
        if (const UIXmlNode* large = macro->FirstDescendant(QStringLiteral("LargeImage")))
            if (const QString name = large->Attribute(QStringLiteral("Name")); !name.isEmpty())
                SetLargeIconName(CZrString(name), CZrString());
    }
    return true;
}

// The id, group, obsolete mark and use count stay the target's own. The command is assigned
// directly, so trailing blanks of an imported macro survive the copy, and the icon setters drop
// the cached icons so that the new names get loaded.
void CZrUIItemDefinitionImpl::CopyContentFrom(const CZrUIItemDefinitionImpl& other)
{
    m_name = other.m_name;
    m_command = other.m_command;
    m_description = other.m_description;
    SetLargeIconName(other.m_largeIconName, other.m_iconResource);
    SetSmallIconName(other.m_smallIconName, other.m_iconResource);
}

// ---------------------------------------------------------------------------

CZrUIItemDefinitionCollectionImpl::~CZrUIItemDefinitionCollectionImpl()
{
    // The map is emptied before anything is released, so code reached through ReleaseDefinition
    // finds an empty collection here instead of pointers to definitions already given back.
    // Externally owned definitions are left to their owner.
    CZrUIDefinitionMap definitions;
    definitions.swap(m_definitions);
    for (auto& [id, definition] : definitions)
        if (!definition->IsExternallyOwned() && m_root)
            m_root->ReleaseDefinition(definition);
    m_group = nullptr;
}

bool CZrUIItemDefinitionCollectionImpl::Add(CZrUIItemDefinition* definition)
{
    // The cast is unchecked: whatever is passed in has to be a CZrUIItemDefinitionImpl. Null, an
    // empty id and an id already present are refused, and then the definition stays the caller's
    // to release.
    auto* impl = static_cast<CZrUIItemDefinitionImpl*>(definition);
    if (!impl || impl->GetId().isEmpty() || m_definitions.count(impl->GetId()))
        return false;
    // A definition that already belongs to a group keeps it.
    if (!impl->Group() && m_group)
        impl->SetGroup(m_group);
    // The key is a copy of the id at this moment. Changing the id while the definition is held
    // does not move the entry, and Remove, which looks up the current id, would miss it.
    m_definitions.emplace(impl->GetId(), impl);
    return true;
}

CZrUIIterator<CZrUIItemDefinition>* CZrUIItemDefinitionCollectionImpl::CreateIterator() const
{
    // The iterator hands out the interface; the map holds the implementation.
    struct Iterator : CZrUIIterator<CZrUIItemDefinition>
    {
        explicit Iterator(const CZrUIDefinitionMap* map) : inner(map) {}
        bool IsDone() const override { return inner.IsDone(); }
        void Next() override { inner.Next(); }
        void First() override { inner.First(); }
        CZrUIItemDefinition* Current() const override { return inner.Current(); }
        CZrUIIteratorImpl<CZrUIItemDefinitionImpl, CZrUIDefinitionMap> inner;
    };
    // The iterator is allocated for the caller and points at the live map, so the collection has
    // to outlive it.
    return new Iterator(&m_definitions);
}

CZrUIItemDefinitionImpl* CZrUIItemDefinitionCollectionImpl::Find(const CZrString& id) const
{
    const auto it = m_definitions.find(id);
    return it == m_definitions.end() ? nullptr : it->second;
}

bool CZrUIItemDefinitionCollectionImpl::Contains(const CZrUIItemDefinition* definition) const
{
    // This compares addresses, not ids: another definition with the same id does not count as
    // contained. The walk covers the whole map.
    for (const auto& [id, own] : m_definitions)
        if (own == definition)
            return true;
    return false;
}

bool CZrUIItemDefinitionCollectionImpl::Remove(CZrUIItemDefinition* definition)
{
    // The entry is taken out by id and not released, so the definition is still alive afterwards
    // and whoever removed it has to deal with it.
    return definition && m_definitions.erase(definition->GetId()) > 0;
}

CZrUIItemDefinitionImpl* CZrUIItemDefinitionCollectionImpl::FindByCommand(const CZrString& command) const
{
    // If several definitions share a command, the one with the lowest id is returned. The texts
    // have to be equal, trailing blanks included.
    for (const auto& [id, definition] : m_definitions)
        if (definition->GetCommand().compare(command) == 0)
            return definition;
    return nullptr;
}

bool CZrUIItemDefinitionCollectionImpl::ReadAll(const UIXmlNode* element)
{
    // A missing section is not an error; the collection just stays as it was.
    if (!element)
        return true;
    for (const UIXmlNode* child : element->Descendants(QStringLiteral("definition"))) {
        // It is made with an empty id, which Read fills in. Add needs that id as its key and so
        // comes last; a record without an id is refused there and released like a duplicate.
        auto* definition = m_root->NewDefinition(CZrString(), nullptr);
        definition->SetGroup(m_group);
        definition->Read(*child);
        // Obsolete definitions are dropped on reading; of two with one id the first stays.
        if (definition->IsObsolete() || !Add(definition))
            m_root->ReleaseDefinition(definition);
    }
    return true;
}

bool CZrUIItemDefinitionCollectionImpl::WriteAll(UIXmlNode& parent)
{
    UIXmlNode& element = parent.AppendChild(QStringLiteral("definitions"));
    for (auto& [id, definition] : m_definitions)
        definition->Write(element);
    return true;
}

bool CZrUIItemDefinitionCollectionImpl::WriteChanges(UIXmlNode& element, const CZrUIItemDefinitionCollectionImpl& base)
{
    // This copies the pointers, not the definitions, and the base stays untouched. Matches are
    // struck off as they are found, so what is left at the end was removed. With base A, B, C and
    // own A, an edited B and D, the result is a "changed" B, an "added" D and a "removed" C, and
    // nothing for A.
    CZrUIDefinitionMap unmatched = base.m_definitions;
    for (auto& [id, definition] : m_definitions) {
        const auto it = unmatched.find(id);
        if (it == unmatched.end()) {
            UIXmlNode& added = element.AppendChild(QStringLiteral("added"));
            definition->Write(added);
            continue;
        }
        // The element is built on its own and appended just if a field differs, so unchanged
        // definitions leave no trace.
        UIXmlNode changed(QStringLiteral("changed"));
        changed.SetAttribute(QStringLiteral("id"), Q(id));
        if (definition->WriteChanges(changed, *it->second))
            element.AppendChild(std::move(changed));
        unmatched.erase(it);
    }
    for (const auto& [id, definition] : unmatched)
        element.AppendChild(QStringLiteral("removed")).SetAttribute(QStringLiteral("id"), Q(id));
    return true;
}

void CZrUIItemDefinitionCollectionImpl::ReadChanges(const UIXmlNode* element, CZrUIDefinitionReplacements& replacements)
{
    if (!element)
        return;
    // Removal is just noted here. The definition stays in the map, where the "added" step below
    // can still find it.
    for (const UIXmlNode* removed : element->ChildElements(QStringLiteral("removed")))
        if (auto* definition = Find(CZrString(removed->Attribute(QStringLiteral("id")))))
            replacements[definition] = nullptr;
    // These are edited in place, so pointers to them remain good. An id not found here is skipped.
    for (const UIXmlNode* changed : element->ChildElements(QStringLiteral("changed")))
        if (auto* definition = Find(CZrString(changed->Attribute(QStringLiteral("id")))))
            definition->ReadChanges(*changed);
    for (const UIXmlNode* added : element->ChildElements(QStringLiteral("added"))) {
        auto* definition = m_root->NewDefinition(CZrString(), nullptr);
        definition->SetGroup(m_group);
        // An "added" element without a record leaves the id empty; Find then has no match, Add
        // refuses it and the new definition is released.
        if (const UIXmlNode* record = added->FirstChild(QStringLiteral("definition")))
            definition->Read(*record);
        // An added id that already exists becomes a replacement and is not put in the map, so the
        // caller reaches the new definition through replacements alone. If the set both removes
        // and adds "X", the null noted above is overwritten by the new definition.
        if (auto* existing = Find(definition->GetId()))
            replacements[existing] = definition;
        else if (!Add(definition))
            m_root->ReleaseDefinition(definition);
    }
}

bool CZrUIItemDefinitionCollectionImpl::ImportForeign(const UIXmlNode* element)
{
    if (!element)
        return true;
    for (const UIXmlNode* macro : element->Descendants(QStringLiteral("MenuMacro"))) {
        auto* definition = m_root->NewDefinition(CZrString(), nullptr);
        definition->SetGroup(m_group);
        definition->ImportForeign(*macro);
        // Macros without a UID, or with one already taken, are refused and released, so the first
        // of two with the same UID stays.
        if (!Add(definition))
            m_root->ReleaseDefinition(definition);
    }
    return true;
}
