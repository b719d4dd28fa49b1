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
#include <optional>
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

// How one read of a request takes its answer.
struct ReadOptions
{
    // Follows the cursor while the read waits.
    CZrTracker* tracker = nullptr;
    // Trackers shown beside it (a snap marker, a frame); null for none.
    std::vector<CZrTracker*>* additional = nullptr;
    // Whether pressing the pick button answers (every request that takes a
    // point), and whether releasing it does (a pick dragged to a corner).
    bool pressPicks = false;
    bool releasePicks = false;
    // Whether blanks stay in the answer instead of ending it.
    bool keepsBlanks = false;
    // Point modifiers typed at the prompt (snaps, filters, FROm) run, and ask
    // their own questions with this tracker.
    bool modifiersOn = false;
    CZrTracker* modifierTracker = nullptr;
};

// The point read loop's settings (points, corners, modifiers' questions,
// selection corners).
struct PointRead
{
    // The point an empty answer gives. Without one an empty answer ends the
    // read as a keyword answer (refused under kNoEmpty).
    const OdGePoint3d* defaultPoint = nullptr;
    // Follows the cursor while the read waits (already wrapped for it).
    CZrTracker* tracker = nullptr;
    // What an answer that is no point is told; empty for the engine's own message.
    CZrString refusal{};
    // Trackers shown beside it.
    std::vector<CZrTracker*>* additional = nullptr;
    // Releasing a dragged pick answers too.
    bool releasePicks = false;
};

// What a file-name request's dialog shows and gives back, by name.
struct FileDialogOptions
{
    // Receives how the dialog was answered; may be null.
    CZrUserIO::_FileNameRetVal* answerKind = nullptr;
    // The window the dialog belongs to; 0 for the main window.
    quintptr parent = 0;
    // Opening, saving, or choosing a folder.
    CZrUserIO::_FileNameType type = CZrUserIO::kOpen;
    CZrString caption{};
    CZrString defaultExtension{};
    // The file types offered, their parts divided by '&'.
    CZrString filter{};
    // Where the dialog starts.
    CZrString initial{};
    // The file type chosen, by index and by text; each may be null.
    int* filterIndex = nullptr;
    CZrString* chosenFilter = nullptr;
    CZrUserIO::_FileNameFlags flags = CZrUserIO::kNoFlags;
};

// What a composed prompt shows beside its text, by name.
struct PromptParts
{
    // The value an empty answer gives, shown as the default; null for none.
    const CZrString* defaultText = nullptr;
    // A note after the prompt, in brackets; null for none.
    const CZrString* note = nullptr;
    // A point prompt lays its options out with a blank after "Options:".
    bool pointPrompt = false;
};

// How an angle request measures: from ANGBASE in the ANGDIR sense, or as an
// orientation from the working plane's X axis counter-clockwise.
enum class AngleMeasure
{
    FromAngleBase,
    Orientation
};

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
    OdString getFilePath(const OdString& prompt, int options = 0, const OdString& dialogCaption = OdString(),
                         const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                         const OdString& filter = OdString(), const OdString& keywords = OdString(),
                         OdEdStringTracker* tracker = nullptr) override;
    OdGePoint3d lastPoint() const override { return OdGePoint3d(); }
    void setLastPoint(const OdGePoint3d&) override {}
    // The drawing's pick-first selection as a platform set when PICKFIRST is 1
    // and something is selected (else null); setting a null set clears it.
    void setPickfirst(OdDbSelectionSet* selectionSet) override;
    OdDbSelectionSetPtr pickfirst() override;
    // Trackers that carry a base point (OdEdBasePoint): a getPoint given one
    // draws the rubber band or the frame from it.
    OdEdPointTrackerPtr createRubberBand(const OdGePoint3d& base, const OdGePoint3d* plane = nullptr) override;
    OdEdPointTrackerPtr createRectFrame(const OdGePoint3d& base, const OdGePoint3d* plane = nullptr) override;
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
    // The requests by named options, which the positional ones (the kernel
    // face and the angle requests) hand over to. A null result fails the
    // request (OdRoadResult::kError) as it does for the positional one.
    int RequestPoint(const CZrString& prompt, OdGePoint3d* result, const RequestOptions<OdGePoint3d>& options) override;
    int RequestCorner(const CZrString& prompt, const OdGePoint3d& firstCorner, OdGePoint3d* result,
                      const RequestOptions<OdGePoint3d>& options) override;
    int RequestDistance(const CZrString& prompt, double* result, const RequestOptions<double>& options) override;
    int RequestAngle(const CZrString& prompt, AngleMeasure measure, double* result,
                     const RequestOptions<double>& options);
    int RequestReal(const CZrString& prompt, double* result, const RequestOptions<double>& options) override;
    int RequestInteger(const CZrString& prompt, int* result, const RequestOptions<int>& options) override;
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
    // A file name typed at the prompt, or chosen in the dialog when `dialog`
    // says so or the answer is "~" (which sets it).
    int RequestFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName, CZrString* result,
                        const FileDialogOptions& options);
    // Several file names the same way; "CODEPAGE" at the prompt picks the
    // code page `codePage` then points to.
    int GetFileNames(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                     std::vector<CZrString>* result, const FileDialogOptions& options, int** codePage);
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
    // `track`, a cursor move (5); OdRoadResult::kNormal, OdRoadResult::kCancel or OdRoadResult::kError.
    int GrRead(int options, int* type, hrt_resbufW* result, bool track);

    // Prints an answer taken from the token queue (never the user's own typing).
    void EchoInput(const OdResBufPtr& answer);
    // A zoom scale: "2", "2X" or "2XP".
    int ParseZoomScale(double* factor, const CZrString& text, CZrView* view) override;

    // The wait for one interactive answer, with the read's trackers, picks and
    // blanks (its modifier settings are the read step's concern).
    void WaitForInput(const ReadOptions& read, OdResBufPtr& answer);

    // Keywords.
    static int ParseKeywordList(const OdString& keywords, CZrKeywordArray& list);
    static int ClarifyKeyword(CZrUserIOImpl* engine, const CZrKeywordsResolver& resolver,
                              const std::vector<std::int32_t>& candidates, CZrString& keyword);
    // Typed text as the read's answer: a point a modifier gave, a keyword, the
    // text itself, or null (no answer yet) when a modifier gave the prompt none.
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
    // OSMODE has become `osmode` (F3, the status bar's toggle, a transparent
    // SETVAR): a request waiting with the running object snaps snaps with
    // the new ones from now on; an override typed at it stays in force.
    void RunningSnapsChanged(int osmode);
    // The trackers a wait shows: its own and those beside it (null for none).
    struct TrackerFrame
    {
        CZrTracker* tracker = nullptr;
        std::vector<CZrTracker*>* additional = nullptr;
    };
    const TrackerFrame& GetShownTrackers() const { return m_shownTrackers; }
    // Takes the shown trackers away and shows `frame`'s instead.
    void ShowTrackers(const TrackerFrame& frame);
    CZrString BuildValueErrorMessage(int kind) const;
    bool IsInsideLimits(const OdGePoint3d& point) const;
    void ShutDown();

    // ---- entity selection
    int RequestSelection(int mode, CZrSelectionSet* set, const SelectionOptions& options) override;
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
    int SelectByMode(int mode, CZrSelectionSetImpl* set, const SelectionOptions& options);
    static bool SelectionPickCallback(const OdResBufPtr& answer, int& code, CZrUserIOImpl* engine);
    // The interactive selection; `firstPoint`, when given, is the first pick.
    int SelectEntities(int mode, CZrSelectionSetImpl* set, const SelectionOptions& options,
                       const OdGePoint3d* firstPoint);
    // A window, crossing or polygon from `first`; of the options only the
    // filter, the points and the trackers count.
    int PolygonSelectionLoop(const OdGePoint3d& first, CZrSelectionSetImpl* set, int mode,
                             const SelectionOptions& options);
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
    // Whether the last answer taken was a click on the view, not typed, read
    // from a script or handed over by a program.
    bool IsAnswerPicked() const { return m_answerPicked; }
    CZrDatabase* GetDatabase() const;

protected:
    // The drafting aids for a point request's pick (not a selection's): the
    // grid for every point, ortho and polar tracking from the base point of
    // a rubber band.
    bool AidCursorPoint(const OdGePoint3d& cursor, OdGePoint3d& aided,
                        std::optional<CZrOtrackCurve>& tracking) override;

private:
    friend class CZrUserIOReadStep;
    // Modifiers ask their nested questions through the point read loop.
    friend class CZrGetPointModifier;
    // One attempt of the read step: a queued token or the wait, then the
    // history record, trimming and the modifier parser. The answer stays null
    // when a point modifier took the answer and gives the request none.
    void ReadStep(const CZrString& prompt, const ReadOptions& read, OdResBufPtr& answer);
    // Takes one answer: a queued token, else the wait; prints the prompt.
    void TakeAnswer(const CZrString& prompt, const ReadOptions& read, OdResBufPtr& answer);
    // The answer to a pause from the parsers around this one's run (a script's next line).
    bool AnswerFromOuterParser(CZrExpressionParser& parser, OdResBufPtr& answer);
    // The attempts of a request for one kind of value, to the code that ends
    // it: each reads an answer as the kind asks (ReadOptions), ends the
    // request on a keyword, a cancel or an error, and has the kind take any
    // other answer or refuse it with a message.
    template <class Kind>
    int RequestLoop(Kind& kind);
    // The frame of a request for a typed value (a text, a keyword, a number):
    // its context, snaps off, the prompt kept, the kind's Begin and End
    // notifications around the loop.
    template <class Kind>
    int TypedValueRequest(const CZrString& prompt, Kind& kind);
    void RecordAnswer(const OdResBufPtr& answer);
    void Print(const CZrString& text, bool withDocument);
    bool IsOutputSuppressed() const;
    // The point read loop every point request and modifier shares: the
    // options' tracker is the wait's own (already wrapped), its base point is
    // not used; `releasePicks` lets a dragged pick's release answer.
    int ReadInput(const CZrString& prompt, OdGePoint3d* result, const PointRead& read);
    // A dialog-mode file-name request's answer: a name queued by a script
    // (OdRoadResult::kNormal with `name`; an empty one is the default, OdRoadResult::kKeywordOrEmpty without one;
    // a queued cancel or error fails with OdRoadResult::kError), or nothing when none is
    // queued and the dialog answers.
    std::optional<int> QueuedFileName(const CZrString& defaultName, CZrString& name);
    int RunFileDialog(const CZrString& defaultName, CZrString* result, const FileDialogOptions& options);
    CZrString PromptLayout(const CZrString& prompt, const PromptParts& parts);
    // A prompt whose default `write` sets out with the drawing's formatter;
    // empty when there is none or it cannot.
    template <class Write>
    CZrString FormattedDefaultPrompt(const CZrString& prompt, bool pointPrompt, Write write);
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
    CZrUserIOHost* m_host;
    OdArray<OdDbObjectId> m_objectIds;
    std::vector<std::unique_ptr<CZrUserIOContext>> m_contexts;
    TrackerFrame m_shownTrackers;
    CZrString m_keywordPromptText;
    bool m_echoSelectionResults = true;
    int m_answerCount = 0;
    bool m_answerPicked = false;
    // The OSMODE the requests took when they began: the running snaps.
    int m_runningSnaps = 0;
    // The code page chosen at a file-names prompt, handed out by pointer.
    int m_chosenCodePage = 0;
};
