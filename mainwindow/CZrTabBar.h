#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QTabBar>

class CZrDocument;
class MainWindowServices;
class OdDbDatabase;

// The row of sheet tabs along the bottom of a drawing window: "Model" and one
// tab per sheet in the drawing's tab order. Every change it offers is a
// sheet-control command of the command road; the tabs are rebuilt from the
// drawing whenever no command runs any more.
class CZrTabBar : public QTabBar
{
    Q_OBJECT

public:
    CZrTabBar(MainWindowServices* services, CZrDocument* document, QWidget* parent);

    void RebuildFromDatabase();
    // The layout id held by a tab (null outside the tabs).
    OdDbObjectId LayoutIdAt(int index) const;
    // The name of a layout of this bar's drawing, empty when it does not open.
    QString LayoutName(OdDbObjectId id) const;
    QStringList LayoutNames() const;
    MainWindowServices* Services() const { return m_services; }
    CZrDocument* Document() const { return m_document; }
    OdDbObjectId PreviousLayout() const { return m_previousLayout; }

    // The menu of a right click on a tab (null outside the tabs); the actions
    // act on the layout under the click, whatever rebuilds happen meanwhile.
    class QMenu* BuildContextMenu(const QPoint& position);
    // Starts the in-place editor on a tab (nothing on the Model tab).
    void StartInPlaceRename(int index);

    QSize tabSizeHint(int index) const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void OnTabChanged(int index);

private:
    OdDbDatabase* Database() const;
    void Run(std::initializer_list<QString> strings);
    void Activate(const QString& name);
    void OnNewLayout(bool fromTemplate);
    void OnDelete(OdDbObjectId layout);
    void OnRename(OdDbObjectId layout);
    void OnMoveCopy(OdDbObjectId layout);
    void OnActivatePrevious();
    void OnActivateModel();
    OdDbObjectId ActiveLayoutBlockLayout() const;

    MainWindowServices* m_services;
    CZrDocument* m_document;
    OdDbObjectId m_previousLayout;
    int m_clickedTab = 0;
};
