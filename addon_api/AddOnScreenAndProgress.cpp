// The command window's text screen, its history and the status bar's
// progress meter for add-ons, and the command context's value.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/kernel/CZrStatusBar.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrMainFrame.h"

namespace {

// The program's main window; null while there is none (a run without one).
CZrMainFrame* ProgramMainFrame()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services != nullptr ? services->GetMainFrame() : nullptr;
}

CZrStatusBar* ProgramStatusBar()
{
    CZrMainFrame* frame = ProgramMainFrame();
    return frame != nullptr ? frame->GetStatusBarInterface() : nullptr;
}

} // namespace

int32_t CHRTWrapper::SetCommandContextValue(int32_t value)
{
    ResetErrno();
    if (m_document == nullptr)
        return HRT_ERROR;
    // The command parser sets it back to 0 once the running command ends.
    m_document->GetContext().SetNumber(value);
    return HRT_NORM;
}

int32_t CHRTWrapper::GraphicsScreen()
{
    ResetErrno();
    if (CZrMainFrame* frame = ProgramMainFrame(); frame != nullptr && frame->IsCommandWindowFocused())
        frame->SetCommandWindowMode(false);
    // Add-ons have always been told this one failed.
    return HRT_ERROR;
}

int32_t CHRTWrapper::TextScreen()
{
    ResetErrno();
    if (CZrMainFrame* frame = ProgramMainFrame(); frame != nullptr && !frame->IsCommandWindowFocused())
        frame->SetCommandWindowMode(true);
    return HRT_NORM;
}

int32_t CHRTWrapper::TextPage()
{
    return TextScreen();
}

int32_t CHRTWrapper::ClearCommandHistory()
{
    ResetErrno();
    if (CZrMainFrame* frame = ProgramMainFrame())
        frame->ClearCommandHistory();
    return HRT_NORM;
}

int32_t CHRTWrapper::BeginProgressW(const char16_t* text)
{
    ResetErrno();
    if (CZrStatusBar* bar = ProgramStatusBar())
        bar->BeginProgress(CZrString(text != nullptr ? text : u""));
    return HRT_NORM;
}

int32_t CHRTWrapper::BeginProgressA(const char* text)
{
    if (text == nullptr)
        return BeginProgressW(nullptr);
    const std::u16string wide = HrtNarrowToString(text).toStdU16String();
    return BeginProgressW(wide.c_str());
}

int32_t CHRTWrapper::EndProgress()
{
    ResetErrno();
    if (CZrStatusBar* bar = ProgramStatusBar())
        bar->EndProgress();
    return HRT_NORM;
}

int32_t CHRTWrapper::SetProgress(int32_t value)
{
    ResetErrno();
    if (CZrStatusBar* bar = ProgramStatusBar())
        bar->SetProgress(static_cast<double>(value));
    return HRT_NORM;
}
