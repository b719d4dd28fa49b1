// The LISP engine on arbitrary text, as a file or a typed expression hands it
// over: a value or an error, never a crash, however deep the text nests. The
// kernel asks every running evaluation to stop, so loops end at their first poll.
#include "platform/lisp/ViVOROInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" ViVOROEngine* CreateViVORO();
extern "C" void DeleteViVORO(ViVOROEngine* engine);

namespace {

// Refuses everything the engine asks of the program, and interrupts.
class RefusingKernel final : public CViVOROKernel
{
public:
    std::uintptr_t GetMainWindowHandle() override { return 0; }
    int FormatReal(double, char16_t*, int) override { return -1; }
    int FindFile(const std::u16string&, std::u16string&) override { return -1; }
    int SetCommandDefined(const std::u16string&, int) override { return -1; }
    int RegisterCommand(const std::u16string&, int) override { return -1; }
    int UnregisterCommand(const std::u16string&) override { return -1; }
    int SetCommandTexts(const std::u16string&, const std::u16string&, const std::u16string&) override { return -1; }
    int GetVariableType(const std::u16string&, int) override { return -1; }
    int Answer0() override { return 0; }
    int GetVariable(const std::u16string&, ViVOROValue&) override { return -1; }
    void* LoadLibrary(const std::u16string&) override { return nullptr; }
    int GetLanguage() override { return 0; }
    int SetVariable(const std::u16string&, const ViVOROValue&) override { return -1; }
    int GetErrno() override { return 0; }
    void SetErrno(int) override {}
    int RunCommandList(const std::vector<ViVOROValue>&) override { return -1; }
    int IsNotHelpFile(const std::u16string&) override { return 1; }
    int GetPath(int, char16_t*, int) override { return -1; }
    char16_t Answer1() override { return u'1'; }
    int Alert(const std::u16string&) override { return 0; }
    void Nothing() override {}
    int Print(const std::u16string&) override { return 0; }
    ViVOROEngine* GetEngine() override { return nullptr; }
    void* GetAddOnInterface() override { return nullptr; }
    bool Interrupted() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<char16_t>(data[i]);
    RefusingKernel kernel;
    ViVOROEngine* engine = CreateViVORO();
    engine->attach(&kernel);
    ViVOROValue result;
    engine->evaluate(text, result, true);
    engine->documentClosing();
    DeleteViVORO(engine);
    return 0;
}
