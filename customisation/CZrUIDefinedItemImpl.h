#pragma once

#include "customisation/CZrUIItemImpl.h"

#include <QString>

class CZrUIGroupImpl;
class CZrUIImpl;
class CZrUIItemDefinition;
class CZrUIItemDefinitionImpl;
class UIXmlNode;

// A menu entry or a tool-bar button: it runs one command definition (holding
// it counts as one use, and it follows the item into its group) and holds
// entries of its own kind. The members that reach the group are made in the
// .cpp for the two kinds there are.
template <class Interface, class SubItems>
class CZrUIDefinedItemImpl : public CZrUIItemImpl<Interface>
{
public:
    CZrUIDefinedItemImpl(CZrUIImpl* root, bool externallyOwned)
        : CZrUIItemImpl<Interface>(root, externallyOwned), m_subItems(root)
    {}
    // A copy shares the definition and copies the entries (where they can be copied).
    CZrUIDefinedItemImpl(const CZrUIDefinedItemImpl&) = default;
    CZrUIDefinedItemImpl& operator=(const CZrUIDefinedItemImpl&) = delete;

    void SetDefinition(CZrUIItemDefinition* definition) override;
    CZrUIItemDefinition* GetDefinition() const override;
    CZrUIItemDefinitionImpl* Definition() const { return m_definition; }
    SubItems* GetSubItems() override { return &m_subItems; }
    bool HasNoSubItems() const override { return m_subItems.GetCount() == 0; }
    void SetGroup(CZrUIGroupImpl* group) override;
    // Takes the group's own copy of the definition when it is another group's.
    void SyncDefinitionGroup();

protected:
    // A foreign file's entry: its uid and either a separator or its text
    // (under `textElement`) and the definition its macro names. False when
    // that definition is not in the group.
    bool ImportForeignEntry(const UIXmlNode& element, CZrUIGroupImpl* group, const QString& textElement,
                            CZrString& text);

    CZrUIItemDefinitionImpl* m_definition = nullptr;
    SubItems m_subItems;
};
