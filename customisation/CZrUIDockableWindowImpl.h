#pragma once

#include "platform/kernel/CZrUIWorkspace.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class UIXmlNode;

// A dock window of the main window as the program lists it: the dock's name
// and the Qt widget that shows it.
struct CZrDockWindowEntry
{
    QString name;
    QWidget* widget = nullptr;
};
using CZrDockWindowList = std::function<std::vector<CZrDockWindowEntry>()>;

// How a workspace shows one dock window. The record follows its dock while the
// dock lives; the binding is a guarded pointer, so a dock that goes away leaves
// the record unbound with its values kept.
class CZrUIDockableWindowImpl : public CZrUIDockableWindow
{
public:
    // From an object name: 31, floating, dockable, visible, then bound to the
    // dock of that name among `docks` when there is one.
    CZrUIDockableWindowImpl(const QString& objectName, const std::vector<CZrDockWindowEntry>& docks);
    // From a live dock.
    explicit CZrUIDockableWindowImpl(const CZrDockWindowEntry& dock);

    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    int GetAvailableOrientations() const override { return m_available; }
    int GetOrientation() const override { return m_orientation; }
    bool SetOrientation(int orientation) override;
    bool IsDockable() const override { return m_dockable; }
    void SetDockable(bool dockable) override { m_dockable = dockable; }
    CZrString GetName() const override { return CZrString(m_name); }
    CZrString GetObjectName() const override { return CZrString(m_objectName); }

    void BindToDockWidget(const QString& objectName, const std::vector<CZrDockWindowEntry>& docks);
    void Bind(QWidget* widget) { m_widget = widget; }
    QWidget* Widget() const { return m_widget; }
    void RefreshVisibleFromWidget();
    void ApplyToWidget() const;

    void WriteXml(UIXmlNode& parent) const;
    void ReadXml(const UIXmlNode& element, const QString& objectName, const std::vector<CZrDockWindowEntry>& docks);
    bool WriteDifferences(UIXmlNode& change, const CZrUIDockableWindowImpl& base) const;
    void ApplyChanges(const UIXmlNode& change);

private:
    QPointer<QWidget> m_widget;
    QString m_name;
    QString m_objectName;
    int m_available = 31;
    int m_orientation = 16;
    bool m_dockable = true;
    bool m_visible = true;
};

class CZrUIDockableWindowCollectionImpl : public CZrUIDockableWindowCollection
{
public:
    CZrUIDockableWindowCollectionImpl() = default;
    CZrUIDockableWindowCollectionImpl(const CZrUIDockableWindowCollectionImpl&) = delete;
    CZrUIDockableWindowCollectionImpl& operator=(const CZrUIDockableWindowCollectionImpl&) = delete;

    unsigned GetCount() const override { return unsigned(m_records.size()); }
    CZrUIDockableWindow* GetItem(unsigned index) const override;
    void RefreshVisibleFromWidgets() override;

    // Where the main window's docks come from; unset without a main window.
    void SetDockSource(CZrDockWindowList docks) { m_docks = std::move(docks); }
    CZrUIDockableWindowImpl* FindByObjectName(const QString& objectName) const;
    void SyncWithMainWindow();
    void ApplyToWidgets() const;

    bool Save(UIXmlNode& node) const;
    bool Load(const UIXmlNode* element);
    bool SaveChanges(UIXmlNode& node, const CZrUIDockableWindowCollectionImpl& base) const;
    void LoadChanges(const UIXmlNode* element);

private:
    // The main window's docks as they are now, listed once for all the
    // records a load makes (the list walks the whole window).
    std::vector<CZrDockWindowEntry> LiveDocks() const;

    std::vector<std::unique_ptr<CZrUIDockableWindowImpl>> m_records;
    CZrDockWindowList m_docks;
};
