// A module built as a shared object, loaded by the linker tests.
#include "platform/drawing/OdRxModule.h"
#include "platform/drawing/OdRxObjectImpl.h"

namespace {

class SampleModule : public OdRxModule
{
public:
    void initApp() override { m_initialised = true; }
    void uninitApp() override { m_initialised = false; }
    OdString appName() const override
    {
        return OdString(m_initialised ? u"SampleModule initialised" : u"SampleModule");
    }

private:
    bool m_initialised = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject()
{
    return OdRxObjectImpl<SampleModule>::createObject().detach();
}
