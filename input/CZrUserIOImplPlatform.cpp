#include "input/CZrUserIOImpl.h"

#include "input/CZrUserIOHost.h"
#include "platform/drawing/OdError.h"
#include "input/CZrDDTrackers.h"
#include "platform/drawing/OdDbSelectionSet.h"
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
    case kNormal:
        return true;
    case kKeyword: {
        CZrString text;
        GetInput(text);
        if (text.isEmpty())
            return true;
        for (size_t i = 0; i < keywords.size(); ++i)
            if (keywords[i].first.equalNoCase(text))
                throw OdEdKeyword(int(i), OdString(text.str()));
        return true;
    }
    case kCancel:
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
        if (CheckUserInputResult(code == kNormal ? kKeyword : code, list)) {
            if (code == kNormal)
                Fail(u"error in getKeyword()");
            return -1;
        }
    } catch (const OdEdKeyword& keyword) {
        return keyword.keywordIndex();
    }
    Fail(u"error in getKeyword()");
}

int CZrUserIOImpl::getInt(const OdString& prompt, int, int defVal, const OdString& keywords,
                          OdEdIntegerTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDUserTracker tracker(inputTracker);
    int value = defVal;
    const int code = GetInteger(Escaped(prompt), &defVal, &value, nullptr, &tracker, CZrString(), nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getInt()");
    return value;
}

double CZrUserIOImpl::getReal(const OdString& prompt, int, double defVal, const OdString& keywords,
                              OdEdRealTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDUserTracker tracker(inputTracker);
    double value = defVal;
    const int code = GetReal(Escaped(prompt), &defVal, &value, nullptr, &tracker, CZrString(), nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getReal()");
    return value;
}

OdString CZrUserIOImpl::getString(const OdString& prompt, int, const OdString& defVal, const OdString& keywords,
                                  OdEdStringTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDUserTracker tracker(inputTracker);
    CZrString value;
    const int code = GetString(0, Escaped(prompt), CZrString(defVal.text()), value, &tracker, nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getString()");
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
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    bool dialog = m_host && m_host->GetFILEDIA();
    CZrString filterText(filter.text());
    filterText.replace(u'|', u'&');
    CZrString value;
    const int code = GetFileName(&dialog, CZrString(prompt.text()), CZrString(fileName.text()), nullptr, &value, 0,
                                 (options & OdEd::kGfpForSave) ? kSave : kOpen, CZrString(dialogCaption.text()),
                                 CZrString(defExt.text()), filterText, CZrString(), nullptr, nullptr, kNoFlags, 0);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getFilePath()");
    return OdString(value.str());
}

OdGePoint3d CZrUserIOImpl::getPoint(const OdString& prompt, int, const OdGePoint3d* defVal, const OdString& keywords,
                                    OdEdPointTracker* tracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDPointTracker wrapper(tracker);
    OdGePoint3d point(0.0, 0.0, 0.0);
    const int code = GetPoint(Escaped(prompt), defVal, nullptr, &point, &wrapper, CZrString(), false, nullptr, nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getPoint()");
    return point;
}

double CZrUserIOImpl::getAngle(const OdString& prompt, int, double defVal, const OdString& keywords,
                               OdEdRealTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDUserTracker tracker(inputTracker);
    double value = defVal;
    const int code = GetAngle(Escaped(prompt), &defVal, nullptr, &value, 0, &tracker, CZrString(), 0, nullptr, nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getAngle()");
    return value;
}

double CZrUserIOImpl::getDist(const OdString& prompt, int, double defVal, const OdString& keywords,
                              OdEdRealTracker* inputTracker)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0, list);
    CZrDDUserTracker tracker(inputTracker);
    double value = defVal;
    const int code =
        GetDistance(Escaped(prompt), &defVal, nullptr, &value, nullptr, &tracker, CZrString(), false, nullptr, nullptr);
    if (!CheckUserInputResult(code, list))
        Fail(u"error in getDist()");
    return value;
}

OdDbSelectionSetPtr CZrUserIOImpl::select(const OdString& prompt, int, const OdDbSelectionSet*,
                                          const OdString& keywords, OdEdSSetTracker*)
{
    CZrKeywordArray list;
    ParseKeywordList(keywords, list);
    InitGet(0x08, list);
    OdDbDatabase* database = m_document ? OdDbDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
    OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(database);
    std::unique_ptr<CZrSelectionSetImplPrivate> selected(CreateSelectionSetImpl(m_document, 0));
    std::vector<OdGePoint3d> noPoints;
    const int code =
        SSGet(1, selected.get(), 0x7F1FF, Escaped(prompt), CZrString(), nullptr, &noPoints, 0, 0x79, nullptr);
    // Nothing selected is an empty set, not a failure.
    if (code != kNone && !CheckUserInputResult(code, list))
        Fail(u"error in select()");
    for (const OdDbObjectId& id : selected->GetIdArray())
        result->append(id);
    return result;
}
