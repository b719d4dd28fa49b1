#pragma once

#include "input/CZrUserIOContext.h"
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrInputContextReactor.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrKeywordsResolver.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CZrDatabase;
class CZrDocument;
class CZrExpressionParser;
class CZrUserIOHost;
class CZrSelectionSetImpl;
class OdGeMatrix3d;
struct hrt_resbufW;
class OdGePlane;

// A document's input engine. Whoever needs an answer from the user asks it for
// a point, number, text, keyword, distance or file name; it shows the prompt,
// takes the next queued token of the chained parser or waits in the nested
// loop, checks the answer (asking again with a message when it refuses one),
// echoes a queued answer, tells the input-context reactors and returns the
// result code. The document owns it; reference counting does nothing.
class CZrUserIOImpl : public CZrUserIO, public CZrInputPointManagerImpl
{
public:
    CZrUserIOImpl(CZrDocument* document, CZrUserIOHost* host);
    ~CZrUserIOImpl() override;

    void addRef() override {}
    void release() override {}

    // ---- the drawing platform's face
    int getKeyword(const OdString& prompt, const OdString& keywords, int defIndex = -1, int options = 0,
                   OdEdIntegerTracker* tracker = nullptr) override;
    int getInt(const OdString& prompt, int options = 0, int defVal = 0, const OdString& keywords = OdString(),
               OdEdIntegerTracker* tracker = nullptr) override;
    double getReal(const OdString& prompt, int options = 0, double defVal = 0.0, const OdString& keywords = OdString(),
                   OdEdRealTracker* tracker = nullptr) override;
    OdString getString(const OdString& prompt, int options = 0, const OdString& defVal = OdString(),
                       const OdString& keywords = OdString(), OdEdStringTracker* tracker = nullptr) override;
    void putString(const OdString& text) override;
    // How many messages commands have put so far: a command that fails having
    // said nothing is reported with its error's own text.
    std::uint64_t GetMessageCount() const { return m_messageCount; }
    OdString getFilePath(const OdString& prompt, int options = 0, const OdString& dialogCaption = OdString(),
                         const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                         const OdString& filter = OdString(), const OdString& keywords = OdString(),
                         OdEdStringTracker* tracker = nullptr) override;
    OdGePoint3d lastPoint() const override { return OdGePoint3d(); }
    void setLastPoint(const OdGePoint3d&) override {}
    void setPickfirst(OdDbSelectionSet*) override {}
    OdDbSelectionSetPtr pickfirst() override { return OdDbSelectionSetPtr(); }
    OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&, const OdGePoint3d* = nullptr) override
    {
        return OdEdPointTrackerPtr();
    }
    OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&, const OdGePoint3d* = nullptr) override
    {
        return OdEdPointTrackerPtr();
    }
    OdGePoint3d getPoint(const OdString& prompt, int options = 0, const OdGePoint3d* defVal = nullptr,
                         const OdString& keywords = OdString(), OdEdPointTracker* tracker = nullptr) override;
    double getAngle(const OdString& prompt, int options = 0, double defVal = 0.0, const OdString& keywords = OdString(),
                    OdEdRealTracker* tracker = nullptr) override;
    double getDist(const OdString& prompt, int options = 0, double defVal = 0.0, const OdString& keywords = OdString(),
                   OdEdRealTracker* tracker = nullptr) override;
    OdCmColor getColor(const OdString&, int = 0, const OdCmColor* = nullptr, const OdString& = OdString(),
                       OdEdColorTracker* = nullptr) override
    {
        return OdCmColor();
    }
    OdDbSelectionSetPtr select(const OdString& prompt, int options = 0, const OdDbSelectionSet* defVal = nullptr,
                               const OdString& keywords = OdString(), OdEdSSetTracker* tracker = nullptr) override;
    // The common end of the platform face: true for a value, an empty answer or a
    // keyword outside `keywords`; OdEdKeyword for one of them; OdEdCancel.
    bool CheckUserInputResult(int code, const CZrKeywordArray& keywords);

    // ---- the kernel face
    int GetInput(CZrString& text) override;
    const CZrString& GetLastInputRef() const { return m_lastInput; }
    CZrString& GetLastInputRef() { return m_lastInput; }
    int GetPoint(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d* basePoint,
                 OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message, bool lineFlag,
                 std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) override;
    int GetString(int spacesAllowed, const CZrString& prompt, const CZrString& defaultText, CZrString& result,
                  CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional) override;
    int GetKeyword(const CZrString& prompt, const CZrString& defaultText, CZrString& result, CZrEdInputTracker* tracker,
                   std::vector<CZrTracker*>* additional) override;
    int GetReal(const CZrString& prompt, const double* defaultValue, double* result, const double* range,
                CZrEdInputTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional) override;
    int GetInteger(const CZrString& prompt, const int* defaultValue, int* result, const int* range,
                   CZrEdInputTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional) override;
    // An angle typed in the drawing's angular units or shown by two points
    // (one after a base point), in radians. GetAngle measures it from ANGBASE
    // in the ANGDIR sense, GetOrientation from the working plane's X axis
    // counter-clockwise. A plane, when given, becomes the working plane.
    int GetAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint, double* result,
                 int unused, CZrEdInputTracker* tracker, const CZrString& message, int unused2,
                 std::vector<CZrTracker*>* additional, const OdGePlane* plane);
    // GetAngle for an angle that lies in a plane (the working plane when
    // none): the default and the answer are measured in the plane's frame.
    int GetPlaneAngle(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint, double* result,
                      int unused, CZrEdInputTracker* tracker, const CZrString& message, int flags,
                      std::vector<CZrTracker*>* additional, const OdGePlane* plane);
    int GetOrientation(const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                       double* result, int unused, CZrEdInputTracker* tracker, const CZrString& message, int unused2,
                       std::vector<CZrTracker*>* additional, const OdGePlane* plane);
    // A variable that moves the coordinate system or the snap grid changed:
    // every active context works its grid-snap data out again.
    void ResetGridSnapFlags();
    int GetCorner(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d& firstCorner,
                  OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message,
                  std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) override;
    int GetDistance(const CZrString& prompt, const double* defaultValue, const OdGePoint3d* basePoint, double* result,
                    const double* range, CZrEdInputTracker* tracker, const CZrString& message, bool lineFlag,
                    std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) override;
    int GetFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName, _FileNameRetVal* retVal,
                    CZrString* result, quintptr parent, _FileNameType type, const CZrString& caption,
                    const CZrString& defaultExtension, const CZrString& filter, const CZrString& initial,
                    int* filterIndex, CZrString* chosenFilter, _FileNameFlags flags, int unused) override;
    int GetFileNames(bool* dialog, const CZrString& prompt, const CZrString& defaultName, _FileNameRetVal* retVal,
                     std::vector<CZrString>* result, quintptr parent, _FileNameType type, const CZrString& caption,
                     const CZrString& defaultExtension, const CZrString& filter, const CZrString& initial,
                     int* filterIndex, CZrString* chosenFilter, _FileNameFlags flags, int unused, int** codePage);
    int MessageBoxPrompt(bool realBox, const CZrString& text, const CZrString& caption, int style) override;

    void InitGet(int options, const CZrKeywordArray& keywords) override;
    void InitGet(int options, const std::vector<CZrString>& global, const std::vector<CZrString>& local) override;
    void InitGet(int options) override;
    CZrUnitsFormatter* GetUnitsFormatter() override;
    CZrUnitsFormatter* GetDatabaseUnitsFormatter() { return GetUnitsFormatter(); }
    void SetKeywordPromptText(const CZrString& text) override { m_keywordPromptText = text; }
    void SetSelectionResultsEcho(bool echo) { m_echoSelectionResults = echo; }

    CZrString BuildPromptWithNote(const CZrString& prompt, const CZrString& note) override;
    CZrString BuildPrompt(const CZrString& prompt) override;
    CZrString BuildPointPrompt(const CZrString& prompt, const OdGePoint3d* defaultPoint) override;
    CZrString BuildPoint2dPrompt(const CZrString& prompt, const OdGePoint2d* defaultPoint) override;
    CZrString BuildStringPromptWithNote(const CZrString& prompt, const CZrString* defaultText,
                                        const CZrString& note) override;
    CZrString BuildStringPrompt(const CZrString& prompt, const CZrString* defaultText) override;
    CZrString BuildDistancePrompt(const CZrString& prompt, const double* defaultValue) override;
    CZrString BuildRealPrompt(const CZrString& prompt, const double* defaultValue) override;
    CZrString BuildAnglePrompt(const CZrString& prompt, const double* defaultValue, bool flag) override;
    CZrString BuildIntegerPromptWithNote(const CZrString& prompt, const int* defaultValue,
                                         const CZrString& note) override;
    CZrString BuildIntegerPrompt(const CZrString& prompt, const int* defaultValue) override;
    CZrString BuildConfirmPrompt(const CZrString& subject, const CZrString* defaultText) override;
    CZrString BuildOptionPrompt(const CZrString* defaultText, const CZrString* prompt) override;

    // ---- add-on input
    // One answer of any kind as a new list of add-on records (the caller frees
    // it): a number, a point in world and UCS coordinates, a text, a cancel or
    // an error, each with its kind codes. Null only when memory runs out.
    hrt_resbufW* GetUserInput(const CZrString& prompt, int options);
    // The next raw input event: a key (type 2), a text (2), a pick (3) or, with
    // `track`, a cursor move (5); kNormal, kCancel or kError.
    int GrRead(int options, int* type, hrt_resbufW* result, bool track);

    // Prints an answer taken from the token queue (never the user's own typing).
    void EchoInput(const OdResBufPtr& answer);
    // A zoom scale: "2", "2X" or "2XP".
    int ParseZoomScale(double* factor, const CZrString& text, CZrView* view) override;

    // The wait for one interactive answer, and the bare read without prompt.
    void WaitForInput(int pressPick, int releasePick, bool whiteSpace, CZrTracker* tracker, OdResBufPtr& answer,
                      std::vector<CZrTracker*>* additional);
    void ReadAnyInput(int pressPick, bool whiteSpace, CZrTracker* tracker, OdResBufPtr& answer,
                      std::vector<CZrTracker*>* additional);

    // Keywords.
    static int ParseKeywordList(const OdString& keywords, CZrKeywordArray& list);
    static int ClarifyKeyword(CZrUserIOImpl* engine, const CZrKeywordsResolver& resolver,
                              const std::vector<std::int32_t>& candidates, CZrString& keyword);
    OdResBufPtr ParseInputModifier(const CZrString& text, CZrTracker* tracker, std::vector<CZrTracker*>* additional,
                                   bool modifiersOn);
    CZrKeywordsResolver& GetKeywordsResolver() { return m_resolver; }

    // Contexts and state.
    CZrUserIOContext* GetCurrentContext() override;
    const CZrUserIOContext* GetCurrentContext() const override;
    int GetInputContextCount() const override { return int(m_contexts.size()); }
    bool IsPending() const override { return CZrInputPointManagerImpl::IsPending(); }
    bool IsPendingInput() const override { return IsPending(); }
    int GetCurrentInputOptions() const;
    bool IsSelectingEntities() const;
    // The set a selection request is filling (null outside one), which the
    // view shows highlighted as it grows.
    CZrSelectionSet* GetRequestSelectionSet() const;
    bool IsPickingSingleEntity() const;
    bool IsPickingNestedEntity() const;
    bool IsEnteringPolygon() const;
    const CZrString& GetCurrentPrompt() const { return m_currentPrompt; }
    void SetCurrentPrompt(const CZrString& prompt) { m_currentPrompt = prompt; }
    CZrDocument* GetDocument() const { return m_document; }
    OdArray<OdDbObjectId>& GetObjectIdArray() { return m_objectIds; }
    void SetObjectIdArray(const OdArray<OdDbObjectId>& ids);
    void PushInputContext();
    void PopInputContext();
    void PushTrackers(CZrTracker* tracker, std::vector<CZrTracker*>* additional);
    void PopTrackers(CZrTracker* tracker, std::vector<CZrTracker*>* additional);
    CZrString BuildValueErrorMessage(int kind) const;
    bool IsInsideLimits(const OdGePoint3d& point) const;
    void ShutDown();

    // ---- entity selection
    int SSGet(int mode, CZrSelectionSet* set, int keywordBits, const CZrString& entitiesPrompt,
              const CZrString& removePrompt, const hrt_resbufW* filter, std::vector<OdGePoint3d>* points, int single,
              int removeFlags, std::vector<CZrTracker*>* additional) override;
    int SelectFromPoint(const OdGePoint3d& point, CZrSelectionSet* set) override;
    CZrSelectionSet* GetPickFirstSelection() override;
    int Entsel(const CZrString& prompt, CZrSelectionSet* set, const hrt_resbufW* filter, OdGePoint3d& point,
               bool& pointReturned, int flags, int removeFlags, std::vector<CZrTracker*>* additional);
    int Nentsel(const CZrString& prompt, CZrSelectionSet* set, const hrt_resbufW* filter, OdGePoint3d& point,
                int usePoint, OdGeMatrix3d& transform, OdArray<OdDbObjectId>& containers, int flags, int removeFlags,
                std::vector<CZrTracker*>* additional);
    int SelectByMode(int mode, const CZrString& entitiesPrompt, const CZrString& removePrompt, CZrSelectionSetImpl* set,
                     const hrt_resbufW* filter, std::vector<OdGePoint3d>* points, int keywordBits, int single,
                     int removeFlags, std::vector<CZrTracker*>* additional, bool impliedAllowed);
    static bool SelectionPickCallback(const OdResBufPtr& answer, int& code, CZrUserIOImpl* engine);
    int SelectEntities(const CZrString& entitiesPrompt, const CZrString& removePrompt, int mode,
                       CZrSelectionSetImpl* set, const hrt_resbufW* filter, std::vector<OdGePoint3d>* points,
                       int keywordBits, int single, int removeFlags, std::vector<CZrTracker*>* additional,
                       bool impliedAllowed, const OdGePoint3d* firstPoint);
    int PolygonSelectionLoop(const OdGePoint3d& first, CZrSelectionSetImpl* set, int mode, const hrt_resbufW* filter,
                             std::vector<OdGePoint3d>* points, std::vector<CZrTracker*>* additional);
    // PICKBOX in drawing units of the active view.
    double GetPickAperture();

    // ---- notifications to the input-context reactors
    void FireBeginQuiescentState();
    void FireEndQuiescentState();
    void FireBeginGetPoint();
    void FireEndGetPoint(int status, const OdGePoint3d& point);
    void FireBeginGetAngle();
    void FireEndGetAngle(int status, double angle);
    void FireBeginGetDistance();
    void FireEndGetDistance(int status, double distance);
    void FireBeginGetOrientation();
    void FireEndGetOrientation(int status, double angle);
    void FireBeginGetCorner();
    void FireEndGetCorner(int status, const OdGePoint3d& corner);
    void FireBeginGetScaleFactor();
    void FireEndGetScaleFactor(int status, double factor);
    void FireBeginGetString();
    void FireEndGetString(int status, const CZrString& text);
    void FireBeginGetKeyword();
    void FireEndGetKeyword(int status, const CZrString& keyword);
    void FireBeginGetInteger();
    void FireEndGetInteger(int status, int value);
    void FireBeginGetFileName();
    void FireEndGetFileName(int status, const CZrString& name);
    void FireBeginGetColor();
    void FireEndGetColor(int status, int colour);
    void FireBeginGetReal();
    void FireEndGetReal(int status, double value);
    void FireBeginEntsel();
    void FireEndEntsel(int status, const OdArray<OdDbObjectId>& ids);
    void FireBeginNentsel();
    void FireEndNentsel(int status, const OdDbObjectId& id);
    void FireBeginSSGet();
    void FireEndSSGet(int status, const OdArray<OdDbObjectId>& ids);

    CZrUserIOHost* GetHost() const { return m_host; }
    // How many answers the requests have taken so far; the command parser stops
    // repeating a command that asked for nothing.
    int GetAnswerCount() const { return m_answerCount; }
    CZrDatabase* GetDatabase() const;

private:
    friend class CZrUserIOReadStep;
    // Modifiers ask their nested questions through the point read loop.
    friend class CZrGetPointModifier;
    // One attempt of the read step: a queued token or the wait, then the
    // history record, trimming and the modifier parser.
    void ReadStep(const CZrString& prompt, CZrTracker* tracker, std::vector<CZrTracker*>* additional, int pressPick,
                  int releasePick, bool whiteSpace, CZrTracker* modifierTracker, bool modifiersOn, OdResBufPtr& answer);
    // Takes one answer: a queued token, else the wait; prints the prompt.
    void TakeAnswer(const CZrString& prompt, CZrTracker* tracker, std::vector<CZrTracker*>* additional, int pressPick,
                    int releasePick, bool whiteSpace, OdResBufPtr& answer);
    void RecordAnswer(const OdResBufPtr& answer);
    void Print(const CZrString& text, bool withDocument);
    bool IsOutputSuppressed() const;
    // The request around the angle read loop, and the loop both angle
    // requests share (`orientation` picks GetOrientation's behaviour).
    int AngleRequest(bool orientation, const CZrString& prompt, const double* defaultAngle,
                     const OdGePoint3d* basePoint, double* result, CZrEdInputTracker* tracker, const CZrString& message,
                     std::vector<CZrTracker*>* additional, const OdGePlane* plane);
    int ReadAngle(bool orientation, const CZrString& prompt, const double* defaultAngle, const OdGePoint3d* basePoint,
                  double* result, CZrEdInputTracker* tracker, const CZrString& message,
                  std::vector<CZrTracker*>* additional);
    int ReadInput(bool releasePick, const CZrString& prompt, const OdGePoint3d* defaultPoint, OdGePoint3d* result,
                  CZrTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional);
    int RunFileDialog(bool* dialog, const CZrString& defaultName, _FileNameRetVal* retVal, CZrString* result,
                      quintptr parent, _FileNameType type, const CZrString& caption, const CZrString& defaultExtension,
                      const CZrString& filter, const CZrString& initial, int* filterIndex, CZrString* chosenFilter,
                      _FileNameFlags flags);
    CZrString PromptLayout(const CZrString& defaultText, bool hasDefault, const CZrString& prompt,
                           const CZrString* note, bool pointBuilder);
    template <class Notify>
    void Broadcast(Notify notify);
    void PrintSelectionResults(CZrSelectionSetImpl* set);
    int SelectionVariable(const char16_t* name, int fallback) const;
    int KeywordStep(const CZrKeywordsResolver& selection, const CZrString& message, CZrSelectionSetImpl* set,
                    const hrt_resbufW* filter, int& currentMode, bool& single, bool& multiple,
                    std::vector<OdArray<OdDbObjectId>>& undo);

    CZrKeywordsResolver m_resolver;
    CZrString m_lastInput;
    CZrString m_currentPrompt;
    CZrDocument* m_document;
    std::uint64_t m_messageCount = 0;
    CZrUserIOHost* m_host;
    OdArray<OdDbObjectId> m_objectIds;
    std::vector<std::unique_ptr<CZrUserIOContext>> m_contexts;
    std::vector<std::pair<std::vector<CZrTracker*>*, CZrTracker*>> m_trackerStack;
    CZrString m_keywordPromptText;
    bool m_echoSelectionResults = true;
    int m_answerCount = 0;
    // The code page chosen at a file-names prompt, handed out by pointer.
    int m_chosenCodePage = 0;
};
