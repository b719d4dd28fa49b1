/*
 * Decides how the main window first appears: the layout record alone selects between a default
 * maximised or minimised window and a restored one.
 */
#include "app/MainWindowLayout.h"

#include "shared/CZrSettings.h"

#include <QMainWindow>

namespace {

const QString kWindowGroup = QStringLiteral("window");
const QString kLayoutKey = QStringLiteral("layout");
const QString kGeometryKey = QStringLiteral("geometry");

} // namespace

bool IsLayoutEmpty(const CZrSettings* settings)
{
    return !settings || settings->GetValue<QByteArray>(kWindowGroup, kLayoutKey).isEmpty();
}

void ShowMainWindow(QMainWindow& window, const CZrSettings* settings, bool minimised)
{
    // Also covers null settings, so the reads below can dereference the pointer; a saved geometry
    // without a layout is not restored.
    if (IsLayoutEmpty(settings)) {
        if (minimised)
            window.showMinimized();
        else
            window.showMaximized();
        return;
    }
    // A damaged record is ignored by Qt; the window then keeps its own size.
    window.restoreGeometry(settings->GetValue<QByteArray>(kWindowGroup, kGeometryKey));
    window.restoreState(settings->GetValue<QByteArray>(kWindowGroup, kLayoutKey));
    if (minimised)
        window.showMinimized();
    else
        window.show();
}
