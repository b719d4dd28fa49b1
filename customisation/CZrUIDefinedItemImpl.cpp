/*
 * Ties a menu entry or tool-bar button to its command definition and keeps that definition in step
 * with the item's group. Setting either the definition or the group ends in SyncDefinitionGroup,
 * so the two can be set in any order.
 */
#include "customisation/CZrUIDefinedItemImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/UIXmlNode.h"

template <class Interface, class SubItems>
void CZrUIDefinedItemImpl<Interface, SubItems>::SetDefinition(CZrUIItemDefinition* definition)
{
    // MoveUse gets both the old and the new definition, so the use count moves with the pointer;
    // assigning m_definition directly would bypass it.
    m_definition = CZrUIItemDefinitionImpl::MoveUse(m_definition, definition);
    SyncDefinitionGroup();
}

template <class Interface, class SubItems>
CZrUIItemDefinition* CZrUIDefinedItemImpl<Interface, SubItems>::GetDefinition() const
{
    return m_definition;
}

template <class Interface, class SubItems>
void CZrUIDefinedItemImpl<Interface, SubItems>::SetGroup(CZrUIGroupImpl* group)
{
    this->m_group = group;
    m_subItems.SetGroup(group);
    m_subItems.SetManaged(true);
    SyncDefinitionGroup();
}

template <class Interface, class SubItems>
void CZrUIDefinedItemImpl<Interface, SubItems>::SyncDefinitionGroup()
{
    if (!m_definition || !this->m_group)
        return;
    // SetDefinition calls back into this method; the recursion ends once DefinitionForGroup
    // returns the very definition it was given.
    if (auto* own = this->m_group->DefinitionForGroup(m_definition); own != m_definition)
        SetDefinition(own);
}

template <class Interface, class SubItems>
bool CZrUIDefinedItemImpl<Interface, SubItems>::ImportForeignEntry(const UIXmlNode& element, CZrUIGroupImpl* group,
                                                                   const QString& textElement, CZrString& text)
{
    this->m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    if (element.Attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
        this->MakeSeparator();
        return true;
    }
    // The text is handed over before the definition is looked up, so the caller has it even when
    // the result is false.
    if (const UIXmlNode* name = element.FirstDescendant(textElement))
        text = CZrString(name->Text());
    const UIXmlNode* macro = element.FirstDescendant(QStringLiteral("MacroRef"));
    CZrUIItemDefinitionImpl* definition =
        macro && group ? group->Definitions().Find(CZrString(macro->Attribute(QStringLiteral("MenuMacroID"))))
                       : nullptr;
    if (!definition)
        return false;
    SetDefinition(definition);
    return true;
}

// The bodies above live in this .cpp, so another kind of item needs its own instantiation line
// here or it won't link.
template class CZrUIDefinedItemImpl<CZrUIMenuItem, CZrUIMenuItemCollectionImpl>;
template class CZrUIDefinedItemImpl<CZrUIToolbarItem, CZrUIToolbarItemCollectionImpl>;
