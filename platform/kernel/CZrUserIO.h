#pragma once

#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrKeywordArray.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/RequestOptions.h"

#include <QtGlobal>

#include <vector>

class CZrEdInputTracker;
class CZrSelectionSet;
struct hrt_resbufW;
class CZrTracker;
class CZrUnitsFormatter;
class CZrView;

// The kernel face of a document's input engine. Requests answer a result code
// of OdRoadResult: kNormal done, kError error, kCancel cancelled, kKeywordOrEmpty
// a keyword or an empty answer (the text is read back with GetInput), kNone a
// request that ended without a value. InitGet arms the next request only.
// The drawing platform's face (OdDbUserIO) reports the same outcomes as values
// and exceptions.
class CZrUserIO : public OdDbUserIO
{
public:
    // Option bits of InitGet.
    static constexpr int kNoEmpty = 0x01;
    static constexpr int kNoZero = 0x02;
    static constexpr int kNoNegative = 0x04;
    static constexpr int kNoLimitsCheck = 0x08;
    static constexpr int kDashed = 0x20;
    static constexpr int kNoZ = 0x40;
    static constexpr int kArbitraryText = 0x80;

    // The file-name dialog's kinds, as the dialog library numbers them.
    enum _FileNameType : int
    {
        kOpen = 2,
        kSave = 4,
        kFolder = 258
    };
    enum _FileNameFlags : int
    {
        kNoFlags = 0
    };
    using _FileNameRetVal = int;

    virtual int GetInput(CZrString& text) = 0;
    virtual int GetPoint(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d* basePoint,
                         OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message, bool lineFlag,
                         std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) = 0;
    virtual int GetString(int spacesAllowed, const CZrString& prompt, const CZrString& defaultText, CZrString& result,
                          CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional) = 0;
    virtual int GetKeyword(const CZrString& prompt, const CZrString& defaultText, CZrString& result,
                           CZrEdInputTracker* tracker, std::vector<CZrTracker*>* additional) = 0;
    virtual int GetReal(const CZrString& prompt, const double* defaultValue, double* result, const double* range,
                        CZrEdInputTracker* tracker, const CZrString& message, std::vector<CZrTracker*>* additional) = 0;
    virtual int GetInteger(const CZrString& prompt, const int* defaultValue, int* result, const int* range,
                           CZrEdInputTracker* tracker, const CZrString& message,
                           std::vector<CZrTracker*>* additional) = 0;
    virtual int GetCorner(const CZrString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d& firstCorner,
                          OdGePoint3d* result, CZrEdInputTracker* tracker, const CZrString& message,
                          std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) = 0;
    virtual int GetDistance(const CZrString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                            double* result, const double* range, CZrEdInputTracker* tracker, const CZrString& message,
                            bool lineFlag, std::vector<CZrTracker*>* additional, const OdGePoint3d* workingPlane) = 0;
    // The same requests by named options, which the positional ones hand
    // over to. A null result fails the request (kError).
    virtual int RequestPoint(const CZrString& prompt, OdGePoint3d* result,
                             const RequestOptions<OdGePoint3d>& options) = 0;
    virtual int RequestCorner(const CZrString& prompt, const OdGePoint3d& firstCorner, OdGePoint3d* result,
                              const RequestOptions<OdGePoint3d>& options) = 0;
    virtual int RequestDistance(const CZrString& prompt, double* result, const RequestOptions<double>& options) = 0;
    virtual int RequestReal(const CZrString& prompt, double* result, const RequestOptions<double>& options) = 0;
    virtual int RequestInteger(const CZrString& prompt, int* result, const RequestOptions<int>& options) = 0;
    virtual int GetFileName(bool* dialog, const CZrString& prompt, const CZrString& defaultName,
                            _FileNameRetVal* retVal, CZrString* result, quintptr parent, _FileNameType type,
                            const CZrString& caption, const CZrString& defaultExtension, const CZrString& filter,
                            const CZrString& initial, int* filterIndex, CZrString* chosenFilter, _FileNameFlags flags,
                            int unused) = 0;
    virtual int MessageBoxPrompt(bool realBox, const CZrString& text, const CZrString& caption, int style) = 0;

    // Entity selection into a set of the render library. SSGet's mode is the
    // selection mode in the low byte (bit 0x200: inside block references); a
    // null point list, trackers or filter mean none.
    virtual int SSGet(int mode, CZrSelectionSet* set, int keywordBits, const CZrString& entitiesPrompt,
                      const CZrString& removePrompt, const hrt_resbufW* filter, std::vector<OdGePoint3d>* points,
                      int single, int removeFlags, std::vector<CZrTracker*>* additional) = 0;
    // SSGet by named options; a prompt left empty is the engine's own.
    virtual int RequestSelection(int mode, CZrSelectionSet* set, const SelectionOptions& options) = 0;
    // What lies at `point` goes into `set`, or, when nothing does, a box from
    // there (the user gives its other corner).
    virtual int SelectFromPoint(const OdGePoint3d& point, CZrSelectionSet* set) = 0;
    // The document's pick-first set, or null without a drawing.
    virtual CZrSelectionSet* GetPickFirstSelection() = 0;

    virtual void InitGet(int options, const CZrKeywordArray& keywords) = 0;
    virtual void InitGet(int options, const std::vector<CZrString>& global, const std::vector<CZrString>& local) = 0;
    virtual void InitGet(int options) = 0;
    virtual CZrUnitsFormatter* GetUnitsFormatter() = 0;
    virtual void SetKeywordPromptText(const CZrString& text) = 0;

    virtual CZrString BuildPromptWithNote(const CZrString& prompt, const CZrString& note) = 0;
    virtual CZrString BuildPrompt(const CZrString& prompt) = 0;
    virtual CZrString BuildPointPrompt(const CZrString& prompt, const OdGePoint3d* defaultPoint) = 0;
    virtual CZrString BuildPoint2dPrompt(const CZrString& prompt, const OdGePoint2d* defaultPoint) = 0;
    virtual CZrString BuildStringPromptWithNote(const CZrString& prompt, const CZrString* defaultText,
                                                const CZrString& note) = 0;
    virtual CZrString BuildStringPrompt(const CZrString& prompt, const CZrString* defaultText) = 0;
    virtual CZrString BuildDistancePrompt(const CZrString& prompt, const double* defaultValue) = 0;
    virtual CZrString BuildRealPrompt(const CZrString& prompt, const double* defaultValue) = 0;
    virtual CZrString BuildAnglePrompt(const CZrString& prompt, const double* defaultValue, bool flag) = 0;
    virtual CZrString BuildIntegerPromptWithNote(const CZrString& prompt, const int* defaultValue,
                                                 const CZrString& note) = 0;
    virtual CZrString BuildIntegerPrompt(const CZrString& prompt, const int* defaultValue) = 0;
    virtual CZrString BuildConfirmPrompt(const CZrString& subject, const CZrString* defaultText) = 0;
    virtual CZrString BuildOptionPrompt(const CZrString* defaultText, const CZrString* prompt) = 0;

    virtual bool IsPendingInput() const = 0;

    // A zoom scale typed by the user: "nX" relative to the view, "nXP" to paper
    // space, a plain number relative to the drawing limits. kNormal with the factor
    // (more than 1 enlarges), kError for text that is no scale.
    virtual int ParseZoomScale(double* /*factor*/, const CZrString& /*text*/, CZrView* /*view*/)
    {
        return OdRoadResult::kError;
    }
};
