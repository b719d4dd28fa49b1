/*
 * Carries out fixed actions for function keys on the active document. The constructor ties
 * activation to OnPredefinedShortcut, which gives up unless a document with a database is active,
 * then switches on the key. Some cases change a variable through MainWindowServices, others tell
 * the status bar the new state and leave the change to it. Cases that end in break redraw the view
 * afterwards, while those that return do not.
 */
#include "mainwindow/CZrPredefinedShortcut.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/kernel/CZrUtils.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

QString KeyTr(const char* text)
{
    return QCoreApplication::translate("CZrPredefinedShortcut", text);
}

} // namespace

// The key may include modifiers in its combined form, as the Ctrl+E case below expects.
CZrPredefinedShortcut::CZrPredefinedShortcut(int key, QWidget* parent, MainWindowServices* services,
                                             Qt::ShortcutContext context)
    : QShortcut(QKeySequence(key), parent), m_key(key), m_services(services)
{
    setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
    setContext(context);
    connect(this, &QShortcut::activated, this, &CZrPredefinedShortcut::OnPredefinedShortcut);
}

CZrStatusBarImpl* CZrPredefinedShortcut::StatusBar() const
{
    // Takes the first main window found among the top-level widgets, or null when there is none;
    // callers must test for that.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CZrMainWindowImpl*>(top))
            return frame->GetStatusBarImpl();
    return nullptr;
}

void CZrPredefinedShortcut::OnPredefinedShortcut()
{
    if (!m_services || m_services->OpenDocuments().empty())
        return;
    CZrDocument* active = m_services->ActiveDocument();
    if (!active || !m_services->DocumentDatabase(active))
        return;
    CZrStatusBarImpl* bar = StatusBar();
    // Swaps 0 and 1 and passes other values through, so an unexpected setting is not overwritten
    // with a guess.
    const auto flip = [](int value) { return value == 0 ? 1 : (value == 1 ? 0 : value); };
    switch (m_key) {
    case Qt::Key_F1:
        // What every unknown command's message promises.
        m_services->RunMacro(active, CZrString("'_HELP"));
        return;
    case Qt::Key_F2:
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<CZrMainWindowImpl*>(top))
                frame->ShowTextWindow(!frame->IsTextWindowFocused());
        break;
    case Qt::Key_F3: {
        const int osmode = m_services->VariableInt("OSMODE");
        // With no snap mode chosen there is nothing to switch back on, so a macro is run instead.
        if (osmode == 0) {
            m_services->RunMacro(active, CZrString("^P'_+DRAFTINGOPTIONS 0"));
            return;
        }
        const int bit = CZrUtils::ConvertToOSMODE(15);
        // Flips one bit and leaves the chosen modes alone. The bit means off: if it was clear,
        // next has it set and the button is told false. With no status bar nothing but the redraw
        // happens.
        const int next = osmode ^ bit;
        if (bar)
            bar->OnENTSNAPButton(!(next & bit));
        break;
    }
    case Qt::Key_F4:
        m_services->SetVariableInt("TABMODE", flip(m_services->VariableInt("TABMODE")));
        break;
    case Qt::Key_F5:
    case QKeyCombination(Qt::ControlModifier, Qt::Key_E).toCombined(): {
        const int value = m_services->VariableInt("SNAPISOPAIR");
        static const char* const names[] = {"IsometricPlane Top", "IsometricPlane Right", "IsometricPlane Left"};
        if (value >= 0 && value <= 2) {
            // The name is picked by the value before the step: 0 writes the Top text and stores 1,
            // while 2 writes the Left text and wraps to 0.
            m_services->WriteToCommandWindow(
                CZrString(QStringLiteral("&lt;") + KeyTr(names[value]) + QStringLiteral("&gt;")));
            m_services->SetVariableInt("SNAPISOPAIR", (value + 1) % 3);
        } else {
            m_services->SetVariableInt("SNAPISOPAIR", value);
        }
        break;
    }
    case Qt::Key_F6: {
        const int value = m_services->VariableInt("COORDS");
        // Runs 0, 1, 2 and back to 0; a value outside that range is stored unchanged.
        m_services->SetVariableInt("COORDS", value >= 0 && value <= 2 ? (value + 1) % 3 : value);
        break;
    }
    case Qt::Key_F7:
        if (bar)
            bar->OnGRIDButton(flip(m_services->VariableInt("GRIDMODE")) == 1);
        break;
    case Qt::Key_F8:
        if (bar)
            bar->OnORTHOButton(flip(m_services->VariableInt("ORTHOMODE")) == 1);
        break;
    case Qt::Key_F9:
        if (bar)
            bar->OnSNAPButton(flip(m_services->VariableInt("SNAPMODE")) == 1);
        break;
    case Qt::Key_F10:
        if (bar)
            bar->OnPOLARButton(((m_services->VariableInt("DYNASNAP") ^ 8) & 8) != 0);
        break;
    case Qt::Key_F11:
        if (bar)
            bar->OnENTTRACKButton(((m_services->VariableInt("DYNASNAP") ^ 16) & 16) != 0);
        break;
    default:
        return;
    }
    m_services->InvalidateView(active);
}
