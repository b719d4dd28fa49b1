#pragma once

#include <cstdint>
#include <vector>

struct IUnknown;
class CZrString;
class CZrUnitsFormatter;

// The host side of VSTA projects as modules outside the program see it:
// the integration object hands out the set-up and the hook-up objects.

// What a caller passes to CZrVSTASetup::SetContext; the host reads only the
// host id, the record's fourth field.
struct CZrVSTAContext
{
    std::uint32_t size = sizeof(CZrVSTAContext);
    std::uint32_t version = 0;
    std::uint32_t flags = 0;
    const char16_t* hostId = nullptr;
};

// One recorded command: given the drawing's units formatter it yields its
// command text, or answers false when it has none.
class CZrVSTACommandItem
{
public:
    virtual ~CZrVSTACommandItem() = default;
    virtual bool GetCommandText(CZrUnitsFormatter* formatter, CZrString& text) const = 0;
};

class IEmitter
{
public:
    virtual ~IEmitter() = default;
    virtual void Emit(const std::vector<const CZrVSTACommandItem*>& items) = 0;
};

class CZrVSTASetup
{
public:
    virtual ~CZrVSTASetup() = default;
    virtual bool SetContext(const CZrVSTAContext* context) = 0;
    virtual bool SetupHost(bool forceUpdate) = 0;
    virtual bool BuildShortcutPaths() = 0;
    virtual bool CreateShortcuts() = 0;
    virtual bool CleanShortcuts() = 0;
};

class CZrVSTAHookup
{
public:
    virtual ~CZrVSTAHookup() = default;
    virtual bool Load(IUnknown* application, const char16_t* hostId) = 0;
    virtual void Unload() = 0;
    // The caller owns the array and its texts and frees them with delete[].
    virtual void GetMacros(char16_t*** names, int* count) = 0;
    virtual void ExecuteMacro(const char16_t* name) = 0;
    virtual void EditMacro(const char16_t* name) = 0;
    virtual IEmitter* StartMacroRecording() = 0;
    virtual void StopMacroRecording(IEmitter* emitter) = 0;
};

class CZrVSTA
{
public:
    virtual ~CZrVSTA() = default;
    virtual bool IsStarted() const = 0;
    virtual CZrVSTASetup* GetSetup() = 0;
    virtual CZrVSTAHookup* GetHookup() = 0;
};
