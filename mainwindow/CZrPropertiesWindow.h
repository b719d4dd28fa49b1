#pragma once

#include "platform/commandsbase/CZrUIControl.h"
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrVariant.h"

#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CZrDocument;
class CZrProperty;
struct CZrPropertyDescription;
class CZrPropertyList;
class MainWindowServices;
class OdDbDatabase;
class OdDbObject;
class OdRxClass;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QScrollArea;
class QTimer;
class QToolButton;

// Posted by the palette to itself when an invalid palette is painted.
class CZrPropertiesUpdateEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1268);
    CZrPropertiesUpdateEvent() : QEvent(kType) {}
};

// The properties palette: the properties of the active drawing's pick-first
// selection by category (the active viewport's when nothing is selected),
// changed in place. Above the rows a selector narrows the rows to one class
// of the selection; a toggle flips PICKADD and two buttons start selecting.
// It never rebuilds on a notification: it is marked invalid and rebuilds on
// its next paint, so a burst of changes costs one rebuild.
class CZrPropertiesWindow : public QWidget, public CZrUIControl
{
    Q_OBJECT

public:
    explicit CZrPropertiesWindow(MainWindowServices* services, QWidget* parent = nullptr);
    ~CZrPropertiesWindow() override;

    QObject* GetQObject() override { return this; }
    // Rebuilds the rows when the palette is invalid, shown and enabled.
    void Update() override;
    void Refresh();
    void UpdatePICKADDButton();

    // The first editor of that name (a property's type identifier, else its
    // display name), searching the categories in order.
    QWidget* FindEditor(const QString& name) const;
    QComboBox* GetSelector() const { return m_selector; }
    const std::vector<QGroupBox*>& GetGroups() const { return m_groups; }
    const OdArray<OdDbObjectId>& GetIds() const { return m_ids; }
    QToolButton* GetPICKADDButton() const { return m_pickAddButton; }

protected:
    void SetEnabled(bool enabled) override;
    void UpdateInternal() override;
    bool IsAvailable() const override;
    // Drops the objects on locked layers from the rows' objects.
    virtual void ValueModified();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void ClassNameChanged(int index);
    void LineEditChanged();
    void ComboBoxChanged(int index);
    void onSmartSelectClicked();
    void OnContextMenuRequested(const QPoint& pos);
    void OnAction();
    void OnSelectPressed();
    void OnPICKADDPressed();

private:
    enum class EditorKind
    {
        None,
        Text,
        List,
        // The class-bound boxes, which write the objects themselves.
        Layer,
        Linetype,
        PlotStyle,
        Lineweight,
        Color,
        BackgroundColor,
    };
    // One row as the palette is about to show it.
    struct PlannedRow
    {
        const CZrProperty* property = nullptr;
        CZrVariant value;
        EditorKind kind = EditorKind::None;
        bool readable = false;
    };

    CZrDocument* ActiveDocument() const;
    // The active drawing's units formatter, else one with the default units.
    const CZrUnitsFormatter& Formatter() const;
    OdDbDatabase* ActiveDatabase() const;
    void WatchSelection();
    void BuildRows(const OdRxClass* cls);
    EditorKind EditorKindFor(const CZrProperty* property, const CZrVariant& value) const;
    QWidget* CreateEditor(EditorKind kind, const CZrPropertyDescription& description);
    // A class-bound box wrote the objects: the rows and the view follow.
    void ObjectsWrittenByBox();
    // `varies`: whether the shown objects disagree on the property.
    void FillEditor(QWidget* editor, const CZrProperty* property, const CZrVariant& value, bool varies);
    bool Varies(const CZrProperty* property) const;
    CZrVariant ParseValue(const QString& text, int type) const;
    QString FormatValue(const CZrProperty* property, const CZrVariant& value) const;
    QString ElideToWidth(const QString& text) const;
    void RefreshIndexedRow(const CZrVariant& index, const char* guid);
    void RefreshGeometryRows(const OdDbObjectId& viewport);
    // Another object changed: the rows follow (see the reactor below).
    void ObjectModified(const OdDbDatabase* database, const OdDbObject* object);
    void WatchDatabase(OdDbDatabase* database);

    // The palette hears the changes of the active drawing's objects.
    class DatabaseWatch : public OdDbDatabaseReactor
    {
    public:
        explicit DatabaseWatch(CZrPropertiesWindow& owner) : m_owner(owner) {}
        void objectModified(const OdDbDatabase* database, const OdDbObject* object) override
        {
            m_owner.ObjectModified(database, object);
        }
        void goodbye(const OdDbDatabase* database) override
        {
            if (database == m_owner.m_watchedDatabase)
                m_owner.m_watchedDatabase = nullptr;
        }

    private:
        CZrPropertiesWindow& m_owner;
    };

    // The frame of a write: the announcement to the editor's reactors and
    // one undo step for all objects.
    void BeginEdit();
    void EndEdit();

    MainWindowServices* m_services;
    QGridLayout* m_gridLayout = nullptr;
    QComboBox* m_selector = nullptr;
    QToolButton* m_smartSelectButton = nullptr;
    QScrollArea* m_rowsArea = nullptr;
    QToolButton* m_selectButton = nullptr;
    QToolButton* m_pickAddButton = nullptr;
    QPointer<QWidget> m_page;
    QPalette m_editablePalette;
    QPalette m_readOnlyPalette;
    std::vector<QGroupBox*> m_groups;
    // What the shown rows are (display mode, categories, names, type ids and
    // editor kinds) and their editors in row order, so an update that shows
    // the same rows refills the editors instead of building a new page.
    QStringList m_rowSignature;
    std::vector<QPointer<QWidget>> m_rowEditors;
    OdArray<OdDbObjectId> m_ids;
    std::unique_ptr<CZrPropertyList> m_propertyList;
    bool m_wholeSelection = true;

    // What the palette last saw of the selection, to learn that it changed.
    QTimer* m_selectionWatch = nullptr;
    CZrDocument* m_watchedDocument = nullptr;
    std::uint64_t m_watchedChangeCount = 0;
    bool m_updatePosted = false;
    CZrUnitsFormatter m_defaultFormatter;
    // The pick-first selection the rows were built from, sorted for look-ups.
    std::vector<OdDbObjectId> m_selectionMembers;
    std::vector<OdDbObjectId> m_selectionAsGiven;
    OdStaticRxObject<DatabaseWatch> m_databaseWatch{*this};
    OdDbDatabase* m_watchedDatabase = nullptr;
};
