#include "automation/objects/AutomationCaller.h"

#include "automation/objects/AutomationPromptScope.h"
#include "automation/objects/CZrAcadDocuments.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"

#include <algorithm>
#include <utility>

namespace {

// Calls run on the GUI thread only, one inside another.
std::shared_ptr<AutomationCaller>& RunningCaller()
{
    static std::shared_ptr<AutomationCaller> caller;
    return caller;
}

} // namespace

std::shared_ptr<AutomationCaller> AutomationCaller::Current()
{
    return RunningCaller();
}

void AutomationCaller::HangUp()
{
    m_hungUp = true;
    EndOpenUndoMarks();
    AutomationPromptScope::CancelPromptWithoutCaller();
}

namespace {

// The client's marks in `drawing` are still open: its outermost block is the
// one they were counted in.
bool StillOpen(const CZrDatabase& drawing, std::uint64_t block)
{
    return drawing.isUndoBlockStarted() && drawing.undoBlockSerial() == block;
}

} // namespace

void AutomationCaller::UndoMarkStarted(CZrDatabase* drawing)
{
    const auto it = std::find_if(m_openUndoMarks.begin(), m_openUndoMarks.end(),
                                 [drawing](const OpenMarks& open) { return open.drawing == drawing; });
    if (it == m_openUndoMarks.end()) {
        m_openUndoMarks.push_back({drawing, drawing->undoBlockSerial(), 1});
    } else if (it->block != drawing->undoBlockSerial()) {
        // The group its count came from has been ended since: this mark opened another.
        *it = {drawing, drawing->undoBlockSerial(), 1};
    } else {
        ++it->count;
    }
}

void AutomationCaller::UndoMarkEnded(CZrDatabase* drawing)
{
    const auto it = std::find_if(m_openUndoMarks.begin(), m_openUndoMarks.end(),
                                 [drawing](const OpenMarks& open) { return open.drawing == drawing; });
    if (it == m_openUndoMarks.end())
        return;
    // Ended already with the whole group (an UNDO): nothing of this client's is open.
    if (!StillOpen(*drawing, it->block) || --it->count == 0)
        m_openUndoMarks.erase(it);
}

// Marks nest as one count per drawing, whoever started them: ending this
// client's own number of them leaves the marks of the user and of other
// clients open. A drawing whose document has closed took its marks with it,
// and a group ended since (an UNDO ends them all) took them too.
void AutomationCaller::EndOpenUndoMarks()
{
    const std::vector<OpenMarks> open = std::exchange(m_openUndoMarks, {});
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return;
    // This runs from the channel's hang-up signal: nothing may leave it.
    try {
        for (const OpenMarks& marks : open) {
            for (int i = 0; i < manager->GetDocumentCount(); ++i) {
                CZrDocument* document = manager->GetDocumentAt(i);
                CZrDatabase* database = document ? CZrDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
                if (!database || database != marks.drawing)
                    continue;
                for (int left = marks.count; left > 0 && StillOpen(*database, marks.block); --left)
                    database->blockUndoRecording(false);
            }
        }
    } catch (...) {
    }
}

AutomationCaller::CallScope::CallScope(std::shared_ptr<AutomationCaller> caller)
    : m_previous(std::exchange(RunningCaller(), std::move(caller)))
{}

AutomationCaller::CallScope::~CallScope()
{
    RunningCaller() = std::move(m_previous);
}
