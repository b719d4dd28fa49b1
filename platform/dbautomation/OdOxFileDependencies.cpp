// The files a drawing depends on, worked out from the drawing at each call:
// the fonts of its text styles, its attached drawings, images and PDF files,
// each looked for where the program looks for files of its kind.
#include "platform/dbautomation/OdOxDatabaseChildren.h"
#include "platform/dbautomation/OdOxVariants.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// One file need of the drawing. Entries are built afresh by DependenciesOf and passed by position,
// so nothing here outlives the call that asked for it. The hint travels with the name because
// FoundFile later needs it to choose the search.
struct Dependency
{
    QString feature; // what needs the file
    QString name;    // as the drawing names it
    OdDbHostAppServicesFind::FindFileHint hint;
    bool affectsGraphics = true;
    // How many times the drawing's records name this file for this feature; Note starts it at 1
    // and raises it for each repeat.
    int references = 0;
};

void Note(std::vector<Dependency>& list, const QString& feature, const OdString& name,
          OdDbHostAppServicesFind::FindFileHint hint, bool affectsGraphics)
{
    // Names of blanks count as empty and are dropped, so callers pass what a record holds
    // unchecked, such as the big font of a style that has none.
    const QString text = name.toQString().trimmed();
    if (text.isEmpty())
        return;
    for (Dependency& known : list)
        if (known.feature == feature && known.name.compare(text, Qt::CaseInsensitive) == 0) {
            ++known.references;
            return;
        }
    list.push_back(Dependency{feature, text, hint, affectsGraphics, 1});
}

// The image and PDF files the drawing's definitions name, in the
// dictionaries the named-objects dictionary holds.
void NoteDefinitions(std::vector<Dependency>& list, OdDbDatabase& database)
{
    // Goes down exactly two levels: the named-objects dictionary, then the items of each
    // dictionary in it. Definitions are recognised by their class and not by the dictionary's key,
    // so it doesn't matter under which name they are filed.
    OdDbDictionaryPtr names = OdDbDictionary::cast(database.getNamedObjectsDictionaryId().openObject());
    if (names.isNull())
        return;
    for (const OdDbDictionary::Entry& entry : names->entries()) {
        OdDbDictionaryPtr inner = OdDbDictionary::cast(entry.id.openObject());
        // Entries of the named-objects dictionary that aren't dictionaries themselves are passed
        // over.
        if (inner.isNull())
            continue;
        for (const OdDbDictionary::Entry& item : inner->entries()) {
            OdDbObjectPtr object = item.id.openObject();
            if (auto image = OdDbRasterImageDef::cast(object.get()); !image.isNull())
                Note(list, QStringLiteral("Acad:Image"), image->sourceFileName(),
                     OdDbHostAppServicesFind::kEmbeddedImageFile, true);
            else if (auto pdf = OdDbPdfDefinition::cast(object.get()); !pdf.isNull())
                Note(list, QStringLiteral("Acad:PDF"), pdf->sourceFileName(), OdDbHostAppServicesFind::kDefault, true);
        }
    }
}

// Builds the list that positions refer to: text style fonts first, then attached drawings, then
// images and PDF files. With fonts a and b, one attached drawing and one image, the positions are
// 0, 1, 2 and 3. Count, Item, IndexOf and the entry objects each call this anew, so the order of
// these steps must stay the same for all of them to agree on what a position means.
std::vector<Dependency> DependenciesOf(OdDbDatabase& database)
{
    std::vector<Dependency> list;
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(database.getTextStyleTableId().openObject());
    // A missing table is treated as an empty one, so the remaining sources are still listed.
    for (const OdDbObjectId& id : styles.isNull() ? std::vector<OdDbObjectId>() : styles->recordIds()) {
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(id.openObject());
        if (style.isNull() || id.isErased())
            continue;
        // A style can name two files, its font and its big font; both are noted under the same
        // feature, so a style naming one file twice counts as two references.
        Note(list, QStringLiteral("Acad:Text"), style->fileName(), OdDbHostAppServicesFind::kFontFile, true);
        Note(list, QStringLiteral("Acad:Text"), style->bigFontFileName(), OdDbHostAppServicesFind::kFontFile, true);
    }
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(database.getBlockTableId().openObject());
    for (const OdDbObjectId& id : blocks.isNull() ? std::vector<OdDbObjectId>() : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        // Ordinary blocks live in the same table; those that come from an external reference are
        // the ones with a file behind them.
        if (!block.isNull() && !id.isErased() && block->isFromExternalReference())
            Note(list, QStringLiteral("Acad:XRef"), block->pathName(), OdDbHostAppServicesFind::kXRefDrawing, true);
    }
    NoteDefinitions(list, database);
    return list;
}

// Where the program finds the file; empty when it does not.
QString FoundFile(OdDbDatabase& database, const Dependency& dependency)
{
    OdDbHostAppServices* services = database.appServices();
    // Without host services there is no search to run, and the file counts as not found.
    if (!services)
        return QString();
    // Works on a copy, so the name clients read stays as the drawing spells it. For a font, "txt"
    // is searched as "txt.shx", while "arial.ttf" goes unchanged.
    QString name = dependency.name;
    // A font named without its extension is a compiled shape file.
    if (dependency.hint == OdDbHostAppServicesFind::kFontFile && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".shx");
    return services->findFile(OdString(name), &database, dependency.hint).toQString();
}

// The dependency this object stands for, or E_FAIL once the drawing no
// longer depends on it.
template <class F>
HRESULT WithDependency(OxBound& self, OdDbDatabase& database, F&& use)
{
    // The object holds a position and no data of its own, so the list is rebuilt for each property
    // read and the answer reflects the drawing as it is now. The entry handed to the callback
    // lives in this local list and must not be kept beyond the call.
    const std::vector<Dependency> list = DependenciesOf(database);
    // The sign is tested before the cast, as a negative index turned into size_t would become a
    // huge number.
    if (self.Index() < 0 || size_t(self.Index()) >= list.size())
        return E_FAIL;
    use(list[size_t(self.Index())]);
    return S_OK;
}

// Makes one read-only property without arguments. BODY runs with d, database and call in scope,
// and its own result is discarded: the property answers S_OK once the entry exists. A comma in
// BODY outside parentheses would split the macro argument.
#define OX_DEPENDENCY(NAME, BODY)                                                                                      \
    {                                                                                                                  \
        NAME, DISPATCH_PROPERTYGET, 0, [](OxBound& self, OdDbDatabase& database, DispatchCall& call) {                 \
            return WithDependency(self, database, [&](const Dependency& d) { BODY; });                                 \
        }                                                                                                              \
    }

// A position in the list, from 0.
HRESULT IndexArgument(const DispatchCall& call, OdDbDatabase& database, int* index)
{
    // Starts out of range, so a conversion that leaves it untouched can't pass for position 0.
    int32_t value = -1;
    const VARIANT& given = call.Arg(0);
    // Text, a missing argument and objects are refused before Int32 gets to see them, so a string
    // such as "1" isn't taken as a position. With three entries, 0 to 2 pass and 3 answers
    // E_INVALIDARG.
    if (given.vt == VT_BSTR || given.vt == VT_ERROR || given.vt == VT_DISPATCH || FAILED(call.Int32(0, &value)) ||
        value < 0 || size_t(value) >= DependenciesOf(database).size())
        return E_INVALIDARG;
    *index = value;
    return S_OK;
}

} // namespace

// The table of an entry's properties, built at the first call and shared by all entry objects
// afterwards; the reference stays valid because the table is static.
const OxBoundInterface& OxFileDependencyInterface()
{
    static const OxBoundInterface made(
        "IAcadFileDependency", GUID::Parse("{0D6A3F85-E4B2-4C17-A95E-2B81C7D04F39}"),
        {
            OX_DEPENDENCY("Feature", call.ReturnText(d.feature)),
            OX_DEPENDENCY("FullFileName", call.ReturnText(d.name)),
            OX_DEPENDENCY("FileName", call.ReturnText(QFileInfo(d.name).fileName())),
            OX_DEPENDENCY("FoundPath",
                          {
                              const QString found = FoundFile(database, d);
                              call.ReturnText(found.isEmpty() ? QString() : QFileInfo(found).absolutePath());
                          }),
            OX_DEPENDENCY("FileSize", call.ReturnInt32(int32_t(QFileInfo(FoundFile(database, d)).size()))),
            // Seconds since 1970 of the found file's last change, 0 when not found.
            OX_DEPENDENCY("TimeStamp",
                          {
                              const QString found = FoundFile(database, d);
                              call.ReturnInt32(
                                  found.isEmpty() ? 0 : int32_t(QFileInfo(found).lastModified().toSecsSinceEpoch()));
                          }),
            OX_DEPENDENCY("AffectsGraphics", call.ReturnBool(d.affectsGraphics)),
            OX_DEPENDENCY("ReferenceCount", call.ReturnInt32(d.references)),
            {"Index", DISPATCH_PROPERTYGET, 0,
             [](OxBound& self, OdDbDatabase& database, DispatchCall& call) {
                 // Doesn't need the entry's data but still goes through WithDependency, so an
                 // entry past the end of the list fails here as its other properties do.
                 return WithDependency(self, database, [&](const Dependency&) { call.ReturnInt32(self.Index()); });
             }},
        });
    return made;
}

// The collection's member table, also built once. The collection stores no list; its handlers take
// the drawing they are called with.
const OxBoundInterface& OxFileDependenciesInterface()
{
    static const OxBoundInterface made(
        "IAcadFileDependencies", GUID::Parse("{E1C47B26-8A03-4F95-B6D2-7C39A0E5F184}"),
        {
            OxBoundApplicationMember(),
            {"Count", DISPATCH_PROPERTYGET, 0,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 call.ReturnInt32(int32_t(DependenciesOf(database).size()));
                 return S_OK;
             }},
            {"Item", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 int index = 0;
                 if (FAILED(IndexArgument(call, database, &index)))
                     return E_INVALIDARG;
                 // The returned object is bound to the drawing and the position, and looks its
                 // data up later through WithDependency.
                 return OxReturnBound(call, &database, OxFileDependencyInterface(), index);
             }},
            {"_NewEnum", DISPATCH_PROPERTYGET, 0,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 std::vector<CComPtr<IDispatch>> made;
                 for (size_t i = 0; i < DependenciesOf(database).size(); ++i) {
                     CComPtr<IDispatch> entry;
                     // Attach takes over the reference that comes with the new object; assigning
                     // it would add a second one that nobody releases.
                     entry.Attach(OxMakeBound(&database, OxFileDependencyInterface(), int(i)));
                     made.push_back(entry);
                 }
                 // These pointers own nothing; made keeps the objects alive until
                 // ReturnEnumeration is done with them.
                 std::vector<IDispatch*> pointers;
                 for (const CComPtr<IDispatch>& entry : made)
                     pointers.push_back(entry.p);
                 return call.ReturnEnumeration(pointers);
             }},
            // The list is the drawing's own at every call: nothing to gather.
            {"CreateEntries", DISPATCH_METHOD, 0, [](OxBound&, OdDbDatabase&, DispatchCall&) { return S_OK; }},
            {"IndexOf", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 // Takes nothing but text, the mirror of IndexArgument, which refuses text.
                 if (call.Arg(0).vt != VT_BSTR)
                     return E_INVALIDARG;
                 const QString name = QStringFromBSTR(call.Arg(0).bstrVal);
                 const std::vector<Dependency> list = DependenciesOf(database);
                 // Case is ignored as in Note, but the feature isn't compared, so a name listed
                 // under two features gives the lower position.
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                         call.ReturnInt32(int32_t(i));
                         return S_OK;
                     }
                 return E_INVALIDARG;
             }},
            // Every entry is something the drawing uses: none can be taken
            // out while the drawing still names its file.
            {"Remove", DISPATCH_METHOD, 2,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 int index = 0;
                 // A bad position is told apart from a refused removal: E_INVALIDARG for the
                 // first, E_FAIL for a real entry.
                 return FAILED(IndexArgument(call, database, &index)) ? E_INVALIDARG : E_FAIL;
             },
             1},
            // Found path, size and time are read afresh at every call.
            {"UpdateEntry", DISPATCH_METHOD, 1,
             [](OxBound&, OdDbDatabase& database, DispatchCall& call) {
                 int index = 0;
                 // Checks the position and does nothing more, so success means that the entry
                 // exists.
                 return FAILED(IndexArgument(call, database, &index)) ? E_INVALIDARG : S_OK;
             }},
        });
    return made;
}
