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

void AutomationCaller::UndoMarkStarted(CZrDatabase* drawing)
{
    const auto it = std::find_if(m_openUndoMarks.begin(), m_openUndoMarks.end(),
                                 [drawing](const auto& open) { return open.first == drawing; });
    if (it == m_openUndoMarks.end())
        m_openUndoMarks.emplace_back(drawing, 1);
    else
        ++it->second;
}

void AutomationCaller::UndoMarkEnded(CZrDatabase* drawing)
{
    const auto it = std::find_if(m_openUndoMarks.begin(), m_openUndoMarks.end(),
                                 [drawing](const auto& open) { return open.first == drawing; });
    if (it != m_openUndoMarks.end() && --it->second == 0)
        m_openUndoMarks.erase(it);
}

// Marks nest as one count per drawing, whoever started them: ending this
// client's own number of them leaves the marks of the user and of other
// clients open. A drawing whose document has closed took its marks with it.
void AutomationCaller::EndOpenUndoMarks()
{
    const std::vector<std::pair<const CZrDatabase*, int>> open = std::exchange(m_openUndoMarks, {});
    CZrDocumentManager* manager = AutomationDocumentManager();
    if (!manager)
        return;
    // This runs from the channel's hang-up signal: nothing may leave it.
    try {
        for (const auto& [drawing, count] : open) {
            for (int i = 0; i < manager->GetDocumentCount(); ++i) {
                CZrDocument* document = manager->GetDocumentAt(i);
                CZrDatabase* database = document ? CZrDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
                if (!database || database != drawing)
                    continue;
                for (int left = count; left > 0 && database->isUndoBlockStarted(); --left)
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
