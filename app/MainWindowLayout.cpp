#include "app/MainWindowLayout.h"

#include "shared/CZrSettings.h"

#include <QMainWindow>

namespace {

const QString kGroup = QStringLiteral("window");
const QString kLayoutKey = QStringLiteral("layout");
const QString kGeometryKey = QStringLiteral("geometry");

} // namespace

bool IsLayoutEmpty(const CZrSettings* settings)
{
    return !settings || settings->GetValue<QByteArray>(kGroup, kLayoutKey).isEmpty();
}

void ShowMainWindow(QMainWindow& window, const CZrSettings* settings, bool minimised)
{
    if (IsLayoutEmpty(settings)) {
        if (minimised)
            window.showMinimized();
        else
            window.showMaximized();
        return;
    }
    // A damaged record is ignored by Qt; the window then keeps its own size.
    window.restoreGeometry(settings->GetValue<QByteArray>(kGroup, kGeometryKey));
    window.restoreState(settings->GetValue<QByteArray>(kGroup, kLayoutKey));
    if (minimised)
        window.showMinimized();
    else
        window.show();
}

void SaveMainWindowLayout(const QMainWindow& window, CZrSettings* settings)
{
    if (!settings)
        return;
    settings->SetValue<QByteArray>(kGroup, kGeometryKey, window.saveGeometry());
    settings->SetValue<QByteArray>(kGroup, kLayoutKey, window.saveState());
}
