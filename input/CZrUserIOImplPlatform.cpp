#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "platform/drawing/OdError.h"
#include "input/CZrDDTrackers.h"
#include "input/EntityDragPreview.h"
#include "platform/drawing/OdEdEntityDrag.h"
#include "input/UserIOText.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <memory>
#include <optional>

namespace {

// A platform command's prompt is plain text: escaped for the command line,
// and on a line of its own like every composed prompt, so the line ending also
// moves what was typed for the previous prompt into the history.
CZrString Escaped(const OdString& prompt)
{
    // Built in one piece: every prompt of every command passes here.
    const std::u16string& text = prompt.text();
    std::u16string line;
    line.reserve(text.size() + 17);
    if (!text.empty() && text.front() != u'\n')
        line.push_back(u'\n');
    CZrString::AppendEncodedHTML(line, text);
    return CZrString(std::move(line));
}

[[noreturn]] void Fail(const char16_t* message)
{
    throw OdError(OdString(message));
}

} // namespace

bool CZrUserIOImpl::CheckUserInputResult(int code, const CZrKeywordArray& keywords)
{
    switch (code) {
    case OdRoadResult::kNormal:
        return true;
    case OdRoadResult::kKeywordOrEmpty: {
        CZrString text;
        GetInput(text);
        if (text.isEmpty())
            return true;
        for (size_t i = 0; i < keywords.size(); ++i)
            if (keywords[i].first.equalNoCase(text))
                throw OdEdKeyword(int(i), OdString(text.str()));
        return true;
    }
    case OdRoadResult::kCancel:
        throw OdEdCancel();
    default:
        return false;
    }
}

int CZrUserIOImpl::getKeyword(const OdString& prompt, const OdString& keywords, int defIndex, int,
                              OdEdIntegerTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    const CZrString fallback =
        defIndex >= 0 && size_t(defIndex) < list.size() ? list[size_t(defIndex)].first : CZrString();
    CZrDDUserTracker tracker(inputTracker);
    CZrString chosen;
    const int code = GetKeyword(Escaped(prompt), fallback, chosen, &tracker, nullptr);
    try {
        if (CheckUserInputResult(code == OdRoadResult::kNormal ? OdRoadResult::kKeywordOrEmpty : code, list)) {
            if (code == OdRoadResult::kNormal)
                Fail(u"error in getKeyword()");
            return -1;
        }
    } catch (const OdEdKeyword& keyword) {
        return keyword.keywordIndex();
    }
    Fail(u"error in getKeyword()");
}

namespace {

// A platform request: its keywords armed with `options`, the kernel request
// `ask` asked, a failure raised with the `failure` text. A keyword of the
// list leaves as the platform's keyword exception, a cancel as its cancel.
template <class Ask>
void AskAsPlatform(CZrUserIOImpl& engine, const OdString& keywords, int options, const char16_t* failure, Ask ask,
                   int platformFlags = 0)
{
    CZrKeywordArray list;
    CZrUserIOImpl::ParseKeywordList(keywords, list);
    if (platformFlags & OdEd::kInpNonZero)
        options |= CZrUserIO::kNoZero;
    if (platformFlags & OdEd::kInpNonNeg)
        options |= CZrUserIO::kNoNegative;
    engine.InitGet(options, list);
    const int code = ask();
    if ((platformFlags & OdEd::kInpThrowEmpty) && code == OdRoadResult::kKeywordOrEmpty) {
        CZrString text;
        engine.GetInput(text);
        if (text.isEmpty())
            throw OdEdEmptyInput();
    }
    if (!engine.CheckUserInputResult(code, list))
        Fail(failure);
}

// The default a request offers: none when the caller wants to hear of an
// empty answer instead.
template <class Value>
const Value* OfferedDefault(int platformFlags, const Value& value)
{
    return (platformFlags & OdEd::kInpThrowEmpty) ? nullptr : &value;
}

} // namespace

int CZrUserIOImpl::getInt(const OdString& prompt, int flags, int defVal, const OdString& keywords,
                          OdEdIntegerTracker* inputTracker)
{
    int value = defVal;
    AskAsPlatform(
        *this, keywords, 0, u"error in getInt()",
        [&] {
            CZrDDUserTracker tracker(inputTracker);
            return RequestInteger(Escaped(prompt), &value,
                                  {.defaultValue = OfferedDefault(flags, defVal), .tracker = &tracker});
        },
        flags);
    return value;
}

double CZrUserIOImpl::getReal(const OdString& prompt, int flags, double defVal, const OdString& keywords,
                              OdEdRealTracker* inputTracker)
{
    double value = defVal;
    AskAsPlatform(
        *this, keywords, 0, u"error in getReal()",
        [&] {
            CZrDDUserTracker tracker(inputTracker);
            return RequestReal(Escaped(prompt), &value,
                               {.defaultValue = OfferedDefault(flags, defVal), .tracker = &tracker});
        },
        flags);
    return value;
}

OdString CZrUserIOImpl::getString(const OdString& prompt, int flags, const OdString& defVal, const OdString& keywords,
                                  OdEdStringTracker* inputTracker)
{
    CZrString value;
    AskAsPlatform(*this, keywords, 0, u"error in getString()", [&] {
        CZrDDUserTracker tracker(inputTracker);
        return GetString((flags & OdEd::kGstAllowSpaces) ? 1 : 0, Escaped(prompt), CZrString(defVal.text()), value,
                         &tracker, nullptr);
    });
    // A token keeps the double quotes that held its blanks together; the
    // command receives the text between them.
    const std::u16string& text = value.str();
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        return OdString(std::u16string_view(text).substr(1, text.size() - 2));
    return std::move(value).toOdString();
}

OdString CZrUserIOImpl::getFilePath(const OdString& prompt, int options, const OdString& dialogCaption,
                                    const OdString& defExt, const OdString& fileName, const OdString& filter,
                                    const OdString& keywords, OdEdStringTracker*)
{
    CZrString value;
    AskAsPlatform(*this, keywords, 0, u"error in getFilePath()", [&] {
        bool dialog = m_host && m_host->GetFILEDIA();
        CZrString filterText(filter.text());
        filterText.replace(u'|', u'&');
        // The dialog offers what the prompt would: the caller's file name
        // selected, its kind of file listed first, the prompt as the title.
        if (filterText.isEmpty() && !defExt.isEmpty())
            filterText = CZrString(TrUserIO("%1 files (*.%2)&All files (*)")
                                       .toQString()
                                       .arg(defExt.toQString().toUpper(), defExt.toQString()));
        return RequestFileName(&dialog, CZrString(prompt.text()), CZrString(fileName.text()), &value,
                               {.type = (options & OdEd::kGfpForSave) ? kSave : kOpen,
                                .caption = CZrString(dialogCaption.isEmpty() ? prompt.text() : dialogCaption.text()),
                                .defaultExtension = CZrString(defExt.text()),
                                .filter = filterText,
                                .initial = CZrString(fileName.text())});
    });
    return OdString(value.str());
}

namespace {

// The plain tracker with a base point: it draws nothing of its own.
class BasePointTracker : public OdEdPointTracker, public OdEdBasePoint
{
public:
    BasePointTracker(const OdGePoint3d& base, Shape shape) : m_base(base), m_shape(shape) {}
    void setValue(const OdGePoint3d&) override {}
    OdGePoint3d basePoint() const override { return m_base; }
    Shape shape() const override { return m_shape; }

private:
    OdGePoint3d m_base;
    Shape m_shape;
};

// The base point a command's tracker carries, if it carries one.
std::optional<OdGePoint3d> BaseOf(const OdEdInputTracker* tracker, OdEdBasePoint::Shape* shape = nullptr)
{
    const auto* source = dynamic_cast<const OdEdBasePoint*>(tracker);
    if (!source)
        return std::nullopt;
    if (shape)
        *shape = source->shape();
    return source->basePoint();
}

} // namespace

OdEdPointTrackerPtr CZrUserIOImpl::createRubberBand(const OdGePoint3d& base, const OdGePoint3d*)
{
    return OdRxObjectImpl<BasePointTracker, OdEdPointTracker>::createObject(base, OdEdBasePoint::kRubberBand);
}

OdEdPointTrackerPtr CZrUserIOImpl::createRectFrame(const OdGePoint3d& base, const OdGePoint3d*)
{
    return OdRxObjectImpl<BasePointTracker, OdEdPointTracker>::createObject(base, OdEdBasePoint::kRectFrame);
}

OdGePoint3d CZrUserIOImpl::getPoint(const OdString& prompt, int options, const OdGePoint3d* defVal,
                                    const OdString& keywords, OdEdPointTracker* tracker)
{
    OdGePoint3d point(0.0, 0.0, 0.0);
    const int checks = (options & OdEd::kGptNoLimCheck) ? kNoLimitsCheck : 0;
    // A tracker that drags entities has them drawn where the cursor puts
    // them, with a rubber band from its base point; a tracker that carries a
    // base point (a rubber band or a frame) measures from it.
    const auto* drag = dynamic_cast<const OdEdEntityDrag*>(tracker);
    std::optional<EntityDragPreview> preview;
    std::vector<CZrTracker*> additional;
    if (drag) {
        preview.emplace(*this, *drag);
        additional.push_back(&*preview);
    }
    OdEdBasePoint::Shape shape = OdEdBasePoint::kRubberBand;
    std::optional<OdGePoint3d> base = BaseOf(tracker, &shape);
    if (!base && drag && drag->dragBasePoint())
        base = *drag->dragBasePoint();
    AskAsPlatform(
        *this, keywords, checks, u"error in getPoint()",
        [&] {
            CZrDDPointTracker wrapper(tracker);
            if (base && shape == OdEdBasePoint::kRectFrame)
                return RequestCorner(Escaped(prompt), *base, &point, {.defaultValue = defVal, .tracker = &wrapper});
            // With a base point the kernel face's point request draws the rubber
            // band and measures relative points, a bare distance and the
            // drafting aids from it.
            return RequestPoint(Escaped(prompt), &point,
                                {.defaultValue = defVal,
                                 .basePoint = base ? &*base : nullptr,
                                 .tracker = &wrapper,
                                 .rubberBand = base.has_value(),
                                 .additional = drag ? &additional : nullptr});
        },
        options);
    return point;
}

double CZrUserIOImpl::getAngle(const OdString& prompt, int flags, double defVal, const OdString& keywords,
                               OdEdRealTracker* inputTracker)
{
    double value = defVal;
    const std::optional<OdGePoint3d> base = BaseOf(inputTracker);
    AskAsPlatform(
        *this, keywords, 0, u"error in getAngle()",
        [&] {
            CZrDDUserTracker tracker(inputTracker);
            const AngleMeasure measure =
                (flags & OdEd::kInpSweep) ? AngleMeasure::Orientation : AngleMeasure::FromAngleBase;
            return RequestAngle(Escaped(prompt), measure, &value,
                                {.defaultValue = OfferedDefault(flags, defVal),
                                 .basePoint = base ? &*base : nullptr,
                                 .tracker = &tracker});
        },
        flags);
    return value;
}

double CZrUserIOImpl::getDist(const OdString& prompt, int flags, double defVal, const OdString& keywords,
                              OdEdRealTracker* inputTracker)
{
    double value = defVal;
    const std::optional<OdGePoint3d> base = BaseOf(inputTracker);
    AskAsPlatform(
        *this, keywords, 0, u"error in getDist()",
        [&] {
            if (base) {
                // From a base point the distance is the second point's: the
                // command's tracker follows it as the cursor moves.
                CZrDDDistanceTracker tracker(inputTracker, *base);
                return RequestDistance(
                    Escaped(prompt), &value,
                    {.defaultValue = OfferedDefault(flags, defVal), .basePoint = &*base, .tracker = &tracker});
            }
            CZrDDUserTracker tracker(inputTracker);
            return RequestDistance(Escaped(prompt), &value,
                                   {.defaultValue = OfferedDefault(flags, defVal), .tracker = &tracker});
        },
        flags);
    return value;
}

OdDbSelectionSetPtr CZrUserIOImpl::pickfirst()
{
    CZrSelectionSetImpl* main = GetMainSelectionSet();
    if (!main || main->GetLength() == 0 || SelectionVariable(u"PICKFIRST", 1) != 1)
        return OdDbSelectionSetPtr();
    OdDbDatabase* database = m_document ? OdDbDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
    OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(database);
    for (const OdDbObjectId& id : main->GetIdArray())
        result->append(id);
    return result;
}

void CZrUserIOImpl::setPickfirst(OdDbSelectionSet* selectionSet)
{
    // Only clearing is asked for by the commands; a set handed in is not taken.
    if (selectionSet == nullptr)
        if (CZrSelectionSetImpl* main = GetMainSelectionSet())
            main->Clear();
}

OdDbSelectionSetPtr CZrUserIOImpl::select(const OdString& prompt, int, const OdDbSelectionSet*,
                                          const OdString& keywords, OdEdSSetTracker*)
{
    OdDbSelectionSetPtr result;
    std::unique_ptr<CZrSelectionSetImplPrivate> selected;
    AskAsPlatform(*this, keywords, kNoLimitsCheck, u"error in select()", [&] {
        OdDbDatabase* database = m_document ? OdDbDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
        result = OdDbSelectionSet::createObject(database);
        selected.reset(CreateSelectionSetImpl(m_document, 0));
        std::vector<OdGePoint3d> noPoints;
        const int code = RequestSelection(
            1, selected.get(),
            {.entitiesPrompt = Escaped(prompt), .points = &noPoints, .keywordBits = 0x7F1FF, .removeFlags = 0x79});
        // Nothing selected is an empty set, not a failure.
        return code == OdRoadResult::kNone ? OdRoadResult::kNormal : code;
    });
    for (const OdDbObjectId& id : selected->GetIdArray())
        result->append(id);
    return result;
}
