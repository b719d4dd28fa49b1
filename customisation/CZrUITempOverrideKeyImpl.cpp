/*
 * Holds temporary override keys, each a key sequence with one macro text for press and one for
 * release, and moves them to and from XML. Write and Read carry a whole key, while WriteChanges
 * and ReadChanges carry only the differences from a base collection, matched by uid. ImportForeign
 * reads another layout and turns its key codes into Qt keys. Loaded keys are made through m_root,
 * filled, and then passed to Add, which fills in a missing group and sees to the uid. The
 * collection owns the keys in its list and gives them up through Release.
 */
#include "customisation/CZrUITempOverrideKeyImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIXmlNode.h"
#include "platform/drawing/OdError.h"

#include <algorithm>

namespace {
// PortableText does not depend on platform or language, so the result can be stored and compared
// as plain text.
QString PortableKeys(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::PortableText);
}
} // namespace

QKeySequence CZrUITempOverrideKeyImpl::KeyOfVirtualKeyCode(int code)
{
    // Digits and letters carry the same codes as their characters.
    if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A))
        return QKeySequence(code);
    // Function keys run without gaps on both sides, so the offset carries over: 0x74 is 4 past
    // 0x70 and gives F5, and 0x87 gives F24.
    if (code >= 0x70 && code <= 0x87)
        return QKeySequence(Qt::Key_F1 + (code - 0x70));
    // The keypad modifier keeps these digits apart from the main row: 0x65 gives keypad 5, while
    // 0x35 has already given plain 5 above.
    if (code >= 0x60 && code <= 0x69)
        return QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + (code - 0x60)));
    // Codes outside the runs above, each listed once, so the order of the entries does not matter.
    // Left and right variants fold into one key: 0xA0 and 0xA1 both give Shift, as does the
    // general 0x10.
    static const std::pair<int, int> table[] = {
        {0x08, Qt::Key_Backspace},    {0x09, Qt::Key_Tab},       {0x0D, Qt::Key_Return},      {0x10, Qt::Key_Shift},
        {0x11, Qt::Key_Control},      {0x12, Qt::Key_Alt},       {0x13, Qt::Key_Pause},       {0x14, Qt::Key_CapsLock},
        {0x1B, Qt::Key_Escape},       {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp},      {0x22, Qt::Key_PageDown},
        {0x23, Qt::Key_End},          {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},        {0x26, Qt::Key_Up},
        {0x27, Qt::Key_Right},        {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert},      {0x2E, Qt::Key_Delete},
        {0x6A, Qt::Key_Asterisk},     {0x6B, Qt::Key_Plus},      {0x6D, Qt::Key_Minus},       {0x6E, Qt::Key_Period},
        {0x6F, Qt::Key_Slash},        {0xA0, Qt::Key_Shift},     {0xA1, Qt::Key_Shift},       {0xA2, Qt::Key_Control},
        {0xA3, Qt::Key_Control},      {0xA4, Qt::Key_Alt},       {0xA5, Qt::Key_Alt},         {0xBA, Qt::Key_Semicolon},
        {0xBB, Qt::Key_Equal},        {0xBC, Qt::Key_Comma},     {0xBD, Qt::Key_Minus},       {0xBE, Qt::Key_Period},
        {0xBF, Qt::Key_Slash},        {0xC0, Qt::Key_QuoteLeft}, {0xDB, Qt::Key_BracketLeft}, {0xDC, Qt::Key_Backslash},
        {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe}};
    for (const auto& [virtualKey, key] : table)
        if (virtualKey == code)
            return QKeySequence(key);
    return QKeySequence();
}

bool CZrUITempOverrideKeyImpl::Write(UIXmlNode& parent) const
{
    UIXmlNode& element = parent.AppendChild(QStringLiteral("key"));
    element.SetAttribute(QStringLiteral("uid"), Q(m_uid));
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    element.SetAttribute(QStringLiteral("description"), Q(m_description));
    element.SetAttribute(QStringLiteral("accelerator"), PortableKeys(m_keys));
    element.SetAttribute(QStringLiteral("macrodown"), Q(m_macroDown));
    element.SetAttribute(QStringLiteral("macroup"), Q(m_macroUp));
    WriteObsoleteMark(element);
    return true;
}

bool CZrUITempOverrideKeyImpl::Read(const UIXmlNode& element, CZrUIGroupImpl*)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("uid")));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    m_description = CZrString(element.Attribute(QStringLiteral("description")));
    m_macroDown = CZrString(element.Attribute(QStringLiteral("macrodown")));
    m_macroUp = CZrString(element.Attribute(QStringLiteral("macroup")));
    SetKeySequence(QKeySequence(element.Attribute(QStringLiteral("accelerator"))));
    ReadObsoleteMark(element);
    return true;
}

// Returns whether anything differed, so that the caller can drop an empty record. The uid is not
// compared, because the collection has already paired the two keys by it.
bool CZrUITempOverrideKeyImpl::WriteChanges(UIXmlNode& element, const CZrUITempOverrideKeyImpl& base) const
{
    bool any = false;
    auto compare = [&](const char* name, const QString& mine, const QString& theirs) {
        if (mine == theirs)
            return;
        // The value stored is this key's, not the base's, since ReadChanges applies the record to
        // a base key to arrive at this one.
        element.SetAttribute(QString::fromLatin1(name), mine);
        any = true;
    };
    compare("name", Q(m_name), Q(base.m_name));
    compare("description", Q(m_description), Q(base.m_description));
    compare("accelerator", PortableKeys(m_keys), PortableKeys(base.m_keys));
    compare("macrodown", Q(m_macroDown), Q(base.m_macroDown));
    compare("macroup", Q(m_macroUp), Q(base.m_macroUp));
    return any;
}

void CZrUITempOverrideKeyImpl::ReadChanges(const UIXmlNode& element)
{
    // Presence of the attribute decides, not its value: one that is there but empty clears the
    // field, and one that is absent leaves the field as it was.
    const std::pair<const char*, CZrString*> texts[] = {
        {"name", &m_name}, {"description", &m_description}, {"macrodown", &m_macroDown}, {"macroup", &m_macroUp}};
    for (const auto& [name, field] : texts)
        if (element.HasAttribute(QString::fromLatin1(name)))
            *field = CZrString(element.Attribute(QString::fromLatin1(name)));
    if (element.HasAttribute(QStringLiteral("accelerator")))
        SetKeySequence(QKeySequence(element.Attribute(QStringLiteral("accelerator"))));
}

void CZrUITempOverrideKeyImpl::ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    if (const UIXmlNode* name = element.FirstChild(QStringLiteral("Name")))
        m_name = CZrString(name->Text());
    if (const UIXmlNode* key = element.FirstChild(QStringLiteral("Key"))) {
        bool ok = false;
        // The code is hexadecimal text, so "70" becomes 112 and gives F1. Text that does not parse
        // as a number gives an empty sequence.
        const int code = key->Attribute(QStringLiteral("Code")).toInt(&ok, 16);
        SetKeySequence(ok ? KeyOfVirtualKeyCode(code) : QKeySequence());
    }
    if (const UIXmlNode* description = element.FirstChild(QStringLiteral("Description")))
        m_description = CZrString(description->Text());
    // Each item leads through its macro id to a definition, whose command text is taken over, so
    // the key keeps no pointer to the definition. Without a group nothing can be looked up and
    // both macros stay as they were.
    for (const UIXmlNode* item : element.ChildElements(QStringLiteral("OverrideItem"))) {
        const UIXmlNode* menuItem = item->FirstChild(QStringLiteral("MenuItem"));
        const UIXmlNode* macro = menuItem ? menuItem->FirstChild(QStringLiteral("MacroRef")) : nullptr;
        const CZrUIItemDefinitionImpl* definition =
            macro && group ? group->Definitions().Find(CZrString(macro->Attribute(QStringLiteral("MenuMacroID"))))
                           : nullptr;
        if (!definition)
            continue;
        // If several items share a state, the last one that has a definition wins. A state other
        // than these two exact words is passed over.
        const QString state = item->Attribute(QStringLiteral("KeyState"));
        if (state == QLatin1String("down"))
            m_macroDown = definition->GetCommand();
        else if (state == QLatin1String("up"))
            m_macroUp = definition->GetCommand();
    }
}

// ---------------------------------------------------------------------------

CZrUITempOverrideKeysCollectionImpl::~CZrUITempOverrideKeysCollectionImpl()
{
    // Swapping the list out leaves m_items empty while the keys are being destroyed, so nothing
    // can reach a dead key through it.
    std::vector<CZrUITempOverrideKeyImpl*> items;
    items.swap(m_items);
    for (CZrUITempOverrideKeyImpl* key : items)
        Release(key);
}

// Destroys the key but does not touch m_items, so the key must be out of the list before this is
// called.
void CZrUITempOverrideKeysCollectionImpl::Release(CZrUITempOverrideKeyImpl* key)
{
    if (m_root)
        m_root->DeleteTempOverrideKey(key);
    else
        delete key;
}

bool CZrUITempOverrideKeysCollectionImpl::Add(CZrUITempOverrideKey* key)
{
    auto* impl = static_cast<CZrUITempOverrideKeyImpl*>(key);
    if (!impl)
        return false;
    if (!impl->Group())
        impl->SetGroup(m_group);
    // Must come before the push, or the test for a taken uid would find this very key.
    EnsureUid(impl);
    m_items.push_back(impl);
    return true;
}

bool CZrUITempOverrideKeysCollectionImpl::Remove(CZrUITempOverrideKey* key)
{
    // Only the pointer leaves the list. The key lives on, and the caller has to release it, as
    // ReadChanges does.
    if (const auto it = std::find(m_items.begin(), m_items.end(), key); it != m_items.end())
        m_items.erase(it);
    return true;
}

CZrUITempOverrideKey* CZrUITempOverrideKeysCollectionImpl::GetAt(unsigned index) const
{
    if (index >= m_items.size())
        throw OdError_InvalidIndex();
    return m_items[index];
}

// Compares whole sequences and returns the first match in list order, so of two keys with the same
// sequence the earlier one hides the later. An empty sequence finds the first key that has none
// assigned.
CZrUITempOverrideKey* CZrUITempOverrideKeysCollectionImpl::FindByKeySequence(const QKeySequence& keys) const
{
    for (CZrUITempOverrideKeyImpl* key : m_items)
        if (key->GetKeySequence() == keys)
            return key;
    return nullptr;
}

CZrUITempOverrideKeyImpl* CZrUITempOverrideKeysCollectionImpl::FindItem(const CZrString& uid) const
{
    for (CZrUITempOverrideKeyImpl* key : m_items)
        if (key->Uid() == uid)
            return key;
    return nullptr;
}

void CZrUITempOverrideKeysCollectionImpl::EnsureUid(CZrUITempOverrideKeyImpl* key)
{
    GiveNewUid(key, CZrUIGroupImpl::TempOverrideKeyCounter,
               [this](const CZrString& uid) { return FindItem(uid) != nullptr; });
}

bool CZrUITempOverrideKeysCollectionImpl::WriteAll(UIXmlNode& parent) const
{
    for (const CZrUITempOverrideKeyImpl* key : m_items)
        key->Write(parent);
    return true;
}

bool CZrUITempOverrideKeysCollectionImpl::ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group)
{
    if (!parent)
        return true;
    for (const UIXmlNode* element : parent->ChildElements(QStringLiteral("key"))) {
        auto* key = m_root->NewTempOverrideKey(CZrString());
        key->SetGroup(group);
        key->Read(*element, group);
        // An obsolete key has not been added, so it is deleted directly and there is no list entry
        // to take out.
        if (key->IsObsolete())
            m_root->DeleteTempOverrideKey(key);
        else
            Add(key);
    }
    return true;
}

bool CZrUITempOverrideKeysCollectionImpl::WriteChanges(UIXmlNode& parent,
                                                       const CZrUITempOverrideKeysCollectionImpl& base) const
{
    // Starts with every base key, and each match by uid strikes one out, so those left over were
    // removed. With base keys A, B, C and here an altered B, the same C and a new D, the records
    // are changed B, added D and removed A.
    std::vector<CZrUITempOverrideKeyImpl*> unmatched = base.m_items;
    for (const CZrUITempOverrideKeyImpl* key : m_items) {
        CZrUITempOverrideKeyImpl* baseKey = base.FindItem(key->GetUid());
        if (!baseKey) {
            // A new key is written whole inside a wrapper, where ReadChanges looks for its key
            // element.
            key->Write(parent.AppendChild(QStringLiteral("added")));
            continue;
        }
        unmatched.erase(std::find(unmatched.begin(), unmatched.end(), baseKey));
        // Built apart from parent, so a key without differences leaves no empty record behind.
        UIXmlNode changed(QStringLiteral("changed"));
        changed.SetAttribute(QStringLiteral("id"), Q(key->GetUid()));
        if (key->WriteChanges(changed, *baseKey))
            parent.AppendChild(std::move(changed));
    }
    for (const CZrUITempOverrideKeyImpl* key : unmatched)
        parent.AppendChild(QStringLiteral("removed")).SetAttribute(QStringLiteral("id"), Q(key->GetUid()));
    return true;
}

void CZrUITempOverrideKeysCollectionImpl::ReadChanges(const UIXmlNode* parent)
{
    if (!parent)
        return;
    // Removals come first, so that an added key may reuse the uid of a removed one. Changes come
    // before additions, so they meet only keys that were already here. A removed or changed record
    // whose uid is not found is passed over.
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("removed")))
        if (CZrUITempOverrideKeyImpl* key = FindItem(CZrString(record->Attribute(QStringLiteral("id"))))) {
            Remove(key);
            Release(key); // nothing else holds it
        }
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("changed")))
        if (CZrUITempOverrideKeyImpl* key = FindItem(CZrString(record->Attribute(QStringLiteral("id")))))
            key->ReadChanges(*record);
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("added"))) {
        auto* key = m_root->NewTempOverrideKey(CZrString());
        key->SetGroup(m_group);
        if (const UIXmlNode* element = record->FirstChild(QStringLiteral("key")))
            key->Read(*element, m_group);
        Add(key);
    }
}

void CZrUITempOverrideKeysCollectionImpl::ImportForeign(const UIXmlNode* root, CZrUIGroupImpl* group)
{
    if (!root)
        return;
    for (const UIXmlNode* element : root->ChildElements(QStringLiteral("Override"))) {
        auto* key = m_root->NewTempOverrideKey(CZrString());
        // The import sets no uid, so the key still has the empty one it was made with when Add
        // calls EnsureUid.
        key->ImportForeign(*element, group);
        Add(key);
    }
}
