/*
 * Joins the action's triggered signal to the main frame's command line, posting the stored keyword
 * with one space after it.
 */
#include "customisation/CZrKeywordAction.h"

#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrMainFrame.h"

CZrKeywordAction::CZrKeywordAction(const CZrString& text, const CZrString& keyword)
    : QAction(text.toQString(), nullptr), m_text(text), m_keyword(keyword)
{
    connect(this, &QAction::triggered, this, &CZrKeywordAction::OnTriggered);
}

CZrKeywordAction::~CZrKeywordAction() = default;

void CZrKeywordAction::OnTriggered(bool)
{
    CZrSystemServices* services = GetZrSystemServices();
    // Without system services or a main frame the click does nothing; keyword L is posted as "L ".
    if (CZrMainFrame* frame = services ? services->GetMainFrame() : nullptr)
        frame->PostKeysToCommandLine(CZrString(m_keyword.toQString() + QLatin1Char(' ')));
}
