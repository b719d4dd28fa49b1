/*
 * Runs the PRINT command, which plots the current layout up to twice through the same step
 * sequence. The first pass goes to a preview engine, whose answer decides whether to go on. Only
 * after a Print answer does the command ask for a file name and run the second pass through a
 * publish engine that writes the PDF. Each pass creates its own engine and destroys it before
 * returning.
 */
#include "platform/commands/PrintCommands.h"

#include "platform/commands/CZrShellCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/export/CZrPlPlotEngine.h"
#include "platform/export/CZrPlPlotFactory.h"
#include "platform/export/CZrPlPlotInfo.h"
#include "platform/export/CZrPlPreviewEngine.h"
#include "platform/kernel/CZrCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString PrintText(const char* text)
{
    return QCoreApplication::translate("PrintCommands", text);
}

// Frees the engine however the plot ends.
struct PrintEngineHolder
{
    // The factory fills this in through its address; it stays null when no engine was made, and
    // the destructor then does nothing.
    CZrPlPlotEngine* engine = nullptr;
    ~PrintEngineHolder()
    {
        if (engine)
            engine->Destroy();
    }
};

// One plot of `layout` through a fresh engine, always to the PDF device (the
// one this command writes). Answers the engine's first failing step, or 0.
int PlotLayout(OdDbLayout& layout, const CZrString& drawingName, bool preview, int* answer, const QString& file)
{
    // Declared before the engine is created, so the refusal below and each later exit destroy
    // whatever was made. The preview's engine is therefore gone before the PDF pass asks for one.
    PrintEngineHolder holder;
    const int made = preview ? CZrPlPlotFactory::createPreviewEngine(&holder.engine, 1, false, CZrString())
                             : CZrPlPlotFactory::createPublishEngine(&holder.engine);
    if (made != 0 || !holder.engine)
        ThrowRefusal(PrintText("Print engine is busy. Only one print can be processed at time."), eInvalidInput);
    CZrPlPlotEngine& engine = *holder.engine;
    CZrPlPlotInfo info;
    info.setLayout(layout.objectId());
    // The opened layout supplies the settings and the device is overridden for both passes, so the
    // preview is made for the same PDF device as the file.
    info.setOverrideSettings(&layout);
    info.setDeviceOverride(CZrString(u"PDF"));
    CZrPlPlotPageInfo page;
    // A step runs only if the one before it returned 0, so the first failure is kept as the
    // result. The closing steps are skipped too after a failure, which leaves the cleanup to the
    // holder's Destroy call.
    int result = engine.BeginPlot(nullptr, nullptr);
    if (result == 0)
        result = engine.BeginDocument(info, drawingName, nullptr, 1, !preview, CZrString(file), 1);
    if (result == 0)
        result = engine.BeginPage(page, info, true, nullptr);
    if (result == 0)
        result = engine.BeginGraphics(nullptr);
    if (result == 0)
        result = engine.EndGraphics(nullptr);
    if (result == 0)
        result = engine.EndPage(nullptr);
    // Only the preview pass gives an address for the answer; the PDF pass hands over null.
    if (result == 0)
        result = engine.EndDocument(answer);
    if (result == 0)
        result = engine.EndPlot(nullptr);
    return result;
}

// Beside the drawing, named after it and the layout; in the working folder
// for a drawing never saved.
QString DefaultPdfName(const OdDbDatabase& database, const QString& layout)
{
    // For "plans/house.v2.dxf" and layout "Model" this gives "plans/house.v2-Model.pdf", as only
    // the last suffix is dropped. An empty file name gives "Drawing-Model.pdf" in the current
    // folder.
    const QString drawing = database.getFilename().toQString();
    const QFileInfo info(drawing.isEmpty() ? QStringLiteral("Drawing") : drawing);
    const QDir folder = drawing.isEmpty() ? QDir::current() : info.dir();
    return folder.filePath(info.completeBaseName() + QLatin1Char('-') + layout + QStringLiteral(".pdf"));
}

void Print(OdEdCommandContext* context)
{
    OdEdUserIO* userIO = context ? context->userIO() : nullptr;
    if (!userIO)
        throw OdError(eNotInitializedYet);
    OdEdUserIO& io = *userIO;
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = databaseContext ? databaseContext->database() : nullptr;
    if (!database)
        ThrowRefusal(PrintText("No drawing to print."), eNotInitializedYet);
    GetPlotConfigManager()->Prepare(0);
    // Held open until the command ends, so both passes plot the same layout object.
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    if (layout.isNull())
        ThrowRefusal(PrintText("The current layout cannot be opened."), eKeyNotFound);
    const CZrString drawingName(database->getFilename());
    const QString layoutName = layout->getLayoutName().toQString();

    // Starts as a cancel, so a preview that leaves no answer does not lead to a file.
    int answer = CZrPreviewDialog::kCancel;
    if (PlotLayout(*layout, drawingName, true, &answer, QString()) != 0)
        ThrowRefusal(PrintText("The page could not be previewed."), eInvalidInput);
    // Whatever is not Print counts as a cancel, which ends the command normally with a message
    // rather than an error.
    if (answer != CZrPreviewDialog::kPrint) {
        io.putString(OdString(PrintText("Print cancelled.")));
        return;
    }

    const QString offered = DefaultPdfName(*database, layoutName);
    QString file =
        io.getString(OdString(PrintText("Enter PDF file name <%1>: ").arg(offered)), 1).toQString().trimmed();
    // An answer of blanks alone was trimmed to nothing and also takes the offered name.
    if (file.isEmpty())
        file = offered;
    // The suffix is added, never swapped: "plan" becomes "plan.pdf" and "plan.dxf" becomes
    // "plan.dxf.pdf", while "PLAN.PDF" stays as typed.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // A relative name is resolved against the process's working folder, not the drawing's, and the
    // messages below show the full path.
    file = QFileInfo(file).absoluteFilePath();
    if (PlotLayout(*layout, drawingName, false, nullptr, file) != 0)
        ThrowRefusal(PrintText("The PDF file \"%1\" could not be written.").arg(file), eCantOpenFile);
    io.putString(OdString(PrintText("Printed \"%1\" to \"%2\".").arg(layoutName, file)));
}

} // namespace

void RegisterPrintCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    stack->addCommand(OdRxObjectImpl<CZrShellCommand, OdEdCommand>::createObject(
                          OdString(u"PRINT"), OdEdCommand::kNoUndoMarker, CZrShellCommand::Body(Print))
                          .get());
}

void UnregisterPrintCommands(OdEdCommandStack* stack)
{
    if (stack == nullptr)
        return;
    try {
        stack->removeCmd(OdString(CZrCommand::GetBuiltInGroupName().str()), OdString(u"PRINT"));
    } catch (const OdError&) {
        // Already removed: nothing to do.
    }
}
