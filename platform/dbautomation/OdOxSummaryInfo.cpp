// The drawing's summary information: its properties and the client's own
// keys, each read from and put back into the drawing at the call.
#include "platform/dbautomation/OdOxDatabaseChildren.h"
#include "platform/dbautomation/OdOxEdits.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDatabaseSummaryInfo.h"

namespace {

using Setter = void (OdDbDatabaseSummaryInfo::*)(const OdString&);

// Changes a copy of the summary information and makes it the drawing's.
template <class F>
HRESULT Change(OdDbDatabase& database, F&& change)
{
    // The change runs on the fetched information before the drawing is touched, so a change that
    // is refused leaves the drawing as it was and begins no edit.
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(&database);
    const HRESULT hr = change(*info);
    // Anything but S_OK stops here and goes back to the client as it came, so a change must return
    // exactly S_OK to be kept.
    if (hr != S_OK)
        return hr;
    // This comes before the put, while the drawing still holds its old information.
    OxBeginChange(&database);
    oddbPutSummaryInfo(info.get());
    return S_OK;
}

HRESULT TextArgument(const DispatchCall& call, size_t index, QString* text)
{
    // Only a text is taken: a number is refused rather than converted. An empty text passes, so a
    // property can be set to nothing and a key can have an empty value.
    if (call.Arg(index).vt != VT_BSTR)
        return E_INVALIDARG;
    *text = QStringFromBSTR(call.Arg(index).bstrVal);
    return S_OK;
}

// A key of the client's: a text that is not empty.
HRESULT KeyArgument(const DispatchCall& call, size_t index, QString* key)
{
    // Trimming serves the test alone. A key of blanks is refused, but " Rev " is handed on with
    // its blanks, and lookups use it in that form.
    if (FAILED(TextArgument(call, index, key)) || key->trimmed().isEmpty())
        return E_INVALIDARG;
    return S_OK;
}

// A position among the client's keys, from 0.
HRESULT IndexArgument(const DispatchCall& call, const OdDbDatabaseSummaryInfo& info, int* index)
{
    // The start value is itself out of range, so it could never pass for a position.
    int32_t value = -1;
    // A text is refused before the conversion, so "1" is not read as position 1. With three keys
    // the positions 0 to 2 pass and 3 is refused; with no keys every position is refused. The
    // position is read from argument 0, so methods that use this must take it first.
    if (call.Arg(0).vt == VT_BSTR || FAILED(call.Int32(0, &value)) || value < 0 || value >= info.numCustomInfo())
        return E_INVALIDARG;
    *index = value;
    return S_OK;
}

// Expands to two entries with the same name, a get without arguments and a put with one, so each
// use adds both to the list below. GETTER and SETTER are pasted in as member names of the summary
// information. The put checks its text before Change is entered, so a wrong argument never reaches
// the drawing.
#define OX_PROPERTY(NAME, GETTER, SETTER)                                                                              \
    {NAME, DISPATCH_PROPERTYGET, 0, [](OxBound&, OdDbDatabase& database, DispatchCall& call) {                         \
         call.ReturnText(oddbGetSummaryInfo(&database)->GETTER().toQString());                                         \
         return S_OK;                                                                                                  \
     }},                                                                                                               \
    {                                                                                                                  \
        NAME, DISPATCH_PROPERTYPUT, 1, [](OxBound&, OdDbDatabase& database, DispatchCall& call) {                      \
            QString text;                                                                                              \
            if (FAILED(TextArgument(call, 0, &text)))                                                                  \
                return E_INVALIDARG;                                                                                   \
            return Change(database, [&](OdDbDatabaseSummaryInfo& info) {                                               \
                info.SETTER(OdString(text));                                                                           \
                return S_OK;                                                                                           \
            });                                                                                                        \
        }                                                                                                              \
    }

// Stores the value under the key of a call's two arguments: a key already
// there when `keyKnown` (a change), a key not there yet otherwise (a new one);
// the other is refused.
HRESULT StoreCustomByKey(OdDbDatabase& database, DispatchCall& call, bool keyKnown)
{
    QString key, value;
    // Both arguments are checked before the summary information is fetched; the value may be
    // empty, the key may not.
    if (FAILED(KeyArgument(call, 0, &key)) || FAILED(TextArgument(call, 1, &value)))
        return E_INVALIDARG;
    return Change(database, [&](OdDbDatabaseSummaryInfo& info) {
        OdString known;
        // Only whether the key was found matters here, not the value read into known. Adding "Rev"
        // when it is there compares true with false and is refused; setting "Rev" when it is
        // missing compares false with true and is refused too.
        if (info.getCustomSummaryInfo(OdString(key), known) != keyKnown)
            return E_INVALIDARG;
        info.addCustomSummaryInfo(OdString(key), OdString(value));
        return S_OK;
    });
}

} // namespace

const OxBoundInterface& OxSummaryInfoInterface()
{
    // Built at the first call and shared by all later ones. The entries keep nothing of a drawing,
    // as the database comes in with each call.
    static const OxBoundInterface made(
        "IAcadSummaryInfo", GUID::Parse("{4C8E17A3-92D5-4F60-B1A8-3E7D05C9F642}"),
        {
            OxBoundApplicationMember(),
            OX_PROPERTY("Author", getAuthor, setAuthor),
            OX_PROPERTY("Comments", getComments, setComments),
            OX_PROPERTY("HyperlinkBase", getHyperlinkBase, setHyperlinkBase),
            OX_PROPERTY("Keywords", getKeywords, setKeywords),
            OX_PROPERTY("LastSavedBy", getLastSavedBy, setLastSavedBy),
            OX_PROPERTY("RevisionNumber", getRevisionNumber, setRevisionNumber),
            OX_PROPERTY("Subject", getSubject, setSubject),
            OX_PROPERTY("Title", getTitle, setTitle),
            {"NumCustomInfo", DISPATCH_PROPERTYGET, 0,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // The positions the ByIndex methods accept run from 0 to one less than this
                 // count.
                 call.ReturnInt32(oddbGetSummaryInfo(&database)->numCustomInfo());
                 return S_OK;
             }},
            // A new key; a key already there is refused, as SetCustomByKey changes it.
            {"AddCustomInfo", DISPATCH_METHOD, 2,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // False asks for a key that is not there yet.
                 return StoreCustomByKey(database, call, false);
             }},
            // The key and the value at a position, through the caller's
            // arguments and, for clients whose arguments do not travel back,
            // as the result.
            {"GetCustomByIndex", DISPATCH_METHOD, 3,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // One fetch serves both the range check and the read, so the position is tested
                 // against the same keys it then picks from.
                 OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(&database);
                 int index = 0;
                 if (FAILED(IndexArgument(call, *info, &index)))
                     return E_INVALIDARG;
                 OdString key, value;
                 info->getCustomSummaryInfo(index, key, value);
                 // Argument 0 is the position, so the key goes out through argument 1 and the
                 // value through argument 2.
                 call.SetOutText(1, key.toQString());
                 call.SetOutText(2, value.toQString());
                 return call.ReturnTexts({key.toQString(), value.toQString()});
             }},
            {"GetCustomByKey", DISPATCH_METHOD, 2,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 QString key;
                 OdString value;
                 // A key that is not found is an error, not an empty text, so a client can tell it
                 // from a key whose value is empty.
                 if (FAILED(KeyArgument(call, 0, &key)) ||
                     !oddbGetSummaryInfo(&database)->getCustomSummaryInfo(OdString(key), value))
                     return E_INVALIDARG;
                 // The value goes out twice, through the second argument and as the result, as in
                 // GetCustomByIndex.
                 call.SetOutText(1, value.toQString());
                 call.ReturnText(value.toQString());
                 return S_OK;
             }},
            {"RemoveCustomByIndex", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // The position is checked inside the change, against the very information that is
                 // then edited; a bad one returns before anything is put back.
                 return Change(database, [&](OdDbDatabaseSummaryInfo& info) {
                     int index = 0;
                     if (FAILED(IndexArgument(call, info, &index)))
                         return E_INVALIDARG;
                     // Deleting goes by key, so the position is first turned into the key that
                     // stands there; the value is read along with it and not used.
                     OdString key, value;
                     info.getCustomSummaryInfo(index, key, value);
                     info.deleteCustomSummaryInfo(key);
                     return S_OK;
                 });
             }},
            {"RemoveCustomByKey", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 QString key;
                 if (FAILED(KeyArgument(call, 0, &key)))
                     return E_INVALIDARG;
                 return Change(database, [&](OdDbDatabaseSummaryInfo& info) {
                     // When there is no such key the deletion reports false, and the error makes
                     // Change return before the drawing is touched.
                     return info.deleteCustomSummaryInfo(OdString(key)) ? S_OK : E_INVALIDARG;
                 });
             }},
            // A new key and value at a position; the key may not be another's.
            {"SetCustomByIndex", DISPATCH_METHOD, 3,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 QString key, value;
                 // The position is argument 0, so the key and the value are arguments 1 and 2.
                 // They are checked first, without fetching anything; the position has to wait
                 // until the number of keys is known.
                 if (FAILED(KeyArgument(call, 1, &key)) || FAILED(TextArgument(call, 2, &value)))
                     return E_INVALIDARG;
                 return Change(database, [&](OdDbDatabaseSummaryInfo& info) {
                     int index = 0;
                     if (FAILED(IndexArgument(call, info, &index)))
                         return E_INVALIDARG;
                     // A false result, as for a key that belongs to another position, becomes an
                     // error, and the edited information is dropped.
                     return info.setCustomSummaryInfo(index, OdString(key), OdString(value)) ? S_OK : E_INVALIDARG;
                 });
             }},
            {"SetCustomByKey", DISPATCH_METHOD, 2,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // True asks for a key that is already there, so a mistyped key is refused instead
                 // of being added.
                 return StoreCustomByKey(database, call, true);
             }},
        });
    return made;
}
