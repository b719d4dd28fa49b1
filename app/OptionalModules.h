#pragma once

#include <QLibrary>

#include <cstdint>
#include <memory>

// The objects of the two optional modules, as their single exports return them.
class CZrARX
{
public:
    virtual ~CZrARX() = default;
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
};

class CZrMFCUIApp
{
public:
    virtual ~CZrMFCUIApp() = default;
    virtual bool IsActive() = 0;
    virtual void Unused() = 0;
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual void Forward5(int32_t value) = 0;
    virtual int32_t Forward6(int32_t value) = 0;
    virtual int32_t Forward7(int32_t value) = 0;
    virtual int32_t Forward8(int32_t value) = 0;
};

// Loads an optional module from the program's folder only ("NAME.DLL" is
// libNAME.so there); never from the search path or the working folder.
std::unique_ptr<QLibrary> LoadLibraryIfExists(const QString& moduleName, const QString& programFolder);

// The extended-API module. Without its library every operation does nothing.
class CZrExtendedApiModule
{
public:
    explicit CZrExtendedApiModule(QString programFolder = QString());
    virtual ~CZrExtendedApiModule();

    bool Load();
    void Unload();
    CZrARX* GetExtendedApi() const;
    void Initialize();
    void Uninitialize();
    bool IsInitialized() const { return (m_state & 1u) != 0; }
    void SetInitialized(bool on) { m_state = on ? (m_state | 1u) : (m_state & ~1u); }

private:
    QString m_programFolder;
    std::unique_ptr<QLibrary> m_library;
    uint32_t m_state = 0;
};

// The user-interface module of the other platform's toolkit. It cannot exist on
// Linux, so on this platform the wrapper stays empty unless a module of that
// name is installed beside the program.
class CZrMFCUIImpl
{
public:
    explicit CZrMFCUIImpl(QString programFolder = QString());
    virtual ~CZrMFCUIImpl();
    virtual bool Load();
    virtual void Unload();
    virtual bool IsActive();
    virtual void Initialize();
    virtual void Uninitialize();
    virtual void Forward5(int32_t value);
    virtual int32_t Forward6(int32_t value);
    virtual int32_t Forward7(int32_t value);
    virtual int32_t Forward8(int32_t value);
    virtual CZrMFCUIApp* GetMFCUIApp();

private:
    QString m_programFolder;
    std::unique_ptr<QLibrary> m_library;
};
