#pragma once

#include "platform/kernel/CZrString.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CZrDocument;
class OdRxObject;

// What the add-on application records and their registry use of a document's
// add-on interface object. Result codes: kNormal success, kError no LISP engine
// or another error.
class AddOnDocumentInterface
{
public:
    virtual ~AddOnDocumentInterface() = default;

    // Loads a LISP file into the document's LISP engine. The name travels as
    // data; it is never pasted into LISP source.
    virtual int LoadLispFileW(const CZrString& file) = 0;
    virtual int LoadAddOnW(const CZrString& file) = 0;
    virtual int UnloadAddOnW(const CZrString& file) = 0;
    // Tells every loaded add-on library about an event (code and one text).
    virtual int NotifyAddOns(int code, const CZrString& text) = 0;
    // The document's drawing, or null when none is attached.
    virtual OdRxObject* GetDatabaseIfAny() = 0;
};

// The rest of the program as the registry sees it. Every member may be left
// empty; the registry then does without that part (no add-on interface, no
// LISP kernel, no customisation groups, no start-up script...).
struct AddOnApplicationEnvironment
{
    // The add-on interface object of a document, or null.
    std::function<AddOnDocumentInterface*(CZrDocument*)> addOnInterface;
    // Tells the document's LISP kernel that the document starts.
    std::function<void(CZrDocument*)> notifyDocumentStart;
    // Finds an application file along the profile's support paths and the
    // program folder only (never the working folder or a drawing's folder);
    // with `report` set a miss is printed once per name. Empty when not found.
    std::function<CZrString(const CZrString& name, bool report, OdRxObject* database)> findApplicationFile;
    // The script named on the command line (already resolved), or empty.
    std::function<CZrString()> startupScriptPath;
    // Runs a script file in the document as a separate path item, so the path
    // cannot add commands of its own.
    std::function<void(CZrDocument*, const CZrString& script)> runScript;
    // The files of the customisation groups, in the model's group order.
    std::function<QStringList()> menuGroupFiles;
    // The open documents by index, and the active one.
    std::function<std::vector<CZrDocument*>()> documents;
    std::function<CZrDocument*()> activeDocument;
    // The drawing's LISP auto-load value (LSPALOAD) of a document's database.
    std::function<CZrString(CZrDocument*)> lispAutoLoad;
    // ERRNO of the active document's drawing; none without such a drawing.
    std::function<std::optional<int>()> activeDrawingErrno;
    // The program's name for the file-dialog filter.
    std::function<CZrString()> programName;
};

// An environment filled from the application services registered with the
// kernel: file finding, documents, the script command, drawing variables and
// the program name. The add-on interface, the LISP kernel, the start-up
// script path and the customisation groups are left for the owner to add.
AddOnApplicationEnvironment ServicesAddOnApplicationEnvironment();
