/*
 * Asks for files or a folder, through Qt's file dialog or an answerer set in its place.
 * GetFileName and GetFileNames copy the request, fix whether several files may be chosen and pass
 * it to Run, which picks the source and turns the outcome into a result code. The state is shared
 * by the whole program, and Run gives kError unless Create has been called.
 */
#include "platform/dialogs/CZrFileDialog.h"

#include <QFileDialog>

#include <utility>

namespace {

struct FileDialogState
{
    bool created = false;
    CZrFileDialog::Answerer answerer;
};

FileDialogState& state()
{
    // Made at first use, so it does not depend on the order in which static objects are set up.
    static FileDialogState s;
    return s;
}

} // namespace

void CZrFileDialog::Create()
{
    state().created = true;
}

void CZrFileDialog::Destroy()
{
    // Only the flag is cleared; an answerer stays set for the next Create.
    state().created = false;
}

bool CZrFileDialog::IsCreated()
{
    return state().created;
}

void CZrFileDialog::SetAnswerer(Answerer answerer)
{
    state().answerer = std::move(answerer);
}

QString CZrFileDialog::QtFilter(const QString& filter)
{
    // "A (*.a)&B (*.b)&" becomes "A (*.a);;B (*.b)": the empty part after the last separator is
    // dropped.
    return filter.split(u'&', Qt::SkipEmptyParts).join(QStringLiteral(";;"));
}

int CZrFileDialog::GetFileName(QWidget* parent, const Request& request, QString* path)
{
    Request single = request;
    single.multiple = false;
    QStringList chosen;
    const int result = Run(parent, single, &chosen);
    // The caller's path is left alone on cancel or error.
    if (result == OdRoadResult::kNormal && path)
        *path = chosen.value(0);
    return result;
}

int CZrFileDialog::GetFileNames(QWidget* parent, const Request& request, QStringList* paths)
{
    Request multiple = request;
    multiple.multiple = true;
    return Run(parent, multiple, paths);
}

int CZrFileDialog::Run(QWidget* parent, const Request& request, QStringList* paths)
{
    if (!state().created)
        return OdRoadResult::kError;

    std::optional<QStringList> chosen;
    if (state().answerer) {
        // The answerer gets the filter as requested, not in Qt's form.
        chosen = state().answerer(request);
    } else {
        QFileDialog dialog(parent, request.title, request.initialPath, QtFilter(request.filter));
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (request.type == Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else if (request.type == Folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    }
    // An empty list counts as cancel, so kNormal means at least one path.
    if (!chosen || chosen->isEmpty())
        return OdRoadResult::kCancel;
    if (paths)
        *paths = *chosen;
    return OdRoadResult::kNormal;
}
