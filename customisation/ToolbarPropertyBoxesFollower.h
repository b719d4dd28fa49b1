#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class CZrDocument;
class CZrQtComboBox;
class OdDbDatabase;

// The property boxes of the tool bars follow the active drawing. While its
// pick-first selection holds objects the boxes show their common value and a
// choice changes them; with none they show and set the current values. The
// selection changes without a command (a click at the prompt selects) and so
// do layers and current values (the Layers panel, the palette), so the
// follower looks at the selection's change count while it runs and reads
// the drawing again after any change it heard of.
class ToolbarPropertyBoxesFollower : public QObject
{
public:
    explicit ToolbarPropertyBoxesFollower(std::function<CZrDocument*()> activeDocument);
    ~ToolbarPropertyBoxesFollower() override;

    void Follow(CZrQtComboBox* box);
    // Looks at once (the timer looks a few times a second).
    void Look();

private:
    void Watch(OdDbDatabase* database);
    // A changed entity or table record may change what the boxes show; a
    // zoomed viewport or another object does not.
    void Heard(const OdDbObject* object);

    class DatabaseWatch : public OdDbDatabaseReactor
    {
    public:
        explicit DatabaseWatch(ToolbarPropertyBoxesFollower& owner) : m_owner(owner) {}
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override { m_owner.Heard(object); }
        void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { m_owner.Heard(object); }
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { m_owner.Heard(object); }
        void headerSysVarChanged(const OdDbDatabase*, const OdString&) override { m_owner.m_changed = true; }
        void goodbye(const OdDbDatabase* database) override
        {
            if (database == m_owner.m_watched)
                m_owner.m_watched = nullptr;
        }

    private:
        ToolbarPropertyBoxesFollower& m_owner;
    };

    std::function<CZrDocument*()> m_activeDocument;
    std::vector<QPointer<CZrQtComboBox>> m_boxes;
    QTimer m_timer;
    CZrDocument* m_document = nullptr;
    std::uint64_t m_selectionChanges = 0;
    bool m_changed = true;
    OdDbDatabase* m_watched = nullptr;
    OdStaticRxObject<DatabaseWatch> m_watch{*this};
};
