/*
 * Stores mouse and tablet buttons as XML elements, writes and applies their differences against a
 * base, and imports them from a foreign format. A button handles only its own number here; name,
 * definition and obsolete mark go through the inherited bound-item helpers. The collection makes
 * the buttons, hands them its group and numbers the imported ones itself.
 */
#include "customisation/CZrUIButtonImpl.h"

#include "customisation/CZrUIGroupImpl.h"

void CZrUIButtonImpl::WriteXml(UIXmlNode& parent) const
{
    UIXmlNode& element = parent.AppendChild(Tag());
    if (!m_uid.isEmpty())
        element.SetAttribute(QStringLiteral("UID"), Q(m_uid));
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    element.SetAttribute(QStringLiteral("definition_ref"), DefinitionId());
    element.SetAttribute(QStringLiteral("button_num"), QString::number(m_number));
    WriteObsoleteMark(element);
}

void CZrUIButtonImpl::ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    BindDefinitionById(element.Attribute(QStringLiteral("definition_ref")), group);
    m_number = ToInt(element.Attribute(QStringLiteral("button_num")));
    ReadObsoleteMark(element);
}

bool CZrUIButtonImpl::WriteDifferences(UIXmlNode& change, const CZrUIButtonImpl& base) const
{
    bool any = false;
    if (m_number != base.m_number) {
        change.SetAttribute(QStringLiteral("button_num"), QString::number(m_number));
        any = true;
    }
    // The helper stands left of || so that it runs even when the number differed; with the
    // operands swapped, a new number would short-circuit it and leave name and definition
    // unwritten.
    return WriteNameAndDefinitionDifferences(change, base) || any;
}

void CZrUIButtonImpl::ApplyChanges(const UIXmlNode& change)
{
    // A change holds only what differs, so an absent number leaves the present one alone.
    if (change.HasAttribute(QStringLiteral("button_num")))
        m_number = ToInt(change.Attribute(QStringLiteral("button_num")));
    ApplyNameAndDefinitionChanges(change);
}

bool CZrUIButtonImpl::ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group, int number)
{
    m_number = number;
    // A null group fails here before it is dereferenced; the caller then deletes the button.
    return group && TakeForeignDefinition(group->ForeignMenuItemDefinition(element));
}

// ---------------------------------------------------------------------------

CZrUIButtonsCollectionImpl::CZrUIButtonsCollectionImpl(CZrUIImpl* root)
    : CZrUIBindingCollection(root, CZrUIGroupImpl::ButtonCounter)
{}

CZrUIButtonImpl* CZrUIButtonsCollectionImpl::FindByButtonNumber(int number) const
{
    for (CZrUIButtonImpl* button : m_items)
        if (button->GetButtonNumber() == number)
            return button;
    return nullptr;
}

void CZrUIButtonsCollectionImpl::MoveToGroup(CZrUIGroupImpl* group)
{
    m_group = group;
    for (CZrUIButtonImpl* button : m_items)
        button->SetGroup(group);
}

bool CZrUIButtonsCollectionImpl::ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group)
{
    if (!element)
        return true;
    for (const UIXmlNode* alias : element->ChildElements(QStringLiteral("Alias")))
        m_aliases << alias->Text();
    bool ok = true;
    int number = 2;
    for (const UIXmlNode* child : element->ChildElements(QStringLiteral("ButtonItem"))) {
        auto* button = NewItem();
        ok = button->ReadForeign(*child, group, number);
        if (!ok) {
            delete button;
            continue;
        }
        if (!Add(button))
            delete button;
        // An entry that failed to read uses up no number: of three entries with the second
        // failing, the others get 2 and 3.
        ++number;
    }
    return ok;
}
