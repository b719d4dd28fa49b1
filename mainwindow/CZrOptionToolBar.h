#pragma once

#include <QToolBar>

class CZrDockWidgetImpl;
class MainWindowServices;
class QLabel;

// Shows one button per keyword of the prompt the running command shows, or
// "No command options available"; refreshed after every output to the
// command window.
class CZrOptionToolBar : public QToolBar
{
    Q_OBJECT

public:
    CZrOptionToolBar(MainWindowServices* services, QWidget* parent);

    void AttachToDock(CZrDockWidgetImpl* dock);
    void UpdateOptions();
    QLabel* Label() const { return m_label; }

public slots:
    void OnTopLevelChanged(bool floating);
    void OnLocationChanged(Qt::DockWidgetArea area);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CZrDockWidgetImpl* Dock() const;

    MainWindowServices* m_services;
    QLabel* m_label = nullptr;
    int m_barHeight = 30;
    int m_margin = 10;
    bool m_notAttached = true;
    CZrDockWidgetImpl* m_dock = nullptr;
};
