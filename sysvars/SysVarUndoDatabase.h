#pragma once

#include <cstdint>

class OdDbDwgFiler;

// The drawing database that receives the undo records of application
// variables: the database of the active document. The variable objects reach
// it only through this interface, so they do not depend on the document and
// database layers, which set the locator once they exist.
class SysVarUndoDatabase
{
public:
    virtual ~SysVarUndoDatabase() = default;
    // The database's write check, run before every record (and also when
    // undo recording is off).
    virtual void assertWriteEnabled(bool autoUndo, bool recordModified) = 0;
    // The open undo step's filer, or null while undo is not recorded.
    virtual OdDbDwgFiler* undoFiler() = 0;
    // The class tag that opens a database record (the platform database's
    // class descriptor); the replay compares it by identity.
    virtual const void* undoClassTag() const = 0;
    // The record just begun notes a value that only the program writes;
    // a database that tells such records apart from the user's changes
    // takes note.
    virtual void noteStateRecord() {}
};

// True for the variables no user sets (their dictionary entry has no
// setter): only the program itself writes them, to note its own state.
bool IsProgramStateVariable(std::uint16_t id);

// Answers the active document's database, or null without an active
// document or without a database.
using SysVarUndoDatabaseLocator = SysVarUndoDatabase* (*)();

// The one locator of the process; the documents layer sets it at start-up
// (and tests set their own). Null means: nothing is recorded.
void SetSysVarUndoDatabaseLocator(SysVarUndoDatabaseLocator locator);
SysVarUndoDatabaseLocator GetSysVarUndoDatabaseLocator();
SysVarUndoDatabase* ActiveSysVarUndoDatabase();

// Starts a variable's undo record in the database: runs the write check
// (whenever there is a database, also when it records no undo), then, when
// undo is recorded, writes the class tag and the id as a signed 16-bit
// opcode and answers the filer for the payload. Null: nothing to record.
// The record of a program state variable is noted as such.
OdDbDwgFiler* BeginSysVarUndoRecord(SysVarUndoDatabase& database, std::uint16_t id);

// Restores the previous locator when it leaves scope.
class ScopedSysVarUndoDatabaseLocator
{
public:
    explicit ScopedSysVarUndoDatabaseLocator(SysVarUndoDatabaseLocator locator)
        : m_previous(GetSysVarUndoDatabaseLocator())
    {
        SetSysVarUndoDatabaseLocator(locator);
    }
    ~ScopedSysVarUndoDatabaseLocator() { SetSysVarUndoDatabaseLocator(m_previous); }
    ScopedSysVarUndoDatabaseLocator(const ScopedSysVarUndoDatabaseLocator&) = delete;
    ScopedSysVarUndoDatabaseLocator& operator=(const ScopedSysVarUndoDatabaseLocator&) = delete;

private:
    SysVarUndoDatabaseLocator m_previous;
};
