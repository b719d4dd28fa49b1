#pragma once

class OdDbDatabase;
class OdString;

// The save's own part of the program's editor: after the platform's
// beginSave the editor tells its reactors which file type and version are
// about to be written, and any of them may veto the save then. A save clears
// the veto before it asks and stops, writing nothing, when one was cast.
class CZrSaveEvents
{
public:
    virtual ~CZrSaveEvents() = default;

    void AllowVeto() { m_veto = false; }
    void Veto() { m_veto = true; }
    bool IsVeto() const { return m_veto; }

    // Tells every program reactor (CZrEditorReactor::beginSaveEx).
    virtual void fire_beginSaveEx(OdDbDatabase* database, const OdString& fileName, int fileType, int version) = 0;

private:
    bool m_veto = false;
};

// The registered editor's save part, or null when the registered editor is
// not the program's.
CZrSaveEvents* ProgramSaveEvents();
// For a reactor inside beginSave or beginSaveEx: the save in progress stops.
// False when there is no program editor to tell.
bool VetoSave();
