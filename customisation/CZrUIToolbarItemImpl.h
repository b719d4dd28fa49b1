#pragma once

#include "customisation/CZrUIDefinedItemImpl.h"
#include "customisation/CZrUIItemListImpl.h"
#include "platform/kernel/CZrUIToolbarItem.h"

#include <QPointer>

#include <vector>

class CZrUIItemDefinitionImpl;
class CZrUIToolbarItemImpl;
class QAction;
class QObject;
class QWidget;
class UIXmlNode;

class CZrUIToolbarItemCollectionImpl : public CZrUIItemListImpl<CZrUIToolbarItemCollection, CZrUIToolbarItemImpl>
{
public:
    explicit CZrUIToolbarItemCollectionImpl(CZrUIImpl* root);
    CZrUIToolbarItemCollectionImpl(const CZrUIToolbarItemCollectionImpl&) = delete;
    CZrUIToolbarItemCollectionImpl& operator=(const CZrUIToolbarItemCollectionImpl&) = delete;
    ~CZrUIToolbarItemCollectionImpl() override;

    bool InsertAfter(CZrUIToolbarItem* after, CZrUIToolbarItem* item) override;
    bool Add(CZrUIToolbarItem* item) override;
    bool Remove(CZrUIToolbarItem* item) override;
    void Clear(bool release) override;
    CZrString GetUidPrefix() const override { return CZrString("TTB"); }

    CZrUIToolbarItemImpl* FindItemById(const CZrString& name) const;

    bool WriteAll(UIXmlNode& parent, bool topLevel) const;
    bool ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group, bool topLevel);
    // Change-set records against a base collection; true when one was written.
    bool WriteChanges(UIXmlNode& parent, const CZrUIToolbarItemCollectionImpl& base, bool topLevel) const;
    void ReadChanges(const UIXmlNode* parent, bool topLevel);
};

class CZrUIToolbarItemImpl : public CZrUIDefinedItemImpl<CZrUIToolbarItem, CZrUIToolbarItemCollectionImpl>
{
public:
    explicit CZrUIToolbarItemImpl(CZrUIImpl* root, int type = 0, const CZrString& uid = CZrString(),
                                  bool externallyOwned = false);
    ~CZrUIToolbarItemImpl() override = default;

    CZrString GetUid() const override { return m_uid; }
    void SetUid(const CZrString& uid) override { m_uid = uid; }
    CZrString GetName() const override { return m_name; }
    void SetName(const CZrString& name) override { m_name = name; }
    int GetReserved() const override { return 0; }
    int GetType() const override { return m_type; }
    bool IsSeparator() const override { return !m_definition && m_name.isEmpty() && m_flyout.isEmpty(); }
    void MakeSeparator() override;
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    bool IsVisibleInMatrix() const override { return m_visibleInMatrix; }
    void SetVisibleInMatrix(bool visible) override { m_visibleInMatrix = visible; }
    bool IsOnByDefault() const override { return m_onByDefault; }
    void SetOnByDefault(bool on) override { m_onByDefault = on; }
    int GetOrientation() const override { return m_orientation; }
    void SetOrientation(int orientation) override { m_orientation = orientation; }
    bool IsMovable() const override { return m_movable; }
    void SetMovable(bool movable) override { m_movable = movable; }
    int GetDefaultX() const override { return m_defX; }
    void SetDefaultX(int x) override { m_defX = x; }
    int GetDefaultY() const override { return m_defY; }
    void SetDefaultY(int y) override { m_defY = y; }
    bool IsInMatrix() const override { return m_inMatrix; }
    void SetInMatrix(bool in) override { m_inMatrix = in; }
    int GetMatrixIndex() const override { return m_matrixIndex; }
    void SetMatrixIndex(int index) override { m_matrixIndex = index; }
    // A tool bar in a Tool Matrix the user cannot see leaves it (its entry
    // goes, and it is no longer in the Tool Matrix). False without a frame or
    // a Tool Matrix, or when the tool bar is not in it; true otherwise,
    // whether it left or the panel shows.
    bool DropFromHiddenMatrix() override;
    bool IsExpanded() const override { return m_expanded; }
    void SetExpanded(bool expanded) override { m_expanded = expanded; }
    int GetRows() const override { return m_rows; }
    void SetRows(int rows) override { m_rows = rows; }
    // The Tool Matrix entry of the tool bar, when it has one, is built again
    // from its buttons.
    void SyncMatrixEntry() override;
    CZrString GetFlyout() const override { return m_flyout; }
    void SetFlyout(const CZrString& flyout) override;
    int GetDockRow() const override { return m_dockRow; }
    void SetDockRow(int row) override { m_dockRow = row; }
    int GetDockColumn() const override { return m_dockColumn; }
    void SetDockColumn(int column) override { m_dockColumn = column; }

    CZrString GetObjectName() const { return m_objectName; }
    // The action a live tool bar shows for this button, with the icon of the
    // size asked for; null before one was recorded or once it is gone.
    QAction* UpdateAction(bool largeButtons);
    void SetAction(QAction* action);
    // The control a live tool bar shows for a control item.
    void SetWidget(QWidget* widget);
    void SetObjectName(const CZrString& name) { m_objectName = name; }

    bool Write(UIXmlNode& parent, bool topLevel) const;
    bool Read(const UIXmlNode& element, CZrUIGroupImpl* group, bool topLevel);
    // The attributes and button records that differ from the base item.
    bool WriteChanges(UIXmlNode& element, const CZrUIToolbarItemImpl& base, bool topLevel) const;
    void ReadChanges(const UIXmlNode& element, bool topLevel);
    // The Tool Matrix state of a top-level tool bar, kept in the profile.
    QString MatrixSettingsGroup() const;
    void WriteMatrixSettings() const;
    void ReadMatrixSettings();
    void ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool ImportForeignButton(const UIXmlNode& element, CZrUIGroupImpl* group);

private:
    CZrString m_name;
    CZrString m_flyout;
    CZrString m_objectName;
    int m_type = 0;
    QPointer<QObject> m_liveObject;
    bool m_visible = false;
    bool m_onByDefault = true;
    int m_orientation = 16;
    int m_defX = 200;
    int m_defY = 200;
    int m_rows = 1;
    int m_dockRow = 0;
    int m_dockColumn = 0;
    bool m_movable = true;
    bool m_inMatrix = false;
    bool m_expanded = true;
    mutable int m_matrixIndex = -1;
    bool m_visibleInMatrix = false;
};
