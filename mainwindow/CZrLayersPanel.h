#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <QWidget>

#include <vector>

class MainWindowServices;
class OdDbDatabase;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

// The Layers panel: every layer of the active drawing with its state and
// properties. A click changes a layer by running the command line's -LAYER
// through the command road, so each change is one undo step, is checked as a
// typed one is and reaches the view at once; what the command refuses is
// shown under the list.
class CZrLayersPanel : public QWidget
{
    Q_OBJECT

public:
    // The columns, in order.
    enum Column
    {
        kCurrent,
        kName,
        kOn,
        kFreeze,
        kLock,
        kColour,
        kLinetype,
        kLineWeight,
        kPlot,
        kColumnCount
    };

    explicit CZrLayersPanel(MainWindowServices* services, QWidget* parent = nullptr);
    ~CZrLayersPanel() override;

    // Reads the layers again (the drawing changed, or another one became active).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    OdDbDatabase* ActiveDatabase() const;
    void WatchDatabase(OdDbDatabase* database);
    void Changed() { m_stale = true; }
    void CellClicked(int row, int column);
    void NameEdited(QTableWidgetItem* item);
    void NewLayer();
    void DeleteLayer();
    void MakeCurrent();
    // Runs the -LAYER options `answers` (each one token) and ends the command.
    void RunLayerOptions(const QStringList& answers);
    QString LayerAt(int row) const;
    static QString Quoted(const QString& name);
    void Say(const QString& text);

    class DatabaseWatch : public OdDbDatabaseReactor
    {
    public:
        explicit DatabaseWatch(CZrLayersPanel& owner) : m_owner(owner) {}
        void objectAppended(const OdDbDatabase*, const OdDbObject*) override { m_owner.Changed(); }
        void objectModified(const OdDbDatabase*, const OdDbObject*) override { m_owner.Changed(); }
        void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override { m_owner.Changed(); }
        void headerSysVarChanged(const OdDbDatabase*, const OdString&) override { m_owner.Changed(); }
        void goodbye(const OdDbDatabase* database) override
        {
            if (database == m_owner.m_watched)
                m_owner.m_watched = nullptr;
        }

    private:
        CZrLayersPanel& m_owner;
    };

    MainWindowServices* m_services = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_message = nullptr;
    QTimer* m_watch = nullptr;
    OdStaticRxObject<DatabaseWatch> m_databaseWatch{*this};
    OdDbDatabase* m_watched = nullptr;
    bool m_stale = true;
    bool m_filling = false;
    std::vector<OdDbObjectId> m_rows;
};
