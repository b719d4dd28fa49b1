/*
 * Gives the engine a program to talk to without one running: a test fills the public fields,
 * evaluates, and reads them back. Printed text and alerts go into one string in the order they
 * come, while getting and setting variables share one map, so a test sees what a routine has set.
 * Nothing is emptied between evaluations, so a test that wants only the latest output clears it
 * first.
 */
#pragma once

// A document's side of the LISP engine for tests and benches: it records what
// the engine prints, answers variables from a map, finds files by the names
// it is given, and hands over an add-on interface object when it has one.
#include "platform/lisp/ViVOROInterface.h"

#include <map>
#include <string>
#include <vector>

class LispTestKernel : public CViVOROKernel
{
public:
    std::u16string printed;
    std::vector<std::u16string> registered;
    std::vector<std::vector<ViVOROValue>> commands;
    std::map<std::u16string, ViVOROValue> variables;
    std::map<std::u16string, std::u16string> files;
    // Returned for each command list until a test changes it; -1000 makes the evaluation end as
    // cancelled.
    int commandAnswer = -3;
    void* api = nullptr;
    // Whether a running evaluation is to stop when it next asks.
    bool interrupt = false;

    std::uintptr_t GetMainWindowHandle() override { return 0; }
    int FormatReal(double, char16_t*, int) override { return -1; }
    int FindFile(const std::u16string& name, std::u16string& result) override
    {
        auto found = files.find(name);
        result = found == files.end() ? std::u16string() : found->second;
        // A name mapped to an empty path counts as not found, like one that is missing.
        return result.empty() ? -1 : 0;
    }
    int SetCommandDefined(const std::u16string&, int) override { return -1; }
    int RegisterCommand(const std::u16string& name, int) override
    {
        registered.push_back(name);
        return 0;
    }
    int UnregisterCommand(const std::u16string&) override { return -1; }
    int SetCommandTexts(const std::u16string&, const std::u16string&, const std::u16string&) override { return -1; }
    int GetVariableType(const std::u16string& name, int) override { return variables.count(name) ? 5001 : -1; }
    int Answer0() override { return 0; }
    int GetVariable(const std::u16string& name, ViVOROValue& value) override
    {
        auto found = variables.find(name);
        if (found == variables.end())
            return -1;
        value = found->second;
        return 0;
    }
    void* LoadLibrary(const std::u16string&) override { return nullptr; }
    int GetLanguage() override { return 0; }
    int SetVariable(const std::u16string& name, const ViVOROValue& value) override
    {
        // A string is refused and the old value stays, which lets a test see setvar fail.
        if (value.kind != ViVOROValue::Kind::Real && value.kind != ViVOROValue::Kind::Int)
            return -1;
        // The map is case-sensitive, so the spelling the engine passes decides which entry
        // changes.
        variables[name] = value;
        return 0;
    }
    int GetErrno() override { return 0; }
    void SetErrno(int) override {}
    int RunCommandList(const std::vector<ViVOROValue>& list) override
    {
        commands.push_back(list);
        return commandAnswer;
    }
    int IsNotHelpFile(const std::u16string&) override { return 1; }
    int GetPath(int, char16_t*, int) override { return 0; }
    char16_t Answer1() override { return u'1'; }
    int Alert(const std::u16string& text) override
    {
        // The mark tells an alert from printed text in the shared string.
        printed += u"[alert]" + text;
        return -1;
    }
    void Nothing() override {}
    int Print(const std::u16string& text) override
    {
        printed += text;
        return 0;
    }
    ViVOROEngine* GetEngine() override { return nullptr; }
    void* GetAddOnInterface() override { return api; }
    bool Interrupted() override { return interrupt; }
};
