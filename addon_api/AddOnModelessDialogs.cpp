// Modeless dialogs of add-ons: registered with the process so that keyboard
// events reach them while the shell's event loop runs.
#include "addon_api/CHRTWrapper.h"

int32_t CHRTWrapper::AddModelessDialog(intptr_t window, intptr_t instance)
{
    ResetErrno();
    if (!m_environment.addModelessDialog)
        return HRT_ERROR;
    return m_environment.addModelessDialog(window, instance) == 0 ? HRT_NORM : HRT_ERROR;
}

int32_t CHRTWrapper::RemoveModelessDialog(intptr_t window)
{
    ResetErrno();
    if (!m_environment.removeModelessDialog)
        return HRT_ERROR;
    return m_environment.removeModelessDialog(window) == 0 ? HRT_NORM : HRT_ERROR;
}
