#pragma once

#include <QShortcut>

class MainWindowServices;
class CZrStatusBarImpl;

// F2 to F11 with their fixed meaning (text window, object snap, tablet,
// isometric plane, coordinates, grid, ortho, snap, polar and object-snap
// tracking) on a widget where no customised shortcut takes the key. Its
// object name is the key's text ("F2" ... "F11"). The customisation model
// places them, since it knows which keys the user's shortcuts take.
class CZrPredefinedShortcut : public QShortcut
{
    Q_OBJECT

public:
    CZrPredefinedShortcut(int key, QWidget* parent, MainWindowServices* services,
                          Qt::ShortcutContext context = Qt::WindowShortcut);

public slots:
    void OnPredefinedShortcut();

private:
    CZrStatusBarImpl* StatusBar() const;

    int m_key;
    MainWindowServices* m_services;
};
