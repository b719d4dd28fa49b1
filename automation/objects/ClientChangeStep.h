#pragma once

class CZrDocument;
class OdDbDatabase;

// Opens the undo step of a client's change to `database`, the drawing of
// `document`: a change a client makes is a step of its own, as a typed
// command is, so that UNDO takes it back alone. Inside a running command it
// joins that command's step.
void BeginClientChange(const CZrDocument* document, OdDbDatabase* database);
