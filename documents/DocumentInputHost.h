#pragma once

#include "input/CZrUserIOHost.h"

class CZrDocumentImpl;

// A document's input engine reaches the program through its document: the
// command history records answers, the command context forgets a repetition
// on cancel, and the environment's seams reach the command window, the nested
// wait, message boxes and file dialogs.
class DocumentInputHost : public CZrUserIOHost
{
public:
    explicit DocumentInputHost(CZrDocumentImpl& document) : m_document(document) {}

    void PutTextToCommandWindow(const CZrString& text, CZrDocument* document) override;
    OdResBufPtr WaitForAnswer(CZrDocument* document, bool pressPicks, bool releasePicks) override;
    bool IsQuitting() override;
    void RecordAnswer(const OdResBufPtr& answer) override;
    void ClearRepeat() override;
    void SetInputStateFlag(bool flag) override;
    int MessageBox(const CZrString& text, const CZrString& caption, int style) override;
    int GetFileName(int* answerKind, CZrString* path, quintptr parent, int type, const CZrString& title,
                    const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                    int* filterIndex, CZrString* chosenFilter, int flags) override;
    int GetFileNames(int* answerKind, std::vector<CZrString>* paths, int type, const CZrString& title,
                     const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                     int* filterIndex, CZrString* chosenFilter, int flags, int* codePage) override;
    int GetSystemCodePage() override;
    bool GetFILEDIA() override;
    int GetOSMODE() override;
    int GetAPERTURE() override;
    void RunAnswer(CZrDocument* document, const OdResBufPtr& answer) override;

private:
    CZrDocumentImpl& m_document;
};
