/*
 * Runs the "-PAGESETUP" command, which changes one plot setting of the current layout per run.
 * PageSetup reads an option word, opens the layout for writing and passes the typed value or
 * picked points to the host's validator. The validator's result steers the prompt loop: success
 * ends it, an invalid value asks again, and any other result ends the command with a refusal. The
 * same keyword matcher serves the option prompt and the plot type prompt, and both use the
 * position it returns.
 */
#include "platform/commands/PageSetupCommands.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbPlotSettingsValidator.h"
#include "platform/kernel/CZrCommand.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString PageSetupTr(const char* text)
{
    return QCoreApplication::translate("PageSetupCommands", text);
}

// The keyword of `choices` the answer names (case ignored, a leading "_"
// allowed); -1 for none.
int PageSetupChoice(const OdString& answer, const QStringList& choices)
{
    // Only one underscore is dropped, after trimming: " _w " becomes "w" and matches Window.
    QString text = answer.toQString().trimmed();
    if (text.startsWith(QLatin1Char('_')))
        text.remove(0, 1);
    // An empty text is a prefix of every choice, so without this check a bare Enter would pick the
    // first one.
    if (text.isEmpty())
        return -1;
    // Any prefix matches and the first choice in list order wins: among the plot areas "L" gives
    // Limits (2), while "LA" gives Layout (5).
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// A refusal other than a bad value ends the command.
void CheckedPageSetup(OdResult result)
{
    // The prompt loop in PageSetup relies on this function never returning; if it did, the loop
    // would ask again after a final refusal.
    if (result == eNotImplementedYet)
        ThrowRefusal(PageSetupTr("These plot settings cannot be changed here."), result);
    ThrowRefusal(PageSetupTr("The plot settings cannot be changed."), result);
}

void PageSetup(OdEdCommandContext* context)
{
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (io == nullptr || database == nullptr)
        throw OdError(eNotInitializedYet);
    OdDbHostAppServices* services = database->appServices();
    OdDbPlotSettingsValidator* validator = services ? services->plotSettingsValidator() : nullptr;
    if (validator == nullptr)
        ThrowRefusal(PageSetupTr("No plot settings validator is available."), eNotInitializedYet);
    // May be null here: only Origin and Window pick points, so Rotation and Type work without it.
    auto* pointIO = dynamic_cast<OdDbUserIO*>(io);

    static const QStringList options{QStringLiteral("Rotation"), QStringLiteral("Origin"), QStringLiteral("Window"),
                                     QStringLiteral("Type")};
    // The branches below test this index, so the order of the options list must stay in step with
    // them.
    const int option = PageSetupChoice(
        io->getString(OdString(PageSetupTr("Enter page setup option [Rotation/Origin/Window/Type]: "))), options);
    if (option < 0)
        ThrowRefusal(PageSetupTr("Invalid option."), eInvalidInput);

    // A value the validator refuses changes nothing and is asked for again.
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject(OdDb::kForWrite));
    if (layout.isNull())
        throw OdError(eNotInitializedYet);
    // Each pass runs the whole question, so a refused window asks for both corners again. An
    // exception thrown by a prompt also leaves the loop.
    const auto settle = [&](auto ask) {
        for (;;) {
            const OdResult result = ask();
            if (result == eOk)
                return;
            if (result != eInvalidInput)
                CheckedPageSetup(result);
            io->putString(OdString(PageSetupTr("Invalid value.")));
        }
    };
    if (option == 0) {
        settle([&] {
            const int degrees = io->getInt(OdString(PageSetupTr("Enter paper rotation in degrees [0/90/180/270]: ")));
            // The validator takes quarter turns: 270 gives 3, while 45 leaves a remainder and
            // gives -1. Since 360 gives 4, the range is left to the validator.
            return validator->setPlotRotation(layout.get(), degrees % 90 == 0 ? degrees / 90 : -1);
        });
    } else if (option == 1 || option == 2) {
        if (pointIO == nullptr)
            throw OdError(eNotInitializedYet);
        if (option == 1) {
            settle([&] {
                const OdGePoint3d origin =
                    pointIO->getPoint(OdString(PageSetupTr("Specify plot origin on the paper: ")));
                return validator->setPlotOrigin(layout.get(), origin.x, origin.y);
            });
        } else {
            settle([&] {
                const OdGePoint3d first =
                    pointIO->getPoint(OdString(PageSetupTr("Specify first corner of the plot window: ")));
                const OdGePoint3d second = pointIO->getPoint(OdString(PageSetupTr("Specify opposite corner: ")));
                // The corners go on in the order they were picked, without sorting and without
                // their z.
                return validator->setPlotWindowArea(layout.get(), first.x, first.y, second.x, second.y);
            });
        }
    } else {
        static const QStringList areas{QStringLiteral("Display"), QStringLiteral("Extents"), QStringLiteral("Limits"),
                                       QStringLiteral("View"),    QStringLiteral("Window"),  QStringLiteral("Layout")};
        settle([&] {
            const int type = PageSetupChoice(io->getString(OdString(PageSetupTr(
                                                 "Enter what to plot [Display/Extents/Limits/View/Window/Layout]: "))),
                                             areas);
            // The position in areas is itself the plot type handed over, so reordering that list
            // would change what is plotted; an unknown word goes on as -1.
            return validator->setPlotType(layout.get(), type);
        });
    }
}

// Shared by registration and removal, so that both name the same command.
constexpr const char16_t* kPageSetupCommand = u"-PAGESETUP";

} // namespace

void RegisterPageSetupCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(OdString(kPageSetupCommand), 0,
                                                                                 CZrShellCommand::Body(PageSetup))
                          .get());
}

void UnregisterPageSetupCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    try {
        stack->removeCmd(OdString(CZrCommand::GetBuiltInGroupName().str()), OdString(kPageSetupCommand));
    } catch (const OdError&) {
        // Already removed: nothing to do.
    }
}
