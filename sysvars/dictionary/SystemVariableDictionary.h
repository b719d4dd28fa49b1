#pragma once

#include "platform/drawing/OdResBuf.h"

#include <array>

class OdDbDatabase;

// Enters every system variable of the program into the platform's dictionary
// "ODDB_SYSVARDICT", in six groups: MENUNAME (read-only); the application
// variables 3DMSENSITIVITY .. INITGETFLAG; the state variables ACADPREFIX ..
// LASTAPPLOADFOLDER (read-only but EXPERT); the document-held ERRNO .. DBMOD
// (UNDOCTL .. DBMOD read-only); the 32 names the platform defines, taken over
// with their platform accessors kept; the 50 mirrored ATTREQ ..
// DxfTextAdjustAlignment. Each variable's two member pointers are bound right
// after its install. Then RE_INIT moves to the key "RE-INIT" and CTAB gets
// its value mapper.
//
// Runs once at start-up, after the platform is initialised and the
// host-application services exist. Errors of the platform pass through; an
// absent dictionary throws OdError(eNotInitializedYet) and one of another
// class OdError_NotThatKindOfClass.
void registerSystemVariables();

// The value mapper of CTAB: direction 0 turns the current layout's id into
// its name in the layout dictionary, direction 1 a layout's name into its id.
// A value of another kind, or a name the dictionary does not hold, stays as
// it is (the setter then refuses it).
void mapCTABValue(OdDbDatabase* database, OdResBuf* value, int direction);

// One install of the builder: the dictionary key and the read-only mark.
struct SystemVariableInstall
{
    const char16_t* name;
    bool readOnly;
};
inline constexpr int kInstalledSystemVariableCount = 423;
// The installs in the builder's order (RE_INIT under its own name).
const std::array<SystemVariableInstall, kInstalledSystemVariableCount>& SystemVariableInstallOrder();
