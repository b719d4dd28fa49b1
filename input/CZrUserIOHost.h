#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"

#include <QtGlobal>

#include <vector>

class CZrDocument;

// What a document's input engine needs of the program around it. The document
// implements it over its command history, its command context and the
// services; tests give their own.
class CZrUserIOHost
{
public:
    virtual ~CZrUserIOHost() = default;
    // Text for the command window, never suppressed (prompts, echoes, messages).
    // A null document prints without one.
    virtual void PutTextToCommandWindow(const CZrString& text, CZrDocument* document) = 0;
    // The nested wait for one answer; null when nobody can answer.
    virtual OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) = 0;
    virtual bool IsQuitting() = 0;
    // Adds an answer to the command the history records, if one is recorded.
    virtual void RecordAnswer(const OdResBufPtr& answer) = 0;
    // A cancelled wait ends the command's repetition.
    virtual void ClearRepeat() = 0;
    virtual void SetInputStateFlag(bool flag) = 0;
    // A message box by Windows style; answers the pressed button's identifier.
    virtual int MessageBox(const CZrString& text, const CZrString& caption, int style) = 0;
    // The file dialog; answers OdRoadResult::kNormal with `path` set, or OdRoadResult::kCancel/OdRoadResult::kError.
    virtual int GetFileName(int* answerKind, CZrString* path, quintptr parent, int type, const CZrString& title,
                            const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                            int* filterIndex, CZrString* chosenFilter, int flags) = 0;
    // The file dialog choosing several files; answers OdRoadResult::kNormal with `paths` filled.
    virtual int GetFileNames(int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                             const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                             int* filterIndex, CZrString* chosenFilter, int flags, int* codePage) = 0;
    // The code page the system runs with, as a drawing code-page id.
    virtual int GetSystemCodePage() = 0;
    virtual bool GetFILEDIA() = 0;
    virtual int GetOSMODE() = 0;
    // Runs an answer (a text or a point) into the document as typed input is
    // run, so the request waiting there takes it: how a tracker ends a wait.
    virtual void RunAnswer(CZrDocument* /*document*/, const OdResBufPtr& /*answer*/) {}
    // The snap aperture in pixels.
    virtual int GetAPERTURE() { return 10; }
};
