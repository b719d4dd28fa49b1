#pragma once

#include "customisation/CZrUICollectionImpl.h"
#include "customisation/CZrUIItemImpl.h"
#include "platform/kernel/CZrUIItemDefinition.h"

#include <map>

class QAction;
class QToolBar;
class QWidget;
class UIXmlNode;

// A command definition: what one entry of a menu, a tool bar or a key runs.
class CZrUIItemDefinitionImpl : public CZrUIItemImpl<CZrUIItemDefinition>
{
public:
    CZrUIItemDefinitionImpl(CZrUIImpl* root, const CZrString& id, CZrUIContext* context, bool externallyOwned);

    void SetId(const CZrString& id) override { m_id = id; }
    CZrString GetId() const override { return m_id; }
    CZrUIContext* GetContext() const override { return m_context; }
    CZrString GetName() const override { return m_name; }
    void SetName(const CZrString& name) override { m_name = name; }
    CZrString GetCommand() const override { return m_command; }
    // Trailing white space is dropped.
    void SetCommand(const CZrString& command) override;
    QIcon GetSmallIcon() override;
    QIcon GetLargeIcon() override;
    CZrString GetSmallIconName(CZrString& resource) const override;
    void SetSmallIconName(const CZrString& name, const CZrString& resource) override;
    CZrString GetLargeIconName(CZrString& resource) const override;
    void SetLargeIconName(const CZrString& name, const CZrString& resource) override;
    CZrString GetDescription() const override { return m_description; }
    void SetDescription(const CZrString& description) override { m_description = description; }

    // False for the commands that work without an open drawing.
    bool IsDocumentRequired() const;
    // The action of a tool-bar button: the undo, redo and reference-editing
    // ids make their special controls on the main window, every other id a
    // plain action connected to the command road.
    QAction* CreateAction();
    // The property box of a "control_…" id on a tool bar; null for other ids.
    QWidget* CreateControl(QToolBar* toolbar);
    // A fresh action for one showing of a menu, enabled as the drawing allows.
    QAction* CreateMenuAction();

    void ResetIconCaches()
    {
        m_smallIcon = QIcon();
        m_largeIcon = QIcon();
    }

    void AddUse() { ++m_useCount; }
    void ReleaseUse() { --m_useCount; }
    int GetUseCount() const { return m_useCount; }
    // An entry's definition changing from `held` to `given`: the use moves
    // with it. The new definition.
    static CZrUIItemDefinitionImpl* MoveUse(CZrUIItemDefinitionImpl* held, CZrUIItemDefinition* given)
    {
        auto* impl = static_cast<CZrUIItemDefinitionImpl*>(given);
        if (impl)
            impl->AddUse();
        if (held)
            held->ReleaseUse();
        return impl;
    }

    bool Read(const UIXmlNode& element);
    bool Write(UIXmlNode& parent);
    bool WriteChanges(UIXmlNode& element, const CZrUIItemDefinitionImpl& base);
    void ReadChanges(const UIXmlNode& element);
    bool ImportForeign(const UIXmlNode& element);
    // Copies name, command, description and both icons from another definition.
    void CopyContentFrom(const CZrUIItemDefinitionImpl& other);

private:
    void ClearRepeatCommand();
    // A plain action owned by the application object, carrying this definition
    // in its data, connected to the command road; the icon is left to the caller.
    QAction* NewPlainAction();
    QIcon LoadIcon(const CZrString& name);
    // One size of the icon, loaded on first use; the other size's icon stands
    // in while it has none.
    QIcon IconOfSize(QIcon& sizeIcon, const CZrString& sizeName, const QIcon& otherSizeIcon);
    // A new name (and resource) for one size: its icon is loaded again on next use.
    void SetIconName(CZrString& sizeName, QIcon& sizeIcon, const CZrString& name, const CZrString& resource);

    CZrString m_id;
    CZrString m_name;
    CZrUIContext* m_context = nullptr;
    CZrString m_command;
    QIcon m_largeIcon;
    QIcon m_smallIcon;
    CZrString m_iconResource;
    CZrString m_largeIconName;
    CZrString m_smallIconName;
    CZrString m_description;
    int m_useCount = 0;
};

using CZrUIDefinitionMap = std::map<CZrString, CZrUIItemDefinitionImpl*>;
// What a change set removes (mapped to null) or replaces (mapped to the new one).
using CZrUIDefinitionReplacements = std::map<CZrUIItemDefinitionImpl*, CZrUIItemDefinitionImpl*>;

// A group's definitions keyed by id; every walk goes in id order.
class CZrUIItemDefinitionCollectionImpl
    : public CZrUICollectionImpl<CZrUIItemDefinitionCollection, CZrUIItemDefinitionImpl>
{
public:
    explicit CZrUIItemDefinitionCollectionImpl(CZrUIImpl* root) : CZrUICollectionImpl(root) {}
    ~CZrUIItemDefinitionCollectionImpl() override;
    CZrUIItemDefinitionCollectionImpl(const CZrUIItemDefinitionCollectionImpl&) = delete;
    CZrUIItemDefinitionCollectionImpl& operator=(const CZrUIItemDefinitionCollectionImpl&) = delete;

    bool Add(CZrUIItemDefinition* definition) override;
    CZrUIIterator<CZrUIItemDefinition>* CreateIterator() const override;
    CZrUIItemDefinitionImpl* Find(const CZrString& id) const override;
    bool Contains(const CZrUIItemDefinition* definition) const override;

    bool Remove(CZrUIItemDefinition* definition);
    CZrUIItemDefinitionImpl* FindByCommand(const CZrString& command) const;
    const CZrUIDefinitionMap& Map() const { return m_definitions; }
    int GetCount() const { return int(m_definitions.size()); }

    bool ReadAll(const UIXmlNode* element);
    bool WriteAll(UIXmlNode& parent);
    bool WriteChanges(UIXmlNode& element, const CZrUIItemDefinitionCollectionImpl& base);
    void ReadChanges(const UIXmlNode* element, CZrUIDefinitionReplacements& replacements);
    bool ImportForeign(const UIXmlNode* element);

private:
    CZrUIDefinitionMap m_definitions;
};
