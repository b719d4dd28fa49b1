#pragma once

class CZrDocumentManagerImpl;

// The shell's user-interface half of start-up and shut-down, with the parts
// that exist. Starting tells the editor's reactors the current DYNASNAP, OSMODE
// and DYNMODE (will-change and changed each) and LOCKUI (changed), so that
// whatever shows them starts from the values in force; ending closes every
// drawing, the last opened first, while the main window still exists.
void InitializeUserInterfaceSteps();
int UninitializeUserInterfaceSteps(CZrDocumentManagerImpl& documents);
