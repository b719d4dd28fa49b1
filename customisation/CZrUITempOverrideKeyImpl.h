/*
 * Declares a temporary override key and the collection that owns a list of them. A key is plain
 * data behind getters and setters, with routines that carry it to and from XML whole, as
 * differences from a base, or from a foreign layout. The collection's routines of the same names
 * walk elements or list entries and call the matching one on each key.
 */
#pragma once

#include "customisation/CZrUICollectionImpl.h"
#include "customisation/CZrUIItemImpl.h"
#include "platform/kernel/CZrUITempOverrideKey.h"

#include <vector>

class UIXmlNode;

// A temporary override key: the macros run while a key goes down and up.
class CZrUITempOverrideKeyImpl : public CZrUIItemImpl<CZrUITempOverrideKey>
{
public:
    // m_uid is inherited, so it is set in the body; an initialiser list can name only the class's
    // own members and its bases.
    CZrUITempOverrideKeyImpl(CZrUIImpl* root, const CZrString& uid) : CZrUIItemImpl(root, false) { m_uid = uid; }

    CZrString GetUID() const override { return m_uid; }
    CZrString GetName() const override { return m_name; }
    void SetName(const CZrString& name) override { m_name = name; }
    CZrString GetDescription() const override { return m_description; }
    void SetDescription(const CZrString& description) override { m_description = description; }
    QKeySequence GetKeySequence() const override { return m_keys; }
    void SetKeySequence(const QKeySequence& keys) override { m_keys = keys; }
    CZrString GetMacroDown() const override { return m_macroDown; }
    void SetMacroDown(const CZrString& macro) override { m_macroDown = macro; }
    CZrString GetMacroUp() const override { return m_macroUp; }
    void SetMacroUp(const CZrString& macro) override { m_macroUp = macro; }
    bool IsTransient() const override { return false; }

    bool Write(UIXmlNode& parent) const;
    bool Read(const UIXmlNode& element, CZrUIGroupImpl* group);
    // True if at least one attribute was written to the element.
    bool WriteChanges(UIXmlNode& element, const CZrUITempOverrideKeyImpl& base) const;
    void ReadChanges(const UIXmlNode& element);
    void ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group);

    // The key of a foreign file's Windows virtual-key code; empty for a code
    // that names no key here.
    static QKeySequence KeyOfVirtualKeyCode(int code);

private:
    CZrString m_name;
    CZrString m_description;
    QKeySequence m_keys;
    // Both macros hold command text, not the id of a definition.
    CZrString m_macroDown;
    CZrString m_macroUp;
};

class CZrUITempOverrideKeysCollectionImpl
    : public CZrUICollectionImpl<CZrUITempOverrideKeysCollection, CZrUITempOverrideKeyImpl>
{
public:
    explicit CZrUITempOverrideKeysCollectionImpl(CZrUIImpl* root) : CZrUICollectionImpl(root) {}
    // Copying is barred because the destructor releases the listed keys, and two copies would
    // release the same ones twice.
    CZrUITempOverrideKeysCollectionImpl(const CZrUITempOverrideKeysCollectionImpl&) = delete;
    CZrUITempOverrideKeysCollectionImpl& operator=(const CZrUITempOverrideKeysCollectionImpl&) = delete;
    ~CZrUITempOverrideKeysCollectionImpl() override;

    bool Add(CZrUITempOverrideKey* key) override;
    // True also for a key that is not here.
    bool Remove(CZrUITempOverrideKey* key) override;
    unsigned GetCount() const override { return unsigned(m_items.size()); }
    // An index at or past the count raises the invalid-index error.
    CZrUITempOverrideKey* GetAt(unsigned index) const override;
    CZrUITempOverrideKeyImpl* ItemAt(unsigned index) const
    {
        // The cast holds because m_items has only implementation objects; a bad index throws from
        // GetAt before it.
        return static_cast<CZrUITempOverrideKeyImpl*>(GetAt(index));
    }
    CZrUITempOverrideKey* FindByKeySequence(const QKeySequence& keys) const override;
    CZrString GetUidPrefix() const override { return CZrString("TOK"); }

    CZrUITempOverrideKeyImpl* FindItem(const CZrString& uid) const;
    void EnsureUid(CZrUITempOverrideKeyImpl* key);

    bool WriteAll(UIXmlNode& parent) const;
    bool ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group);
    bool WriteChanges(UIXmlNode& parent, const CZrUITempOverrideKeysCollectionImpl& base) const;
    void ReadChanges(const UIXmlNode* parent);
    void ImportForeign(const UIXmlNode* root, CZrUIGroupImpl* group);

private:
    void Release(CZrUITempOverrideKeyImpl* key);

    // Owning pointers, not null, since Add refuses null. Remove passes ownership back to the
    // caller.
    std::vector<CZrUITempOverrideKeyImpl*> m_items;
};
