#pragma once

#include <QToolBar>

class CZrCloseButton;
class CZrUIToolbarItem;
class QWidgetAction;

// The live tool bar of a customisation tool-bar item. It follows LOCKUI (1 pins
// docked bars, 4 floating ones), reports where it docks back to its item, shows
// a close button only while floating, hides its controls while vertical and
// passes typed keys on to the command line.
class CZrToolBarImpl : public QToolBar
{
    Q_OBJECT

public:
    CZrToolBarImpl(QWidget* parent, CZrUIToolbarItem* item);

    CZrUIToolbarItem* GetItem() const { return m_item; }
    // Made at the first need: most tool bars never float.
    CZrCloseButton* GetCloseButton();
    // Whether a drag at that global point is over the visible Tool Matrix.
    bool IsOverMatrix(const QPoint& globalPoint);

public slots:
    void toggleView(bool visible);
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void OnMovableChanged(bool movable);
    void OnOrientationChanged(Qt::Orientation orientation);
    void OnIconSizeChanged(const QSize& size);
    void OnTopLevelChanged(bool floating);
    void ChangeDefaultAction(QAction* action);

private:
    int LockUI() const;
    // The last widget action that shows the close button, null when none.
    QWidgetAction* FindCloseButtonAction() const;
    void RestoreAllowedAreas(int fallback);

    CZrUIToolbarItem* m_item;
    CZrCloseButton* m_closeButton = nullptr;
    int m_savedAllowedAreas = -1;
};
