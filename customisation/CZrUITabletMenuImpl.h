#pragma once

#include "customisation/CZrUICollectionImpl.h"
#include "customisation/CZrUIItemImpl.h"
#include "platform/kernel/CZrUITabletMenu.h"

#include <vector>

class CZrUIItemDefinitionImpl;
class UIXmlNode;

// A tablet menu: rows × columns cells, never more than kMaxCells, each a
// definition or empty. Every filled cell counts once in its definition's uses.
class CZrUITabletMenuImpl : public CZrUIItemImpl<CZrUITabletMenu>
{
public:
    static constexpr int kMaxCells = 32766;

    explicit CZrUITabletMenuImpl(CZrUIImpl* root) : CZrUIItemImpl(root, false) {}
    CZrUITabletMenuImpl(const CZrUITabletMenuImpl&) = delete;
    CZrUITabletMenuImpl& operator=(const CZrUITabletMenuImpl&) = delete;
    // The cells' definitions keep their counts: the group drops them next.
    ~CZrUITabletMenuImpl() override = default;

    int GetRowCount() const override { return m_rows; }
    bool SetRowCount(int rows) override;
    int GetColumnCount() const override { return m_columns; }
    bool SetColumnCount(int columns) override;
    CZrUIItemDefinition* GetCell(int row, int column) const override;
    bool SetCell(int row, int column, CZrUIItemDefinition* definition) override;
    bool IsTransient() const override { return false; }

    // Whether a grid of that shape may exist.
    static bool IsAllowedShape(int rows, int columns);

    bool Write(UIXmlNode& parent) const;
    bool Read(const UIXmlNode& element, CZrUIGroupImpl* group);
    void ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group);

private:
    bool Contains(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
    // Takes a grid as a file held it, padded with empty cells or cut to the
    // counts; a refused shape leaves an empty menu.
    void TakeGrid(int rows, int columns, const std::vector<std::vector<CZrUIItemDefinitionImpl*>>& cells);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::vector<CZrUIItemDefinitionImpl*>> m_cells;
};

class CZrUITabletMenusCollectionImpl : public CZrUICollectionImpl<CZrUITabletMenusCollection, CZrUITabletMenuImpl>
{
public:
    explicit CZrUITabletMenusCollectionImpl(CZrUIImpl* root) : CZrUICollectionImpl(root) {}
    CZrUITabletMenusCollectionImpl(const CZrUITabletMenusCollectionImpl&) = delete;
    CZrUITabletMenusCollectionImpl& operator=(const CZrUITabletMenusCollectionImpl&) = delete;
    ~CZrUITabletMenusCollectionImpl() override;

    bool Add(CZrUITabletMenu* menu) override;
    bool Remove(CZrUITabletMenu* menu) override;
    unsigned GetCount() const override { return unsigned(m_items.size()); }
    // An index at or past the count raises the invalid-index error.
    CZrUITabletMenu* GetAt(unsigned index) const override;
    CZrUITabletMenuImpl* ItemAt(unsigned index) const { return static_cast<CZrUITabletMenuImpl*>(GetAt(index)); }
    void SetGroup(CZrUIGroupImpl* group) override;
    CZrString GetUidPrefix() const override { return CZrString("TMI"); }

    CZrUITabletMenuImpl* FindItem(const CZrString& uid) const;
    void EnsureUid(CZrUITabletMenuImpl* menu);

    bool WriteAll(UIXmlNode& parent) const;
    bool ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group);
    void ImportForeign(const UIXmlNode* root, CZrUIGroupImpl* group);

private:
    std::vector<CZrUITabletMenuImpl*> m_items;
};
