/*
 * Keeps a grid of item definitions for a tablet menu, and the list of such menus, and moves them
 * to and from XML. Each filled cell holds one use of its definition, so filling a cell goes with
 * AddUse and clearing or cutting it goes with ReleaseUse. m_rows, m_columns and m_cells must
 * agree, and a new shape has to pass IsAllowedShape first. Both readers collect bare pointers
 * without counting them, then hand them to TakeGrid, which replaces the old grid and counts the
 * new uses.
 */
#include "customisation/CZrUITabletMenuImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIXmlNode.h"
#include "platform/drawing/OdError.h"

#include <algorithm>

namespace {
// Empty cells are null and hold no use, so the loops can pass any cell here untested.
void ReleaseCell(CZrUIItemDefinitionImpl* definition)
{
    if (definition)
        definition->ReleaseUse();
}

// Null means an empty cell. Write stores an empty cell as an empty definition_ref, which comes
// back as null here without a lookup.
CZrUIItemDefinitionImpl* GroupDefinition(CZrUIGroupImpl* group, const QString& id)
{
    return group && !id.isEmpty() ? group->Definitions().Find(CZrString(id)) : nullptr;
}
} // namespace

// The product is taken in 64 bits, because two large int counts could overflow before the
// comparison. With the limit of 32766, 200 rows of 163 columns make 32600 and pass, while 200 of
// 164 make 32800 and fail.
bool CZrUITabletMenuImpl::IsAllowedShape(int rows, int columns)
{
    return rows >= 0 && columns >= 0 && qint64(rows) * columns <= kMaxCells;
}

bool CZrUITabletMenuImpl::SetRowCount(int rows)
{
    if (!IsAllowedShape(rows, m_columns))
        return false;
    // Releases the cells while their pointers are still there; resize alone would drop them with
    // the uses still counted. Going from 5 rows to 3 releases the last row, then the one before
    // it.
    while (int(m_cells.size()) > rows) {
        std::for_each(m_cells.back().begin(), m_cells.back().end(), ReleaseCell);
        m_cells.pop_back();
    }
    // After the loop this can only add rows, each m_columns wide and empty, so the grid stays
    // rectangular.
    m_cells.resize(size_t(rows), std::vector<CZrUIItemDefinitionImpl*>(size_t(m_columns), nullptr));
    m_rows = rows;
    return true;
}

bool CZrUITabletMenuImpl::SetColumnCount(int columns)
{
    if (!IsAllowedShape(m_rows, columns))
        return false;
    // With no rows the loop does nothing, but the new width is still kept, and SetRowCount uses it
    // for rows added later.
    for (auto& row : m_cells) {
        for (size_t c = size_t(columns); c < row.size(); ++c)
            ReleaseCell(row[c]);
        row.resize(size_t(columns), nullptr);
    }
    m_columns = columns;
    return true;
}

// Null stands both for an empty cell and for a position outside the grid.
CZrUIItemDefinition* CZrUITabletMenuImpl::GetCell(int row, int column) const
{
    return Contains(row, column) ? m_cells[size_t(row)][size_t(column)] : nullptr;
}

bool CZrUITabletMenuImpl::SetCell(int row, int column, CZrUIItemDefinition* definition)
{
    if (!Contains(row, column))
        return false;
    auto* impl = static_cast<CZrUIItemDefinitionImpl*>(definition);
    CZrUIItemDefinitionImpl*& cell = m_cells[size_t(row)][size_t(column)];
    ReleaseCell(cell);
    if (impl)
        impl->AddUse();
    cell = impl;
    return true;
}

void CZrUITabletMenuImpl::TakeGrid(int rows, int columns,
                                   const std::vector<std::vector<CZrUIItemDefinitionImpl*>>& cells)
{
    for (auto& row : m_cells)
        std::for_each(row.begin(), row.end(), ReleaseCell);
    m_cells.clear();
    m_rows = 0;
    m_columns = 0;
    // The old grid is already released and the counts are zero, so returning here leaves a
    // consistent 0 by 0 menu.
    if (!IsAllowedShape(rows, columns))
        return;
    m_rows = rows;
    m_columns = columns;
    m_cells.assign(size_t(rows), std::vector<CZrUIItemDefinitionImpl*>(size_t(columns), nullptr));
    // Copies only the overlap, as the rows of cells may be short, long or uneven: for 2 by 3 with
    // one row of 4, the fourth entry is ignored and the second row stays empty. The assignment in
    // the condition lets only non-null pointers count a use.
    for (size_t r = 0; r < cells.size() && r < size_t(rows); ++r)
        for (size_t c = 0; c < cells[r].size() && c < size_t(columns); ++c)
            if ((m_cells[r][c] = cells[r][c]))
                m_cells[r][c]->AddUse();
}

bool CZrUITabletMenuImpl::Write(UIXmlNode& parent) const
{
    UIXmlNode& element = parent.AppendChild(QStringLiteral("menu"));
    element.SetAttribute(QStringLiteral("rows_num"), QString::number(m_rows));
    element.SetAttribute(QStringLiteral("columns_num"), QString::number(m_columns));
    WriteObsoleteMark(element);
    for (const auto& row : m_cells) {
        UIXmlNode& rowElement = element.AppendChild(QStringLiteral("row"));
        // Empty cells are written too, since Read places items by their order in the row; skipping
        // one would shift the rest left.
        for (const CZrUIItemDefinitionImpl* cell : row)
            rowElement.AppendChild(QStringLiteral("item"))
                .SetAttribute(QStringLiteral("definition_ref"), cell ? Q(cell->GetId()) : QString());
    }
    return true;
}

bool CZrUITabletMenuImpl::Read(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    std::vector<std::vector<CZrUIItemDefinitionImpl*>> cells;
    for (const UIXmlNode* row : element.ChildElements(QStringLiteral("row"))) {
        cells.emplace_back();
        for (const UIXmlNode* item : row->ChildElements(QStringLiteral("item")))
            cells.back().push_back(GroupDefinition(group, item->Attribute(QStringLiteral("definition_ref"))));
    }
    TakeGrid(ToInt(element.Attribute(QStringLiteral("rows_num"))),
             ToInt(element.Attribute(QStringLiteral("columns_num"))), cells);
    ReadObsoleteMark(element);
    return true;
}

void CZrUITabletMenuImpl::ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    const int rows = ToInt(element.Attribute(QStringLiteral("Rows")));
    const int columns = ToInt(element.Attribute(QStringLiteral("Columns")));
    std::vector<std::vector<CZrUIItemDefinitionImpl*>> cells;
    // Tested here as well as in TakeGrid so that an oversized count cannot drive the loops.
    if (IsAllowedShape(rows, columns)) {
        const std::vector<const UIXmlNode*> items = element.ChildElements(QStringLiteral("TabletMenuItem"));
        size_t next = 0;
        for (int r = 0; r < rows; ++r) {
            cells.emplace_back();
            // The items form one flat list in row order: in a 2 by 3 grid, item 4 counted from 0
            // lands in row 1, column 1. next moves on even when an item names no macro, so later
            // items keep their places.
            for (int c = 0; c < columns; ++c, ++next) {
                const UIXmlNode* menuItem =
                    next < items.size() ? items[next]->FirstChild(QStringLiteral("MenuItem")) : nullptr;
                const UIXmlNode* macro = menuItem ? menuItem->FirstChild(QStringLiteral("MacroRef")) : nullptr;
                cells.back().push_back(macro ? GroupDefinition(group, macro->Attribute(QStringLiteral("MenuMacroID")))
                                             : nullptr);
            }
        }
    }
    TakeGrid(rows, columns, cells);
}

// ---------------------------------------------------------------------------

CZrUITabletMenusCollectionImpl::~CZrUITabletMenusCollectionImpl()
{
    // The list is emptied first, so a call back into this collection during deletion could not
    // disturb the loop.
    std::vector<CZrUITabletMenuImpl*> items;
    items.swap(m_items);
    for (CZrUITabletMenuImpl* menu : items) {
        if (m_root)
            m_root->DeleteTabletMenu(menu);
        else
            delete menu;
    }
}

bool CZrUITabletMenusCollectionImpl::Add(CZrUITabletMenu* menu)
{
    auto* impl = static_cast<CZrUITabletMenuImpl*>(menu);
    if (!impl)
        return false;
    // Done before the push, so the search for a taken uid cannot meet the menu's own entry.
    EnsureUid(impl);
    if (!impl->Group())
        impl->SetGroup(m_group);
    m_items.push_back(impl);
    return true;
}

bool CZrUITabletMenusCollectionImpl::Remove(CZrUITabletMenu* menu)
{
    const auto it = std::find(m_items.begin(), m_items.end(), menu);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    // The menu itself is not deleted, but its cells give back their uses. It keeps its row and
    // column counts.
    for (int r = 0; r < menu->GetRowCount(); ++r)
        for (int c = 0; c < menu->GetColumnCount(); ++c)
            menu->SetCell(r, c, nullptr);
    return true;
}

CZrUITabletMenu* CZrUITabletMenusCollectionImpl::GetAt(unsigned index) const
{
    if (index >= m_items.size())
        throw OdError_InvalidIndex();
    return m_items[index];
}

void CZrUITabletMenusCollectionImpl::SetGroup(CZrUIGroupImpl* group)
{
    m_group = group;
    for (CZrUITabletMenuImpl* menu : m_items)
        menu->SetGroup(group);
}

CZrUITabletMenuImpl* CZrUITabletMenusCollectionImpl::FindItem(const CZrString& uid) const
{
    for (CZrUITabletMenuImpl* menu : m_items)
        if (menu->Uid() == uid)
            return menu;
    return nullptr;
}

void CZrUITabletMenusCollectionImpl::EnsureUid(CZrUITabletMenuImpl* menu)
{
    GiveNewUid(menu, CZrUIGroupImpl::TabletMenuCounter,
               [this](const CZrString& uid) { return FindItem(uid) != nullptr; });
}

bool CZrUITabletMenusCollectionImpl::WriteAll(UIXmlNode& parent) const
{
    for (const CZrUITabletMenuImpl* menu : m_items)
        menu->Write(parent);
    return true;
}

bool CZrUITabletMenusCollectionImpl::ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group)
{
    if (!parent)
        return true;
    for (const UIXmlNode* element : parent->ChildElements(QStringLiteral("menu"))) {
        auto* menu = static_cast<CZrUITabletMenuImpl*>(m_root->CreateTabletMenu());
        menu->SetGroup(group);
        menu->Read(*element, group);
        if (menu->IsObsolete()) {
            menu->SetRowCount(0); // its cells no longer count as uses
            m_root->DeleteTabletMenu(menu);
        } else
            Add(menu);
    }
    return true;
}

void CZrUITabletMenusCollectionImpl::ImportForeign(const UIXmlNode* root, CZrUIGroupImpl* group)
{
    if (!root)
        return;
    for (const UIXmlNode* element : root->ChildElements(QStringLiteral("TabletMenu"))) {
        auto* menu = static_cast<CZrUITabletMenuImpl*>(m_root->CreateTabletMenu());
        // The group passed in serves only to look up definitions; Add supplies the collection's
        // own group if the menu has none.
        menu->ImportForeign(*element, group);
        Add(menu);
    }
}
