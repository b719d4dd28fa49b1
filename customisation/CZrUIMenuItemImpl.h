#pragma once

#include "customisation/CZrUIDefinedItemImpl.h"
#include "customisation/CZrUIItemListImpl.h"
#include "platform/kernel/CZrUIMenuItem.h"

#include <QString>

#include <memory>
#include <vector>

class CZrUIItemDefinitionImpl;
class CZrUIMenuItemImpl;
class UIXmlNode;
class QMenu;

// An ordered list of menu items. A group's menus and an item's entries are
// managed: items added without a uid get one, and removing a menu takes it off
// every workspace too.
class CZrUIMenuItemCollectionImpl : public CZrUIItemListImpl<CZrUIMenuItemCollection, CZrUIMenuItemImpl>
{
public:
    explicit CZrUIMenuItemCollectionImpl(CZrUIImpl* root);
    // Copies of the other's items, no group, not managed.
    CZrUIMenuItemCollectionImpl(const CZrUIMenuItemCollectionImpl& other);
    CZrUIMenuItemCollectionImpl& operator=(const CZrUIMenuItemCollectionImpl&) = delete;
    ~CZrUIMenuItemCollectionImpl() override;

    bool InsertAfter(CZrUIMenuItem* after, CZrUIMenuItem* item) override;
    bool Add(CZrUIMenuItem* item) override;
    bool Remove(CZrUIMenuItem* item) override;
    void Clear(bool release) override;
    CZrString GetUidPrefix() const override { return CZrString("PMI"); }

    CZrUIMenuItemImpl* FindItemById(const CZrString& label) const;
    CZrUIMenuItemImpl* FindContextMenu(int kind, const CZrString& objectName, const CZrString& commandName) const;
    void AppendCopies(const CZrUIMenuItemCollectionImpl& other);

    bool WriteAll(UIXmlNode& parent) const;
    bool ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group);
    bool WriteChanges(UIXmlNode& parent, const CZrUIMenuItemCollectionImpl& base) const;
    void ReadChanges(const UIXmlNode* parent);

private:
    void ReleaseItem(CZrUIMenuItemImpl* item);
};

class CZrUIMenuItemImpl : public CZrUIDefinedItemImpl<CZrUIMenuItem, CZrUIMenuItemCollectionImpl>
{
public:
    CZrUIMenuItemImpl(CZrUIImpl* root, int kind, const CZrString& objectName, const CZrString& commandName,
                      const CZrString& uid, bool externallyOwned = false);
    CZrUIMenuItemImpl(const CZrUIMenuItemImpl& other);
    CZrUIMenuItemImpl& operator=(const CZrUIMenuItemImpl&) = delete;
    ~CZrUIMenuItemImpl() override = default;

    CZrString GetUid() const override { return m_uid; }
    CZrString GetLabel() const override { return m_label; }
    void SetLabel(const CZrString& label) override { m_label = label; }
    const std::vector<CZrString>& GetAliases() const override { return m_aliases; }
    void AddAlias(const CZrString& alias) override;
    int GetReserved() const override { return m_reserved; }
    bool IsSeparator() const override { return !m_definition && m_label.isEmpty(); }
    void MakeSeparator() override;
    int GetKind() const override { return m_kind; }
    void SetKind(int kind) override { m_kind = kind; }

    const CZrUIMenuItemCollectionImpl& SubItems() const { return m_subItems; }
    void CopyFrom(const CZrUIMenuItemImpl& other);
    void ResolveReferences(CZrUIMenuItemCollectionImpl& collection);
    // Lets go of this item's definition and those of its entries.
    void DropDefinitions();
    CZrString GetContextObject() const { return m_objectName; }
    CZrString GetContextCommand() const { return m_commandName; }
    void SetReference(const CZrString& reference) { m_reference = reference; }
    CZrString GetReference() const { return m_reference; }

    // Puts this item into a menu that is being filled as it opens: a
    // separator, an entry, a submenu or a generated list. False for an
    // obsolete item and an entry without definition.
    bool AddToMenu(QMenu* menu);
    // The text of the first accelerator bound to this item's definition.
    QString GetShortcutText() const;

    bool Write(UIXmlNode& parent) const;
    bool Read(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool WriteChanges(UIXmlNode& element, const CZrUIMenuItemImpl& base) const;
    void ReadChanges(const UIXmlNode& element);
    void ImportForeignPopMenu(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool ImportForeignItem(const UIXmlNode& element, CZrUIGroupImpl* group);

private:
    int m_reserved = 0;
    CZrString m_label;
    int m_kind = 0;
    CZrString m_objectName;
    CZrString m_commandName;
    std::vector<CZrString> m_aliases;
    CZrString m_reference;
};

// A menu label's marks: "~" first (disabled), else "!." (checked); the text
// without the mark.
struct MenuLabelFlags
{
    QString text;
    bool disabled = false;
    bool checked = false;
};
MenuLabelFlags ParseMenuLabelFlags(const QString& label);

// The "Recent Input" submenu: the distinct texts among the next ten steps back
// through the active drawing's input history; nothing when the first is empty.
void AddRecentInputMenu(CZrUIImpl& root, const QString& title, QMenu* menu);

// The "added"/"removed" records of a list of texts against a base list: the
// partial-file list of a change set and the aliases of a menu.
bool WriteStringListChanges(UIXmlNode& element, const std::vector<CZrString>& list, const std::vector<CZrString>& base);
void ReadStringListChanges(const UIXmlNode* element, std::vector<CZrString>& list);
