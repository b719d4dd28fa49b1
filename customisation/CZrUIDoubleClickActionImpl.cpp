/*
 * Stores double-click actions as XML, writes and applies their differences, imports them from a
 * foreign format and finds them by class. Reading turns a definition id into a binding through the
 * group, so the group's definitions have to be loaded before its actions. Writing goes the other
 * way and stores only the id.
 */
#include "customisation/CZrUIDoubleClickActionImpl.h"

#include "customisation/CZrUIGroupImpl.h"

void CZrUIDoubleClickActionImpl::Assign(const CZrUIDoubleClickActionImpl& other)
{
    // Goes through the setter instead of copying the pointer, so that the base class handles the
    // change of definition. The uid is not taken over, so this action keeps its own identity.
    SetDefinition(other.m_definition);
    m_name = other.m_name;
    m_class = other.m_class;
}

void CZrUIDoubleClickActionImpl::WriteXml(UIXmlNode& parent) const
{
    UIXmlNode& element = parent.AppendChild(Tag());
    element.SetAttribute(QStringLiteral("uid"), Q(m_uid));
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    element.SetAttribute(QStringLiteral("class"), Q(m_class));
    element.SetAttribute(QStringLiteral("definition_ref"), DefinitionId());
    WriteObsoleteMark(element);
}

void CZrUIDoubleClickActionImpl::ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("uid")));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    m_class = CZrString(element.Attribute(QStringLiteral("class")));
    BindDefinitionById(element.Attribute(QStringLiteral("definition_ref")), group);
    ReadObsoleteMark(element);
}

bool CZrUIDoubleClickActionImpl::WriteDifferences(UIXmlNode& change, const CZrUIDoubleClickActionImpl& base) const
{
    bool any = false;
    if (m_name.compare(base.m_name) != 0) {
        change.SetAttribute(QStringLiteral("name"), Q(m_name));
        any = true;
    }
    if (m_class.compare(base.m_class) != 0) {
        change.SetAttribute(QStringLiteral("class"), Q(m_class));
        any = true;
    }
    // Compares ids, not pointers, because the base may hold its own definition object for the same
    // command.
    if (DefinitionId() != base.DefinitionId()) {
        change.SetAttribute(QStringLiteral("definition_ref"), DefinitionId());
        any = true;
    }
    return any;
}

void CZrUIDoubleClickActionImpl::ApplyChanges(const UIXmlNode& change)
{
    // Shared with the other bound items; the class is the one value this kind adds, and it stays
    // as it is when the change does not name it.
    ApplyNameAndDefinitionChanges(change);
    if (change.HasAttribute(QStringLiteral("class")))
        m_class = CZrString(change.Attribute(QStringLiteral("class")));
}

bool CZrUIDoubleClickActionImpl::ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    const UIXmlNode* name = element.FirstChild(QStringLiteral("Name"));
    m_name = CZrString(name ? name->Text() : QString());
    const UIXmlNode* item = element.FirstChild(QStringLiteral("MenuItem"));
    const UIXmlNode* macro = item ? item->FirstChild(QStringLiteral("MacroRef")) : nullptr;
    // Each step down to the macro may be missing; the id is then empty, and the entry is still
    // accepted.
    BindDefinitionById(macro ? macro->Attribute(QStringLiteral("MenuMacroID")) : QString(), group);
    return true;
}

// ---------------------------------------------------------------------------

CZrUIDoubleClickActionsCollectionImpl::CZrUIDoubleClickActionsCollectionImpl(CZrUIImpl* root)
    : CZrUIBindingCollection(root, CZrUIGroupImpl::DoubleClickActionCounter)
{}

CZrUIDoubleClickAction* CZrUIDoubleClickActionsCollectionImpl::FindByClass(const CZrString& className) const
{
    // An action made without a class holds an empty one, so an empty search would otherwise match
    // it.
    if (className.isEmpty())
        return nullptr;
    for (CZrUIDoubleClickActionImpl* action : m_items)
        if (action->GetClass().compare(className) == 0)
            return action;
    return nullptr;
}

bool CZrUIDoubleClickActionsCollectionImpl::ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group)
{
    if (!element)
        return true;
    for (const UIXmlNode* child : element->ChildElements(QStringLiteral("DoubleClickAction"))) {
        auto* action = NewItem();
        action->ReadForeign(*child, group);
        // A refused action is not in the collection, so it is still this method's to delete.
        if (!Add(action))
            delete action;
    }
    return true;
}
