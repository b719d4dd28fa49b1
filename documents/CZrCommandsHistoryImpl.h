#pragma once

#include "documents/CZrHistoryList.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrCommandToken.h"
#include "platform/kernel/CZrInputContextReactor.h"

#include <array>

class CZrDocumentImpl;

// A document's memory of what the user typed: the commands started at the
// command prompt (for an empty Enter and PREVCMD) and one list of answers per
// kind of input (for the Up and Down keys of the command line).
class CZrCommandsHistoryImpl : public CZrInputContextReactor
{
public:
    enum InputKind : int
    {
        kCommandPrompt = 0,
        kPoint = 1,
        kAngle = 2,
        kDistance = 3,
        kOrientation = 4,
        kUnused = 5,
        kScaleFactor = 6,
        kString = 7,
        kKeyword = 8,
        kColor = 9,
        kInteger = 10,
        kReal = 11,
        kInputKindCount = 12
    };

    explicit CZrCommandsHistoryImpl(CZrDocumentImpl& document);

    // Called by the command parser for each command-name and LISP token before it runs.
    void RecordToken(const CZrCommandToken& token);

    bool GetPreviousInput(OdResBufPtr& out, bool moveTracker);
    bool GetNextInput(OdResBufPtr& out, bool moveTracker);
    void GetLastCommand(CZrString& out);
    // The last command a running script started at its command prompt, which
    // a blank line of the script repeats (the script's commands stay out of
    // the typed history, whose last command is the one that ran the script).
    const CZrString& LastScriptCommand() const { return m_lastScriptCommand; }
    void ForgetScriptCommand() { m_lastScriptCommand = CZrString(); }
    void Clear();

    // Begin makes the kind's list current; End records a normal answer in the
    // kind's list and ends the input.
    void BeginInput(InputKind kind);
    // Ends a request; the list's copy of the answer is made only when it is kept.
    template <class MakeValue>
    void EndInput(InputKind kind, int resultCode, MakeValue&& makeValue)
    {
        if (Keeps(kind, resultCode))
            m_inputLists[kind].Add(makeValue());
        EndRequest();
    }

    // The document's input engine announces every request here.
    void BeginQuiescentState() override;
    void EndQuiescentState() override;
    void BeginGetPoint(CZrUserIO*) override { BeginInput(kPoint); }
    void EndGetPoint(int result, CZrUserIO*, const OdGePoint3d& point) override
    {
        EndInput(kPoint, result, [&] { return OdResBuf::newRb(OdResBuf::kRtPoint3d, point); });
    }
    void BeginGetCorner(CZrUserIO*) override { BeginInput(kPoint); }
    void EndGetCorner(int result, CZrUserIO*, const OdGePoint3d& point) override
    {
        EndInput(kPoint, result, [&] { return OdResBuf::newRb(OdResBuf::kRtPoint3d, point); });
    }
    void BeginGetAngle(CZrUserIO*) override { BeginInput(kAngle); }
    void EndGetAngle(int result, CZrUserIO*, double value) override
    {
        EndInput(kAngle, result, [&] { return OdResBuf::newRb(OdResBuf::kRtAngle, value); });
    }
    void BeginGetDistance(CZrUserIO*) override { BeginInput(kDistance); }
    void EndGetDistance(int result, CZrUserIO*, double value) override
    {
        EndInput(kDistance, result, [&] { return OdResBuf::newRb(OdResBuf::kRtDouble, value); });
    }
    void BeginGetOrientation(CZrUserIO*) override { BeginInput(kOrientation); }
    void EndGetOrientation(int result, CZrUserIO*, double value) override
    {
        EndInput(kOrientation, result, [&] { return OdResBuf::newRb(OdResBuf::kRtAngle, value); });
    }
    void BeginGetScaleFactor(CZrUserIO*) override { BeginInput(kScaleFactor); }
    void EndGetScaleFactor(int result, CZrUserIO*, double value) override
    {
        EndInput(kScaleFactor, result, [&] { return OdResBuf::newRb(OdResBuf::kRtDouble, value); });
    }
    void BeginGetString(CZrUserIO*) override { BeginInput(kString); }
    void EndGetString(int result, CZrUserIO*, const CZrString& value) override
    {
        EndInput(kString, result, [&] { return OdResBuf::newRb(OdResBuf::kRtString, OdString(value.str())); });
    }
    void BeginGetKeyword(CZrUserIO*) override { BeginInput(kKeyword); }
    void EndGetKeyword(int result, CZrUserIO*, const CZrString& value) override
    {
        EndInput(kKeyword, result, [&] { return OdResBuf::newRb(OdResBuf::kRtString, OdString(value.str())); });
    }
    void BeginGetInteger(CZrUserIO*) override { BeginInput(kInteger); }
    void EndGetInteger(int result, CZrUserIO*, int value) override
    {
        EndInput(kInteger, result, [&] { return OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(value)); });
    }
    void BeginGetColor(CZrUserIO*) override { BeginInput(kColor); }
    void EndGetColor(int result, CZrUserIO*, int value) override
    {
        EndInput(kColor, result, [&] { return OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(value)); });
    }
    void BeginGetReal(CZrUserIO*) override { BeginInput(kReal); }
    void EndGetReal(int result, CZrUserIO*, double value) override
    {
        EndInput(kReal, result, [&] { return OdResBuf::newRb(OdResBuf::kRtDouble, value); });
    }

    bool IsRecording() const { return m_recording; }
    const CZrHistoryList<CZrString>& GetEnteredCommands() const { return m_enteredCommands; }
    const CZrHistoryList<OdResBufPtr>& GetInputList(InputKind kind) const { return m_inputLists[kind]; }
    // The point a recall last brought back at a point prompt, or null.
    const OdResBufPtr& GetLastRecalledPoint() const { return m_lastRecalledPoint; }

private:
    using InputList = CZrHistoryList<OdResBufPtr>;
    // Whether the recall list of `kind` keeps an answer that ended with `resultCode`.
    bool Keeps(InputKind kind, int resultCode) const;
    void EndRequest();
    bool Step(OdResBufPtr& out, bool back, bool moveTracker);
    // The waiting prompt's own spelling of a recorded keyword; false when the
    // prompt does not offer it.
    bool FindLocalKeyword(const CZrString& stored, CZrString& local) const;

    CZrDocumentImpl& m_document;
    CZrHistoryList<CZrString> m_enteredCommands;
    std::array<InputList, kInputKindCount> m_inputLists;
    bool m_recording = true;
    InputList* m_current = nullptr;
    OdResBufPtr m_lastRecalledPoint;
    CZrString m_lastScriptCommand;
};
