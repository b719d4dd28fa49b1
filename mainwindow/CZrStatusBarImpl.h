#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrStatusBar.h"

#include <QRect>
#include <QStatusBar>
#include <QVariant>

class CZrDocument;
class MainWindowServices;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;

// The status bar of the main frame: the drafting toggles (each click changes
// its variable and echoes the new state), the Model and Sheet buttons, the
// MODEMACRO and message label, the coordinates and the progress bar.
class CZrStatusBarImpl : public QStatusBar, public CZrStatusBar
{
    Q_OBJECT

public:
    CZrStatusBarImpl(MainWindowServices* services, QWidget* parent);

    // CZrStatusBar
    void BeginProgress(const CZrString& text) override;
    void EndProgress() override;
    void SetProgress(double percent) override;
    CZrString LabelText(bool left) override;
    void UpdateRefEditLabel(const CZrString& text, bool left) override;
    void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* basePoint) override;

    // Refreshers: set the toggle without running its click.
    void UpdateSNAPButton(bool on);
    void UpdateGRIDButton(bool on);
    void UpdateORTHOButton(bool on);
    void UpdatePOLARButton(bool on);
    void UpdateESNAPButton(bool on);
    void UpdateETRACKButton(bool on);
    void UpdateDYNButton(bool on);
    void UpdateLWTButton(bool on);
    void UpdateMODELButton(bool sheet);
    // Everything from the active document's variables.
    void UpdateButtons(CZrDocument* document);
    void SetButtonsEnabled(bool on);
    void ShowLayoutButtons(bool show);
    void UpdateModeMacro();
    void UpdateLayoutButtons();

    // The context menu of a toggle, the sheet buttons or the coordinates
    // (null for others); the caller shows it.
    QMenu* BuildContextMenu(QWidget* sender);
    QProgressBar* ProgressBar() const { return m_progress; }

public slots:
    void OnSNAPButton(bool on);
    void OnGRIDButton(bool on);
    void OnORTHOButton(bool on);
    void OnPOLARButton(bool on);
    void OnENTSNAPButton(bool on);
    void OnENTTRACKButton(bool on);
    void OnDYNButton(bool on);
    void OnLWTButton(bool on);
    void OnMODELButton(bool on);
    void DisplayContextMenu(const QPoint& position);
    void OnAction();
    void OnSetCurrentLayout();
    void OnMODELLAYOUTButton(bool on);

private:
    QToolButton* Button(const char* name) const;
    void SetChecked(const char* name, bool on);
    void Echo(const QString& text);
    void RunMacro(const char* macro);
    void RunCommand(std::initializer_list<QString> strings);
    QMenu* BuildLayoutMenu(QToolButton* button);
    void CheckActiveLayout(QMenu* menu);

    MainWindowServices* m_services;
    QLabel* m_left = nullptr;
    QProgressBar* m_progress = nullptr;
    QToolButton* m_model = nullptr;
    QToolButton* m_modelLayout = nullptr;
    QToolButton* m_sheetLayout = nullptr;
    QLabel* m_right = nullptr;
    OdDbObjectId m_modelLayoutId;
    QRect m_sheetGeometry;
    CZrString m_storedMessage;
    QGroupBox* m_firstGroup = nullptr;
    QGroupBox* m_secondGroup = nullptr;
    QWidget* m_layoutButtons = nullptr;
    bool m_rebuildLayoutMenu = true;
};
