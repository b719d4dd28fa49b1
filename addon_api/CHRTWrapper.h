/*
 * Lets add-on code drive a document through one table of virtual calls, most of them in pairs
 * where the A form works with char text and the W form with char16_t. CZrAPIImpl carries the work
 * that needs no particular document window: result-buffer lists, entities, tables, dictionaries,
 * curves and hooks. CHRTWrapper derives from it and binds the object to one document, adding the
 * LISP engine, user input, selection sets, dialogs and files. Services that live in higher
 * libraries come in through AddOnInterfaceEnvironment as callbacks, which the wrapper holds by
 * reference. State such as ERRNO, the dictionary cursor, the hooks and the registered sets lasts
 * from call to call, so the order of an add-on's calls matters.
 */
#pragma once

#include "addon_api/AddOnUnitsTable.h"
#include "addon_api/CHRTSelectionSets.h"
#include "addon_api/CZrAPIDefaults.h"
#include "addon_api/HookReactors.h"
#include "addon_api/CZrAPIProgrammableDialogs.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrImages.h"
#include "platform/drawing/OdGeMatrix3d.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Forward declarations are enough because these types appear below only through pointers,
// references and template arguments. The vector of ViVOROValue is used by reference alone, so it
// is not instantiated here. The two classes held by unique_ptr, CZrEntityMaker and CHRTTableUtils,
// must be complete wherever the constructor and destructor of CZrAPIImpl are defined.
struct ViVOROValue;
class CZrDocumentImpl;
class CZrDocumentManagerImpl;
class CZrMainFrame;
class CZrEntityMaker;
class CHRTTableUtils;
class OdDbObject;
class CZrHRTDialogs;
class CZrUnitsFormatter;
class CZrUserIOImpl;
class CZrUserImageTracker;
class CZrString;
class ViVOROEngine;

// The file dialog's "&" filter from an add-on's extension list.
QString BuildFileDialogFilter(const QString& extensions);

// What the rest of the program lends the interface objects: the application
// registry, which lives above this library.
struct AddOnInterfaceEnvironment
{
    // Loads or unloads an application for a document; true when it worked.
    std::function<bool(CZrDocument* document, const QString& file)> loadApplication;
    // Like the other callbacks of this struct, it starts out empty, and calling an empty
    // std::function throws std::bad_function_call. The program has to fill it in before add-ons
    // run, or the caller has to test it first.
    std::function<bool(CZrDocument* document, const QString& file)> unloadApplication;
    // The programmable-dialogs library, which lives with the widgets.
    std::function<CZrHRTDialogs*()> createDialogs;
    // CZrHRTDialogs is an incomplete type in this header, so a plain delete written against it
    // would not run its destructor properly. An object that createDialogs made therefore goes back
    // through this callback.
    std::function<void(CZrHRTDialogs*)> deleteDialogs;
    // The native handle of the main frame's common document area; false in
    // separate-windows mode, where there is none.
    std::function<bool(CZrMainFrame* frame, intptr_t& handle)> workspaceHandle;
    // The current profile's display colours by the add-on's type (0 the model
    // background, 2, 3 and 4 the crosshair's axes) as 0x00BBGGRR; false when
    // there is no profile or the type names no colour.
    std::function<bool(int type, std::int32_t& colour)> displayColour;
    // Uses the type numbers and the colour layout described above. Red sits in the lowest byte:
    // pure red is 0x000000FF and pure blue is 0x00FF0000, so a value packed the other way round
    // comes out with red and blue exchanged.
    std::function<bool(int type, std::int32_t colour)> setDisplayColour;
    // The process's registry of add-on modeless dialogs, which lives with the
    // widgets; COM-style answers, 0 for success.
    std::function<int32_t(intptr_t window, intptr_t instance)> addModelessDialog;
    // The window alone identifies the entry to drop, while adding one also takes the instance. The
    // result follows the same convention as adding: 0 is success, so it must not be tested as if
    // it were a bool.
    std::function<int32_t(intptr_t window)> removeModelessDialog;
    // The process-wide programmable-dialog library's exports.
    const ZrDclExports* dialogLibrary = nullptr;
};

// The interface object as the shell implements it: the housekeeping of the
// calling frame, result-buffer lists and the operations built so far. Every
// other position keeps the answer of CZrAPIDefaults.
class CZrAPIImpl : public CZrAPIProgrammableDialogs
{
public:
    // ---- result-buffer lists
    hrt_resbufA* BuildListVaA(int32_t first, va_list arguments) override;
    // `first` is a named parameter because va_start needs one to start from. The further arguments
    // arrive after the default promotions, an int16_t as an int and a float as a double, and
    // nothing in the call records their types, so the caller and the reading code must agree on
    // them.
    hrt_resbufA* BuildListA(int32_t first, ...) override;
    // Once a va_list form has read from `arguments`, the caller's copy is indeterminate. The
    // caller may end it with va_end, but must not go on reading from it or pass it to a second
    // call; va_copy beforehand if the arguments are needed twice.
    hrt_resbufW* BuildListVaW(int32_t first, va_list arguments) override;
    hrt_resbufW* BuildListW(int32_t first, ...) override;
    hrt_resbufA* NewResBufA(int16_t type) override;
    hrt_resbufW* NewResBufW(int16_t type) override;
    int32_t DuplicateListA(const hrt_resbufA* list, hrt_resbufA** copy) override;
    int32_t DuplicateListW(const hrt_resbufW* list, hrt_resbufW** copy) override;
    // A list goes back through the function for its own record type. The strings in a narrow list
    // are char and those in a wide list char16_t, so a cast from one record type to the other
    // would make the release work on the wrong layout.
    int32_t FreeListA(hrt_resbufA* list) override;
    int32_t FreeListW(hrt_resbufW* list) override;
    // Three pairs belong together: AllocStringA with FreeStringA, AllocStringW with FreeStringW,
    // and AllocMemory with FreeMemory. An add-on library may use another C runtime with a heap of
    // its own, so a block from here should come back here and not go to the add-on's free or
    // delete.
    char* AllocStringA(int32_t length) override;
    char16_t* AllocStringW(int32_t length) override;
    void FreeStringA(char* text) override;
    void FreeStringW(char16_t* text) override;
    void* AllocMemory(int32_t size) override;
    void FreeMemory(void* block) override;
    int32_t GroupCodeType(int32_t code) override;
    // Takes the address of the caller's head pointer because the item that goes may be the first
    // one. With a list of codes 8 and 62, taking out 8 means that the caller's pointer has to move
    // on to the item with 62.
    int32_t RemoveItemByCode(hrt_resbufW** list, int16_t code) override;
    int32_t ConvertToResBufChain(const hrt_resbufW* list, OdSmartPtr<OdResBuf>& chain) override;
    int32_t ConvertFromResBufPtr(const OdSmartPtr<OdResBuf>& chain, hrt_resbufW** list, bool withExtendedData,
                                 bool insertMarker) override;
    // Does for a raw pointer what ConvertFromResBufPtr does for a smart pointer, with the same two
    // flags. No reference is handed over with a raw pointer, so the caller has to keep the chain
    // alive until the call returns.
    int32_t ConvertFromResBufChain(OdResBuf* chain, hrt_resbufW** list, bool withExtendedData,
                                   bool insertMarker) override;
    // The new item goes in front, so the head pointer itself is rewritten, and a caller holding a
    // second copy of the old head would miss the new item. `value` is a bare pointer, so it must
    // point at all the coordinates of a point.
    int32_t PrependPointItem(hrt_resbufW** list, int16_t type, const double* value) override;
    // Takes the list by plain pointer, unlike the two calls that take its address: the records are
    // changed where they are and the caller's head stays the same.
    int32_t ReplaceTypeWithEntityName(hrt_resbufW* list, const hrt_name name) override;

    // ---- tool bars and the Tool Matrix (the customisation root's)
    int32_t ReservedBufferA(char* buffer, int32_t size) override;
    int32_t ReservedBufferW(char16_t* buffer, int32_t size) override;
    int32_t GetToolbarListA(hrt_resbufA** list) override;
    int32_t GetToolbarListW(hrt_resbufW** list) override;
    int32_t LoadCustomizationGroupA(const char* file) override;
    int32_t LoadCustomizationGroupW(const char16_t* file) override;
    int32_t RemoveToolbarA(const char* name) override;
    int32_t RemoveToolbarW(const char16_t* name) override;
    int32_t ShowToolbarA(const char* name) override;
    int32_t ShowToolbarW(const char16_t* name) override;
    int32_t HideToolbarA(const char* name) override;
    int32_t HideToolbarW(const char16_t* name) override;
    int32_t GetMatrixToolbarListA(hrt_resbufA** list) override;
    int32_t GetMatrixToolbarListW(hrt_resbufW** list) override;
    int32_t AddToolbarToMatrixA(const char* name, int32_t index) override;
    int32_t AddToolbarToMatrixW(const char16_t* name, int32_t index) override;
    int32_t RemoveToolbarFromMatrixA(const char* name) override;
    int32_t RemoveToolbarFromMatrixW(const char16_t* name) override;
    int32_t IsMatrixToolbarExpandedA(const char* name, int32_t* expanded) override;
    int32_t IsMatrixToolbarExpandedW(const char16_t* name, int32_t* expanded) override;
    int32_t ExpandMatrixToolbarA(const char* name, int32_t expand) override;
    int32_t ExpandMatrixToolbarW(const char16_t* name, int32_t expand) override;
    int32_t GetToolbarPlacementA(const char* name, int32_t* code) override;
    int32_t GetToolbarPlacementW(const char16_t* name, int32_t* code) override;
    int32_t PlaceToolbarA(const char* name, int32_t code) override;
    int32_t PlaceToolbarW(const char16_t* name, int32_t code) override;
    int32_t GetMatrixPlacementA(int32_t* code) override;
    int32_t GetMatrixPlacementW(int32_t* code) override;
    int32_t PlaceMatrixA(int32_t code) override;
    int32_t PlaceMatrixW(int32_t code) override;
    int32_t ShowAllToolbarsA(bool show) override;
    int32_t ShowAllToolbarsW(bool show) override;
    // The answer is written as a bool, while IsMatrixToolbarExpandedA writes an int32_t. The two
    // outputs differ in size on the usual compilers, so a variable of one type must not be cast to
    // serve the other. The return value is the status, not the answer.
    int32_t ToolbarExistsA(const char* name, bool* exists) override;
    int32_t ToolbarExistsW(const char16_t* name, bool* exists) override;
    // The last two numbers have no parameter name, so they cannot influence the result. They stay
    // in the signature because an override has to match the declaration in the base interface
    // exactly.
    int32_t PlaceToolbarExA(const char* name, int32_t code, int32_t x, int32_t y, int32_t, int32_t) override;
    int32_t PlaceToolbarExW(const char16_t* name, int32_t code, int32_t x, int32_t y, int32_t, int32_t) override;
    // One call covers both directions through `show`, where the functions above use separate show
    // and hide calls. It has a wide form only.
    int32_t SetToolbarVisibleByName(const char16_t* name, int32_t show) override;

    // ---- what needs no document
    int32_t IsAlpha(int32_t code) override;
    int32_t IsUpper(int32_t code) override;
    int32_t IsLower(int32_t code) override;
    int32_t IsXDigit(int32_t code) override;
    int32_t IsSpace(int32_t code) override;
    int32_t IsPunct(int32_t code) override;
    int32_t IsAlnum(int32_t code) override;
    int32_t IsPrint(int32_t code) override;
    int32_t IsGraph(int32_t code) override;
    int32_t IsCntrl(int32_t code) override;
    int32_t IsDigit(int32_t code) override;
    int32_t ToUpper(int32_t code) override;
    int32_t ToLower(int32_t code) override;
    // hrt_point and hrt_name can serve as outputs without & or * because they are array types, and
    // an array parameter is really a pointer. A function therefore writes straight into the
    // caller's storage, sizeof on such a parameter gives the size of a pointer, and one array
    // cannot be assigned to another.
    double Angle(const hrt_point from, const hrt_point to) override;
    double Distance(const hrt_point a, const hrt_point b) override;
    void PolarPoint(const hrt_point point, double angle, double distance, hrt_point out) override;
    int32_t ColorIndexToRGB(int32_t index) override;
    int32_t ReservedPairA(const char* a, const char* b) override;
    int32_t ReservedPairW(const char16_t* a, const char16_t* b) override;
    // An override at a reserved position replaces the answer that CZrAPIDefaults would give there.
    // The arguments are unnamed because the answer does not depend on them.
    int32_t ReservedEntityFunction(int32_t, int32_t) override;
    void Reserved263() override;
    int32_t TableReservedW(const char16_t*, int32_t) override;

    // ---- entity names and data lists
    int32_t NextEntity(const hrt_name name, hrt_name next) override;
    int32_t StepEntity(int32_t code, hrt_name name) override;
    int32_t LastEntity(hrt_name name) override;
    int32_t DeleteEntity(const hrt_name name) override;
    hrt_resbufA* GetEntityDataA(const hrt_name name, int32_t includeErased) override;
    hrt_resbufW* GetEntityDataW(const hrt_name name, int32_t includeErased) override;
    hrt_resbufA* GetEntityDataExA(const hrt_name name, hrt_resbufA* applications, int32_t includeErased) override;
    hrt_resbufW* GetEntityDataExW(const hrt_name name, hrt_resbufW* applications, int32_t includeErased) override;
    int32_t ModifyEntityA(hrt_resbufA* list) override;
    int32_t ModifyEntityW(hrt_resbufW* list) override;
    int32_t UpdateEntity(const hrt_name name) override;
    int32_t RedrawEntity(const hrt_name name) override;
    int32_t MakeEntityA(hrt_resbufA* list) override;
    int32_t MakeEntityW(hrt_resbufW* list) override;
    // The Ex forms have an output for the entity's name in addition to the status. The name is an
    // array in the caller's storage, so it must exist before the call.
    int32_t MakeEntityExA(hrt_resbufA* list, hrt_name name) override;
    int32_t MakeEntityExW(hrt_resbufW* list, hrt_name name) override;
    int32_t HandleToEntityA(const char* handle, hrt_name name) override;
    int32_t HandleToEntityW(const char16_t* handle, hrt_name name) override;
    int32_t AppendStringA(int16_t code, const char16_t* text, hrt_resbufW** item) override;
    // Both string forms take char16_t text and a wide list, so here the suffix does not mark
    // narrow against wide. What sets them apart is the first argument: this one is declared as
    // unused, whereas AppendStringA takes a group code.
    int32_t AppendStringW(int16_t unused, const char16_t* text, hrt_resbufW** items) override;
    int32_t AppendBinaryChunk(int16_t code, const void* bytes, int32_t length, hrt_resbufW** item) override;
    int32_t AppendShort(int16_t code, int16_t value, hrt_resbufW** item) override;
    int32_t AppendLong(int16_t code, int32_t value, hrt_resbufW** item) override;
    int32_t AppendReal(int16_t code, double value, hrt_resbufW** item) override;
    int32_t AppendPoint(int16_t code, const double* point, hrt_resbufW** item) override;
    int32_t AppendEntityName(int16_t code, const hrt_name name, hrt_resbufW** item) override;

    // ---- dictionaries
    int32_t DictionaryAddA(const hrt_name dictionary, const char* key, const hrt_name object) override;
    int32_t DictionaryAddW(const hrt_name dictionary, const char16_t* key, const hrt_name object) override;
    int32_t DictionaryRemoveA(const hrt_name dictionary, const char* key, hrt_name removed) override;
    int32_t DictionaryRemoveW(const hrt_name dictionary, const char16_t* key, hrt_name removed) override;
    // The place of the walk is kept in m_currentDictionary and m_currentEntry, one pair for the
    // whole interface object. Only one dictionary can be walked at a time: turning to a second one
    // in the middle of a walk gives up the place in the first. The wide and the narrow form share
    // that place.
    hrt_resbufA* DictionaryNextA(const hrt_name dictionary, int32_t rewind) override;
    hrt_resbufW* DictionaryNextW(const hrt_name dictionary, int32_t rewind) override;
    hrt_resbufA* DictionarySearchA(const hrt_name dictionary, const char* key, int32_t setNext) override;
    hrt_resbufW* DictionarySearchW(const hrt_name dictionary, const char16_t* key, int32_t setNext) override;
    int32_t DictionaryRenameA(const hrt_name dictionary, const char* oldKey, const char* newKey) override;
    int32_t DictionaryRenameW(const hrt_name dictionary, const char16_t* oldKey, const char16_t* newKey) override;
    int32_t GetNamedObjectsDictionary(hrt_name name) override;

    // ---- symbol tables and the table-like dictionaries
    int32_t ValidateSymbolNameA(const char* name, int32_t kind) override;
    int32_t ValidateSymbolNameW(const char16_t* name, int32_t kind) override;
    hrt_resbufA* TableNextA(const char* word, int32_t rewind) override;
    hrt_resbufW* TableNextW(const char16_t* word, int32_t rewind) override;
    hrt_resbufA* TableSearchA(const char* word, const char* name, int32_t makeNext) override;
    hrt_resbufW* TableSearchW(const char16_t* word, const char16_t* name, int32_t makeNext) override;
    int32_t TableObjectNameA(const char* word, const char* name, hrt_name out) override;
    int32_t TableObjectNameW(const char16_t* word, const char16_t* name, hrt_name out) override;
    int32_t TableModifyA(hrt_resbufA* list) override;
    int32_t TableModifyW(hrt_resbufW* list) override;
    int32_t TableMakeA(hrt_resbufA* list) override;
    int32_t TableMakeW(hrt_resbufW* list) override;
    int32_t TableSetCurrentA(const char* word, const char* name) override;
    int32_t TableSetCurrentW(const char16_t* word, const char16_t* name) override;
    int32_t TableRenameA(const char* word, const char* oldName, const char* newName) override;
    int32_t TableRenameW(const char16_t* word, const char16_t* oldName, const char16_t* newName) override;
    int32_t TableDeleteA(const char* word, const char* name) override;
    int32_t TableDeleteW(const char16_t* word, const char16_t* name) override;
    int32_t TablePurgeCheckA(const char* word, const char* name) override;
    int32_t TablePurgeCheckW(const char16_t* word, const char16_t* name) override;
    // The table utilities, their map filled from the attached drawing.
    CHRTTableUtils& GetTableUtils();
    // The answer of `work` given the ids of the table a word names and of its
    // record of `name`; the look-up's answer when either is not found, and the
    // error answer when the drawing fails.
    template <class Work>
    int32_t OnNamedRecord(const QString& table, const char16_t* name, Work work);
    // The description list of a record of a symbol table or the group
    // dictionary; any other dictionary's entry as its data list. Null when a
    // name in it does not convert.
    hrt_resbufW* RecordDataList(const OdDbObjectId& tableId, const OdDbObjectId& recordId);

    // ---- polyline fitting
    int32_t SplineFitPolyline(const hrt_name name, int32_t unused) override;
    int32_t DecurvePolyline(const hrt_name name) override;
    int32_t SmoothPolyline(const hrt_name name, int32_t stepKind, double tension) override;
    int32_t DecurvePolylineStrict(const hrt_name name) override;

    // ---- curve queries
    int32_t GetCurveArea(const hrt_name name, double* area) override;
    int32_t GetClosestPointTo(const hrt_name name, const hrt_point point, int32_t extend, hrt_point out) override;
    int32_t GetClosestPointInDirection(const hrt_name name, const hrt_point point, const hrt_point direction,
                                       int32_t extend, hrt_point out) override;
    // A curve can be addressed by parameter or by length along it, and the two numbers are not
    // interchangeable. On a circle of radius 2 whose parameter is the angle, parameter 3.14 lies
    // at distance 6.28, so GetPointAtParam and GetPointAtDist given the same number find different
    // points.
    int32_t GetDistAtParam(const hrt_name name, double param, double* dist) override;
    int32_t GetDistAtPoint(const hrt_name name, const hrt_point point, double* dist) override;
    int32_t GetEndParam(const hrt_name name, double* param) override;
    int32_t GetEndPoint(const hrt_name name, hrt_point point) override;
    int32_t GetStartParam(const hrt_name name, double* param) override;
    int32_t GetStartPoint(const hrt_name name, hrt_point point) override;
    int32_t GetParamAtDist(const hrt_name name, double dist, double* param) override;
    int32_t GetPointAtDist(const hrt_name name, double dist, hrt_point point) override;
    int32_t GetPointAtParam(const hrt_name name, double param, hrt_point point) override;
    int32_t GetParamAtPoint(const hrt_name name, const hrt_point point, double* param) override;
    // The result is a vector although it travels in an hrt_point. When it is taken to another
    // coordinate system it has to be treated as a displacement, because moving the origin must not
    // change it.
    int32_t GetFirstDeriv(const hrt_name name, double param, hrt_point vector) override;
    int32_t GetSecondDeriv(const hrt_name name, double param, hrt_point vector) override;
    // The answer goes into `closed`; the return value only tells whether the question could be
    // answered. Code that tests the return value as if it were the answer would take any
    // successful query for the same result.
    int32_t IsCurveClosed(const hrt_name name, int32_t* closed) override;
    int32_t IsCurvePeriodic(const hrt_name name, int32_t* periodic) override;
    int32_t IsCurvePlanar(const hrt_name name, int32_t* planar) override;

    // ---- notifications and hooks
    int32_t NotifyAddOns(int32_t code, const char16_t* text) override;
    int32_t NotifyAddOnsShort(int32_t code, int16_t value) override;
    int32_t AddSelectionHookA(hrt_entity_hook hook, const char* application) override;
    int32_t AddSelectionHookW(hrt_entity_hook hook, const char16_t* application) override;
    // Hands the earlier callback back through `previous`, so an add-on can call it from its own or
    // put it back later. There is one callback at a time, in contrast to the selection hooks,
    // which are added and removed one by one.
    int32_t SetSelectionCallback(hrt_select_callback callback, hrt_select_callback* previous) override;
    // The hook itself is the key here, not the application name it was registered with. The add-on
    // must therefore pass the same function it gave when adding it.
    int32_t RemoveSelectionHook(hrt_entity_hook hook) override;
    int32_t ClearSelectionCallback() override;
    int32_t ClearSelectionHooks() override;
    // RemoveMouseHook takes no argument and so cannot choose between several hooks. An add-on that
    // sets one should expect to share this single place with others.
    int32_t SetMouseHook(hrt_mouse_hook hook, int16_t mask) override;
    int32_t RemoveMouseHook() override;
    int32_t AddDatabaseHookA(hrt_entity_hook hook, const char* application) override;
    int32_t AddDatabaseHookW(hrt_entity_hook hook, const char16_t* application) override;
    int32_t RemoveDatabaseHook(hrt_entity_hook hook) override;
    int32_t ClearDatabaseHooks() override;
    int32_t GetNotifiedEntity(const hrt_name name, hrt_name out) override;
    hrt_resbufA* GetEntityDataAnyDocumentA(const hrt_name name, int32_t includeErased) override;
    hrt_resbufW* GetEntityDataAnyDocumentW(const hrt_name name, int32_t includeErased) override;
    int32_t ModifyNotifiedEntityA(hrt_resbufA* list) override;
    int32_t ModifyNotifiedEntityW(hrt_resbufW* list) override;
    int32_t GetNotificationKind() override;
    int32_t HasDatabaseHooks() override;
    int32_t HasDatabaseHooks2() override;
    int32_t GetMouseHookFilter() override;
    // Both database positions give the same object, so what is registered through one is seen
    // through the other; the two selection positions below work the same way. The pointers lead to
    // members of this object, so a holder must let go of them before it is destroyed and must not
    // delete them.
    CHRTDatabaseReactor* GetDatabaseHookReactor() override { return &m_databaseHooks; }
    CHRTDatabaseReactor* GetDatabaseHookReactor2() override { return &m_databaseHooks; }
    CHRTSelectReactor* GetSelectHookReactor() override { return &m_selectHooks; }
    CHRTSelectReactor* GetSelectHookReactor2() override { return &m_selectHooks; }
    // Tells the document's loaded add-on libraries of an event, with a wide
    // list or null. Always kNormal: nobody listening is not a failure.
    virtual int32_t NotifyAddOnDlls(int32_t code, hrt_resbufW* list);
    // The selection hooks for an entity that an add-on put into a selection
    // set: kNormal, or kError with ERRNO 94 when a hook did not answer kNormal.
    int32_t FireSelectionHooks(const OdDbObjectId& id);
    // Tells the selection callback of a set an add-on's selection request
    // filled: its answer; kNormal without a callback or for an empty set; kError
    // with ERRNO 95 while the hooks or the callback run already; kError and a
    // message when the callback threw.
    int32_t FireSelectionCallback(const void* set, int32_t length);

    // The data list of an open object: (-1 . its name), its groups, and of its
    // extended data the sections of the named applications (every one for a
    // null list; names with wildcard characters are patterns). kNormal with the
    // list, or kError with `list` untouched.
    int32_t BuildEntityDataList(const OdDbObject* object, const hrt_resbufW* applications, bool useDefaults,
                                hrt_resbufW** list);
    // The reference leads to the object that m_entityMaker owns. It must not be kept longer than
    // this interface object, nor deleted by the caller.
    CZrEntityMaker& EntityMaker();
    // The last entity appended to the drawing and not erased since; null when
    // there is none. Only the relative walk reads it.
    virtual OdDbObjectId GetLastEntity();
    // Virtual together with its getter, so that a derived class can keep the value with its
    // document instead. m_lastEntity is private and the derived class cannot reach it directly,
    // which makes these two methods the only way to a consistent answer: override both or neither.
    virtual void SetLastEntity(const OdDbObjectId& id);
    // The text the document's input engine gives as its last input (a block
    // definition made from lists leaves its name there).
    virtual void SetLastInputText(const OdString& text);

    // Drops what the table utilities knew of the drawing the object leaves.
    void ForgetTables();

    // Stores an ERRNO reason in the attached drawing (nothing without one).
    virtual void SetErrno(int value);

    // ---- filter lists
    // The filter-list test from `cursor` inside a group of `groupKind` (0 and,
    // 1 or, 2 exclusive or, 3 not) against an entity's data list: 0 when it
    // passes, 1 when not, -1 after a malformed list (ERRNO says why), -2 when
    // groups nest too deeply. The filter list is left as it is.
    int32_t EvaluateFilter(const hrt_resbufW* cursor, const hrt_resbufW* data, int groupKind);
    // True means a match, while EvaluateFilter answers 0 for one, so its result must be compared
    // and not simply converted to bool. A bool also cannot tell a plain mismatch from a malformed
    // list (-1) or too deep nesting (-2); after a false, ERRNO is where the reason for a malformed
    // list is found.
    bool MatchesFilter(const hrt_name name, const hrt_resbufW* filter) override;

protected:
    // Protected, because this class is only the shared part of an interface object: it can be
    // built as the base of another class but not on its own.
    CZrAPIImpl();
    // Declared here without a body because destroying the two unique_ptr members needs
    // CZrEntityMaker and CHRTTableUtils as complete types. Making it implicit or inline would fail
    // to compile in files that see only the forward declarations.
    ~CZrAPIImpl();

private:
    // One body for both record types, chosen by the template argument: BuildListVaA needs
    // hrt_resbufA and BuildListVaW hrt_resbufW. Neither type can be deduced from the arguments, so
    // a call has to name it explicitly.
    template <class Record>
    Record* BuildList(int32_t first, va_list arguments);
    double CurrentElevation();
    // `value` is untyped and is read according to `valueType`, so the two must agree or the wrong
    // number of bytes is read. `length` is an int16_t with a largest value of 32767: a length of
    // 40000 would arrive as -25536, so longer data has to be checked before it gets here.
    int32_t AppendOneItem(int16_t code, int16_t valueType, const void* value, int16_t length, hrt_resbufW** item);
    // The data list (without extended data) of an object; null for none.
    hrt_resbufW* DataListOf(const OdDbObjectId& id);

    // Held by value, and its address is handed out by two accessors. It has to stay where it is
    // for the life of the object, which the unique_ptr members below help to ensure, since they
    // keep the class from being copied.
    CHRTDatabaseReactorImpl m_databaseHooks;
    CHRTSelectReactor m_selectHooks;
    // Members are destroyed in the reverse of their order here, so the table utilities go first,
    // then the entity maker, and the two hook reactors last. Anything one of them still needs
    // while it is destroyed must be declared above it.
    std::unique_ptr<CZrEntityMaker> m_entityMaker;
    std::unique_ptr<CHRTTableUtils> m_tableUtils;
    OdDbObjectId m_lastEntity;
    // The dictionary entry that stepping goes on from.
    OdDbObjectId m_currentDictionary;
    // Has a meaning only together with m_currentDictionary, so the two have to change in step.
    // Both ids belong to one drawing and say nothing about the next one attached.
    OdDbObjectId m_currentEntry;
};

// The document's interface object. Attached to its document on construction
// and again around every change of the document's drawing.
class CHRTWrapper final : public CZrAPIImpl
{
public:
    // Both arguments are kept as references, not copied. The document and the environment must
    // outlive this object, and an environment built as a temporary for this call would leave a
    // dangling reference behind.
    CHRTWrapper(CZrDocumentImpl& document, const AddOnInterfaceEnvironment& environment);
    // The dialogs object and the image trackers are held as raw pointers, which the members' own
    // destructors do not release. Whatever is still held has to be given back in the body, which
    // runs while all members are still alive.
    ~CHRTWrapper();

    // Lets a caller that knows only the CZrAPI interface end the object through an ordinary
    // position in the table. The pointer passed in must not be used as a live interface
    // afterwards.
    CZrAPI* Destroy(unsigned flags) override;

    // ---- the frame
    void AttachDocument(CZrDocument* document) override;
    CZrDocument* GetDocument() override;
    OdDbDatabase* GetDatabase() override;
    OdDbDatabase* GetDatabaseIfAny() override;
    // ERRNO is stored with the drawing and so outlasts the call that set it. Clearing it at the
    // start of a request, as EngineForDrawing does, keeps an add-on from reading an old reason as
    // the result of the new call.
    void ResetErrno() override;
    void SetErrno(int value) override;
    // The tool-bar configuration, and the pick-first set as a selection set.
    int32_t ShowToolbarConfig() override;
    int32_t GetPickFirstA(hrt_resbufA** value, hrt_resbufA** list) override;
    // Not an exact twin of the narrow form: the first output is a plain number here and a list in
    // GetPickFirstA. Code shared between the two has to treat that argument separately.
    int32_t GetPickFirstW(int32_t* value, hrt_resbufW** list) override;
    int32_t SetPickFirst(const hrt_name name, int32_t unused) override;
    CHRTSelectionSets* GetSelectionSets() override { return &m_selectionSets; }
    void StartUndoRecord() override;
    void ResetUndoRecord() override;
    void ResetUndoRecord2() override;
    // Overrides nothing, so it is no position in the add-on interface. Only code that holds the
    // object as a CHRTWrapper can ask.
    bool IsUndoRecordOpen() const { return m_undoRecord; }
    // The document's drawing keeps the cursor up to date.
    OdDbObjectId GetLastEntity() override;
    void SetLastEntity(const OdDbObjectId& id) override;
    void SetLastInputText(const OdString& text) override;
    CZrHRTDialogs* GetDialogs() const { return m_dialogs; }
    // The same pointer as GetDialogs gives, but virtual, so the dialog layer in the base class can
    // reach it without knowing this class. It is null as long as m_dialogs has not been set.
    CZrHRTDialogs* DialogsObject() const override { return m_dialogs; }
    // Read from the environment at each call, so a library entered there later is seen at once.
    // The pointer is null by default and is not owned here.
    const ZrDclExports* DialogLibrary() const override { return m_environment.dialogLibrary; }
    // Passes on what Engine() finds, null included, so the dialog layer has to test it before use.
    ViVOROEngine* DialogEngine() const override { return Engine(); }

    int32_t NotifyAddOnDlls(int32_t code, hrt_resbufW* list) override;
    int32_t AddModelessDialog(intptr_t window, intptr_t instance) override;
    // The window alone names the dialog, so it has to be the same handle that AddModelessDialog
    // was given.
    int32_t RemoveModelessDialog(intptr_t window) override;

    // ---- the document's LISP engine
    int32_t EngineNamePair(const char16_t* a, const char16_t* b, const int32_t* number) override;
    int32_t EngineNameNumber(const char16_t* name, int32_t number) override;
    int32_t EngineName(const char16_t* name) override;
    int32_t EngineAddOnDll(const char16_t* file, int32_t flag) override;
    int32_t EngineLoadLispFile(const char16_t* file) override;
    hrt_resbufW* EngineCurrentList() override;
    int32_t EvaluateExpression(const char16_t* text, hrt_resbufW** list) override;
    int32_t EvaluateA(const char* text, hrt_resbufA** list) override;
    int32_t EvaluateW(const char16_t* text, hrt_resbufW** list) override;
    int32_t EngineCall(int32_t value) override;
    hrt_resbufW* EngineStateList() override;
    // The address of a member: valid for as long as this object lives, and not for the caller to
    // delete.
    CZrImages* GetImages() override { return &m_images; }
    int32_t EngineCallChecked(int32_t value) override;
    int32_t EngineSetReturnValue(hrt_resbufW* list) override;
    int32_t EngineInvokeList(hrt_resbufW* list, hrt_resbufW** result) override;
    int32_t EngineGetNamedValue(const char16_t* name, hrt_resbufW** value) override;
    int32_t EngineSetNamedValue(const char16_t* name, hrt_resbufW* value) override;

    // ---- LISP-side operations
    int32_t LispNameNumberA(const char* name, int32_t number) override;
    int32_t LispNameNumberW(const char16_t* name, int32_t number) override;
    int32_t LispNameA(const char* name) override;
    int32_t LispNameW(const char16_t* name) override;
    int32_t LoadLispFileW(const char16_t* file) override;
    int32_t LoadAddOnDllA(const char* file) override;
    int32_t LoadAddOnDllW(const char16_t* file) override;
    int32_t UnloadAddOnDllA(const char* file) override;
    int32_t UnloadAddOnDllW(const char16_t* file) override;
    hrt_resbufA* LispCurrentListA() override;
    hrt_resbufW* LispCurrentListW() override;
    int32_t LispNamePairA(const char* a, const char* b) override;
    int32_t LispNamePairW(const char16_t* a, const char16_t* b) override;
    int32_t LispNamePairNumberA(const char* a, const char* b, int32_t number) override;
    int32_t LispNamePairNumberW(const char16_t* a, const char16_t* b, int32_t number) override;
    int32_t LispInvokeListA(hrt_resbufA* list, hrt_resbufA** result) override;
    int32_t LispInvokeListW(hrt_resbufW* list, hrt_resbufW** result) override;
    hrt_resbufA* LispStateListA() override;
    hrt_resbufW* LispStateListW() override;
    int32_t LispGetNamedValueA(const char* name, hrt_resbufA** value) override;
    int32_t LispGetNamedValueW(const char16_t* name, hrt_resbufW** value) override;
    int32_t LispSetNamedValueA(const char* name, hrt_resbufA* value) override;
    int32_t LispSetNamedValueW(const char16_t* name, hrt_resbufW* value) override;
    // This and the calls after it give a value to the LISP side. The int32_t they return is only
    // the status of that step, so an add-on function must not confuse it with the value it hands
    // back.
    int32_t ReturnShort(int16_t value) override;
    int32_t ReturnReal(double value) override;
    int32_t ReturnPoint(const double* point) override;
    int32_t ReturnNil() override;
    int32_t ReturnTrue() override;
    int32_t ReturnVoid() override;
    int32_t ReturnStringA(const char* text) override;
    int32_t ReturnStringW(const char16_t* text) override;
    int32_t ReturnEntityName(const hrt_name name) override;
    int32_t ReturnListA(hrt_resbufA* list) override;
    int32_t ReturnListW(hrt_resbufW* list) override;
    int32_t ReturnResBufA(hrt_resbufA* list) override;
    int32_t ReturnResBufW(hrt_resbufW* list) override;
    // ---- the text screen, the command history, the progress meter and the
    // command context's value
    int32_t SetCommandContextValue(int32_t value) override;
    int32_t GraphicsScreen() override;
    int32_t TextScreen() override;
    int32_t TextPage() override;
    int32_t ClearCommandHistory() override;
    int32_t BeginProgressA(const char* text) override;
    int32_t BeginProgressW(const char16_t* text) override;
    int32_t EndProgress() override;
    // No handle is passed, so the call refers to the one meter in progress. The order is
    // BeginProgress, any number of SetProgress calls, then EndProgress, also on a path that stops
    // early.
    int32_t SetProgress(int32_t value) override;

    // ---- messages, printing and units
    int32_t AlertA(const char* text) override;
    int32_t AlertW(const char16_t* text) override;
    void PrintErrorA(const char* text) override;
    void PrintErrorW(const char16_t* text) override;
    // The text comes first and the pattern second. Both have the same type, so exchanging them
    // compiles without a word and then treats the wildcard characters of the text as the pattern.
    int32_t WcMatchA(const char* text, const char* pattern) override;
    int32_t WcMatchW(const char16_t* text, const char16_t* pattern) override;
    int32_t PromptA(const char* text) override;
    int32_t PromptW(const char16_t* text) override;
    // `format` is read for conversions, so a percent sign in ordinary text would ask for an
    // argument that was not passed. Text that is to appear as it stands goes to PromptA, or
    // through a format of "%s".
    int32_t PrintVaA(const char* format, va_list arguments) override;
    int32_t PrintA(const char* format, ...) override;
    int32_t PrintVaW(const char16_t* format, va_list arguments) override;
    int32_t PrintW(const char16_t* format, ...) override;
    // The converted number goes into `out` because the return value is the status. Zero and
    // negative numbers are ordinary results, so only the status can show that a unit was not
    // accepted.
    int32_t ConvertUnitsA(double value, const char* from, const char* to, double* out) override;
    int32_t ConvertUnitsW(double value, const char16_t* from, const char16_t* to, double* out) override;
    int32_t AngleToStringA(double angle, int32_t unit, int32_t precision, char* buffer, int32_t length) override;
    int32_t AngleToStringW(double angle, int32_t unit, int32_t precision, char16_t* buffer, int32_t length) override;
    int32_t RealToStringA(double value, int32_t unit, int32_t precision, char* buffer, int32_t length) override;
    int32_t RealToStringW(double value, int32_t unit, int32_t precision, char16_t* buffer, int32_t length) override;
    int32_t StringToAngleA(const char* text, int32_t unit, double* out) override;
    int32_t StringToAngleW(const char16_t* text, int32_t unit, double* out) override;
    int32_t StringToRealA(const char* text, int32_t unit, double* out) override;
    int32_t StringToRealW(const char16_t* text, int32_t unit, double* out) override;
    int32_t ReadRealA(const char* text, double* out) override;
    int32_t ReadRealW(const char16_t* text, double* out) override;

    int32_t GetCfgA(const char* path, char* buffer, int32_t size) override;
    int32_t GetCfgW(const char16_t* path, char16_t* buffer, int32_t size) override;
    int32_t SetCfgA(const char* path, const char* value) override;
    int32_t SetCfgW(const char16_t* path, const char16_t* value) override;
    int32_t LoadApplicationA(const char* file) override;
    int32_t LoadApplicationW(const char16_t* file) override;
    int32_t UnloadApplicationA(const char* file) override;
    int32_t UnloadApplicationW(const char16_t* file) override;

    // ---- selection sets
    int32_t CheckEntityName(const hrt_name name) override;
    int32_t GetSelectionA(const char* mode, const hrt_point first, const hrt_point second, hrt_resbufA* filter,
                          hrt_name out) override;
    int32_t GetSelectionW(const char16_t* mode, const hrt_point first, const hrt_point second, hrt_resbufW* filter,
                          hrt_name out) override;
    int32_t FreeSelectionSet(const hrt_name set) override;
    int32_t SelectionSetLength(const hrt_name set, int32_t* length) override;
    // Entities and sets are both named by hrt_name, so the compiler cannot notice when they are
    // exchanged; the entity comes first. The set to add to and the set that results are separate
    // arguments, and the caller should go on with the name in `out`.
    int32_t AddToSelectionSet(const hrt_name entity, const hrt_name setIn, hrt_name out) override;
    int32_t SelectionSetEntityName(const hrt_name set, int32_t index, hrt_name out) override;
    // The last number is unnamed and plays no part. The list comes back through the first
    // argument, ahead of the inputs, unlike most calls here, which put their outputs last.
    int32_t SelectionSetInfoA(hrt_resbufA** list, const hrt_name set, int32_t index, int32_t) override;
    int32_t SelectionSetInfoW(hrt_resbufW** list, const hrt_name set, int32_t index, int32_t) override;
    int32_t SelectionSetDocument(const hrt_name set, int32_t* number) override;
    int32_t IsSelectionSetMember(const hrt_name entity, const hrt_name set) override;
    int32_t DeleteFromSelectionSet(const hrt_name entity, const hrt_name set) override;
    int32_t DeleteFromAllSelectionSets(const hrt_name entity) override;
    // Nothing in the type tells how many numbers `matrix` points to, so the caller has to provide
    // a complete matrix. An array sized for a point would be read past its end.
    int32_t TransformSelectionSet(const hrt_name set, const double* matrix) override;
    int32_t RetainSelectionSet(const hrt_name set) override;
    int32_t EraseSelectionSet(const hrt_name set) override;
    int32_t SetPickFirstSelection(const hrt_name set) override;
    // The option word of the interactive selection prompt for a mode text.
    static int32_t ParseSelectionOptions(const QString& mode);

    // ---- the frame's other accessors and the reserved positions
    CZrUserIO* GetUserIO2() override;
    CZrUserIO* GetUserIO() override;
    CZrView* GetActiveView() override;
    // Of all the arguments only `number` has a name, so it is the only one that can affect the
    // answer. The rest keep the signature equal to that of the base interface.
    int32_t Reserved344(int32_t number, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                        intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override;
    int32_t Reserved345(int32_t number, intptr_t) override;
    int32_t Reserved398(int32_t number, intptr_t, intptr_t) override;
    int32_t FindDocumentStubW(const char16_t*, intptr_t number, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                              intptr_t) override;
    int32_t Reserved391(const hrt_name name, intptr_t, intptr_t, intptr_t) override;
    int32_t Reserved392(hrt_resbufA** list) override;
    int32_t Reserved393(hrt_resbufW** list) override;

    // ---- user input
    int32_t InitGetA(int32_t bits, const char* keywords) override;
    // Prepares the bits and keywords for input asked for afterwards, so it has to run before the
    // matching Get call. PreparePrompt lays out the last prompt line with the keywords that are
    // current at that moment.
    int32_t InitGetW(int32_t bits, const char16_t* keywords) override;
    int32_t GetAngleA(const hrt_point base, const char* prompt, double* angle) override;
    int32_t GetAngleW(const hrt_point base, const char16_t* prompt, double* angle) override;
    int32_t GetCornerA(const hrt_point base, const char* prompt, hrt_point corner) override;
    int32_t GetCornerW(const hrt_point base, const char16_t* prompt, hrt_point corner) override;
    int32_t GetDistanceA(const hrt_point base, const char* prompt, double* distance) override;
    int32_t GetDistanceW(const hrt_point base, const char16_t* prompt, double* distance) override;
    int32_t GetOrientationA(const hrt_point base, const char* prompt, double* angle) override;
    int32_t GetOrientationW(const hrt_point base, const char16_t* prompt, double* angle) override;
    int32_t GetPointA(const hrt_point base, const char* prompt, hrt_point point) override;
    int32_t GetPointW(const hrt_point base, const char16_t* prompt, hrt_point point) override;
    int32_t GetIntegerA(const char* prompt, int32_t* value) override;
    int32_t GetIntegerW(const char16_t* prompt, int32_t* value) override;
    int32_t GetKeywordA(const char* prompt, char* buffer, int32_t length) override;
    int32_t GetKeywordW(const char16_t* prompt, char16_t* buffer, int32_t length) override;
    int32_t GetRealA(const char* prompt, double* value) override;
    int32_t GetRealW(const char16_t* prompt, double* value) override;
    int32_t GetInputA(char* buffer, int32_t length) override;
    int32_t GetInputW(char16_t* buffer, int32_t length) override;
    int32_t GetStringA(int32_t spaces, const char* prompt, char* buffer, int32_t length) override;
    int32_t GetStringW(int32_t spaces, const char16_t* prompt, char16_t* buffer, int32_t length) override;
    int32_t TestInputStateFlag() override;
    // `result` points to a record that the caller supplies, not to a place for a new list. It must
    // be a real record before the call, as the kind of input in `type` decides which part of it is
    // meaningful.
    int32_t GrReadA(int32_t track, int32_t* type, hrt_resbufA* result, int32_t* cursor) override;
    int32_t GrReadW(int32_t track, int32_t* type, hrt_resbufW* result, int32_t* cursor) override;
    int32_t GetPrimaryPoint(hrt_point point) override;
    hrt_resbufA* GetUserInputA(const char* prompt, int32_t flags) override;
    hrt_resbufW* GetUserInputW(const char16_t* prompt, int32_t flags) override;
    // An add-on's prompt as the command line shows it: markup characters as
    // text, the leading lines as they are, the last line laid out as the
    // engine lays out its own prompts (with the current keywords).
    CZrString PreparePrompt(const CZrString& prompt);

    // ---- object snaps
    int32_t OsnapA(const hrt_point point, const char* modes, hrt_point out) override;
    int32_t OsnapW(const hrt_point point, const char16_t* modes, hrt_point out) override;
    // Takes the snap modes as a ready mask, where OsnapA and OsnapW take them as text.
    // ParseOsnapModesA and ParseOsnapModesW turn such text into this int16_t form, so text used
    // repeatedly need be parsed only once.
    int32_t OsnapByMask(const hrt_point point, int16_t mask, hrt_point out) override;
    int32_t ParseOsnapModesA(const char* modes, int16_t* mask) override;
    int32_t ParseOsnapModesW(const char16_t* modes, int16_t* mask) override;

    int32_t DragGenA(const hrt_name name, const char* prompt, int32_t cursor, hrt_drag_callback callback,
                     hrt_point point) override;
    // The callback is run while the user drags, before this call returns. The add-on must keep the
    // function and whatever it works on valid until then.
    int32_t DragGenW(const hrt_name name, const char16_t* prompt, int32_t cursor, hrt_drag_callback callback,
                     hrt_point point) override;

    // ---- temporary graphics, the drag band, redraws
    int32_t Redraw(const hrt_name name, int32_t mode) override;
    int32_t RegenAll() override;
    int32_t GrDraw(const hrt_point from, const hrt_point to, int32_t colour, int32_t highlight) override;
    int32_t GrVecsA(hrt_resbufA* list, const double* matrix) override;
    int32_t GrVecsW(hrt_resbufW* list, const double* matrix) override;
    int32_t SetDragModeA(int32_t mode, hrt_resbufA* list) override;
    int32_t SetDragModeW(int32_t mode, hrt_resbufW* list) override;
    int32_t EndDragMode() override;

    // ---- pictures on the views
    void* CreateImageTracker(double x1, double y1, double x2, double y2, int32_t unused, hrt_image_callback callback,
                             int32_t value) override;
    // `tracker` is the untyped pointer that CreateImageTracker returned, and m_imageTrackers holds
    // the ones this document still has. A handle taken from another document's interface object,
    // or one already given back, does not belong to it.
    int32_t DeleteImageTracker(void* tracker) override;

    // ---- picking
    int32_t SelectEntityA(const char* prompt, hrt_name name, hrt_point point) override;
    int32_t SelectEntityW(const char16_t* prompt, hrt_name name, hrt_point point) override;
    int32_t PickNestedEntityA(const char* prompt, hrt_name name, hrt_point point, double* matrix,
                              hrt_resbufA** containers) override;
    int32_t PickNestedEntityW(const char16_t* prompt, hrt_name name, hrt_point point, double* matrix,
                              hrt_resbufW** containers) override;
    // With `usePoint` set, `point` is an input that says where to pick, so it must be filled in
    // before the call. Without it the point comes from the user, which makes the argument serve in
    // both directions.
    int32_t SelectNestedEntityA(const char* prompt, hrt_name name, hrt_point point, int32_t usePoint, double* matrix,
                                hrt_resbufA** containers) override;
    int32_t SelectNestedEntityW(const char16_t* prompt, hrt_name name, hrt_point point, int32_t usePoint,
                                double* matrix, hrt_resbufW** containers) override;

    // ---- commands and variables
    int32_t RegAppA(const char* name) override;
    int32_t RegAppW(const char16_t* name) override;
    int32_t SetVariableA(const char* name, hrt_resbufA* value) override;
    int32_t SetVariableW(const char16_t* name, hrt_resbufW* value) override;
    // `value` is a single record in the caller's storage that receives the answer. The address of
    // an unset pointer will not do, in contrast to the calls that hand out a new list through a
    // double pointer.
    int32_t GetVariableW(const char16_t* name, hrt_resbufW* value) override;
    int32_t GetVariableA(const char* name, hrt_resbufA* value) override;
    int32_t CommandVaA(int32_t first, va_list arguments) override;
    int32_t CommandA(int32_t first, ...) override;
    int32_t CommandVaW(int32_t first, va_list arguments) override;
    int32_t CommandW(int32_t first, ...) override;
    // The arguments are already records that carry their own types, so the promotions and the
    // matching of types that the variadic CommandA depends on do not arise.
    int32_t CommandListA(hrt_resbufA* list) override;
    int32_t CommandListW(hrt_resbufW* list) override;
    int32_t RedefineCommandA(const char* name) override;
    int32_t RedefineCommandW(const char16_t* name) override;
    int32_t UndefineCommandA(const char* name) override;
    int32_t UndefineCommandW(const char16_t* name) override;
    // The wide counterpart goes by another name, TranslateCommandNameW. The text comes back
    // through a pointer that the call sets, so no buffer or size is passed, unlike the calls that
    // fill a buffer of the caller's.
    int32_t GetCommandGlobalNameA(const char* name, char** out) override;
    int32_t TranslateCommandNameW(const char16_t* name, char16_t** out) override;
    int32_t SetLispCommandTextsA(const char* name, const char* first, const char* second) override;
    int32_t SetLispCommandTextsW(const char16_t* name, const char16_t* first, const char16_t* second) override;
    // The narrow twin of LoadLispFileW, which is declared among the LISP-side operations above.
    int32_t LoadLispFileA(const char* file) override;

    // ---- registry and file utilities
    int32_t RegDeleteA(const char* key, const char* value) override;
    int32_t RegDeleteW(const char16_t* key, const char16_t* value) override;
    hrt_resbufA* RegEnumKeysA(const char* key, int32_t unused) override;
    hrt_resbufW* RegEnumKeysW(const char16_t* key, int32_t unused) override;
    hrt_resbufA* RegGetValueA(const char* key, const char* value) override;
    hrt_resbufW* RegGetValueW(const char16_t* key, const char16_t* value) override;
    // `value` is the name of the registry entry under the key, and `text` is what it is to
    // contain. All three arguments are strings, so an exchanged order still compiles.
    int32_t RegSetValueA(const char* key, const char* value, const char* text) override;
    int32_t RegSetValueW(const char16_t* key, const char16_t* value, const char16_t* text) override;
    // Inside this class the unqualified names of these file calls find the members and hide the
    // Win32 functions of the same name. A body that wants the system function on Windows has to
    // write ::DeleteFileA; without the colons it would name the member itself.
    int32_t DeleteFileA(const char* file) override;
    int32_t DeleteFileW(const char16_t* file) override;
    int32_t CopyFileA(const char* source, const char* target, int32_t append, int32_t* size) override;
    int32_t CopyFileW(const char16_t* source, const char16_t* target, int32_t append, int32_t* size) override;
    int32_t RenameFileA(const char* from, const char* to) override;
    int32_t RenameFileW(const char16_t* from, const char16_t* to) override;
    // The size is given as an int32_t, so the largest one it can express is 2147483647 bytes, one
    // byte short of 2 GiB.
    int32_t GetFileSizeA(const char* file, int32_t* size) override;
    int32_t GetFileSizeW(const char16_t* file, int32_t* size) override;
    // The day of the week stands before the day of the month, the same order as in the Win32
    // SYSTEMTIME structure. All the outputs are int32_t pointers, so exchanging two of them
    // compiles and gives a wrong date.
    int32_t GetFileDateA(const char* file, int32_t* year, int32_t* month, int32_t* dayOfWeek, int32_t* day,
                         int32_t* hour, int32_t* minute, int32_t* second, int32_t* millisecond) override;
    int32_t GetFileDateW(const char16_t* file, int32_t* year, int32_t* month, int32_t* dayOfWeek, int32_t* day,
                         int32_t* hour, int32_t* minute, int32_t* second, int32_t* millisecond) override;
    int32_t IsDirectoryA(const char* path) override;
    int32_t IsDirectoryW(const char16_t* path) override;
    int32_t ListDirectoryA(const char* folder, const char* pattern, int32_t mode, hrt_resbufA** list) override;
    int32_t ListDirectoryW(const char16_t* folder, const char16_t* pattern, int32_t mode, hrt_resbufW** list) override;
    int32_t GetFilePathA(const char* path, char* buffer, int32_t size) override;
    int32_t GetFilePathW(const char16_t* path, char16_t* buffer, int32_t size) override;
    int32_t GetFileBaseNameA(const char* path, char* buffer, int32_t size) override;
    int32_t GetFileBaseNameW(const char16_t* path, char16_t* buffer, int32_t size) override;
    int32_t GetFileSuffixA(const char* path, char* buffer, int32_t size) override;
    int32_t GetFileSuffixW(const char16_t* path, char16_t* buffer, int32_t size) override;
    int32_t MakeTempFileNameA(const char* pattern, const char* folder, const char* extension, char* buffer,
                              int32_t size) override;
    int32_t MakeTempFileNameW(const char16_t* pattern, const char16_t* folder, const char16_t* extension,
                              char16_t* buffer, int32_t size) override;

    // ---- folders, environment and the add-on ini file
    int32_t GetFolderByKeyA(const char* key, char* buffer) override;
    // No size comes with the buffer, so the call cannot know where it ends. The caller has to
    // provide room for the longest path it may receive, counted in char16_t units and with the
    // terminating zero.
    int32_t GetFolderByKeyW(const char16_t* key, char16_t* buffer) override;
    int32_t GetEnvA(const char* name, const char* section, const char* file, int32_t size, char* buffer) override;
    int32_t GetEnvW(const char16_t* name, const char16_t* section, const char16_t* file, int32_t size,
                    char16_t* buffer) override;
    int32_t SetEnvA(const char* name, const char* value) override;
    int32_t SetEnvW(const char16_t* name, const char16_t* value) override;
    // The section comes before the key, while GetEnvA takes the name first and the section second.
    // All of them are strings, so arguments carried over from one call to the other in the same
    // order are accepted and look up the wrong entry.
    int32_t GetAppIniStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                             int32_t size) override;
    int32_t GetAppIniStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                             char16_t* buffer, int32_t size) override;
    // Returns the number itself and has no status, so a missing entry shows only as the default.
    // To tell the two apart, pass a default that cannot occur as a real setting.
    int32_t GetAppIniIntA(const char* section, const char* key, int32_t defaultValue) override;
    int32_t GetAppIniIntW(const char16_t* section, const char16_t* key, int32_t defaultValue) override;
    int32_t SetAppIniStringA(const char* section, const char* key, const char* value) override;
    int32_t SetAppIniStringW(const char16_t* section, const char16_t* key, const char16_t* value) override;
    int32_t SetAppIniIntA(const char* section, const char* key, int32_t value) override;
    int32_t SetAppIniIntW(const char16_t* section, const char16_t* key, int32_t value) override;

    // ---- support folders, applications, plot devices, images and translation
    int32_t TranslateA(const char* context, const char* source, char* buffer, int32_t size) override;
    int32_t TranslateW(const char16_t* context, const char16_t* source, char16_t* buffer, int32_t size) override;
    int32_t AddSupportPathA(const char* folder) override;
    int32_t AddSupportPathW(const char16_t* folder) override;
    int32_t RemoveSupportPathA(const char* folder) override;
    int32_t RemoveSupportPathW(const char16_t* folder) override;
    int32_t ListApplicationsA(int32_t selector, hrt_resbufA** list) override;
    // The wide form in spite of having no suffix, and so is GetImageBitmap below.
    int32_t ListApplications(int32_t selector, hrt_resbufW** list) override;
    int32_t GetPlotDeviceNamesA(hrt_resbufA** list) override;
    int32_t GetPlotDeviceNamesW(hrt_resbufW** list) override;
    int32_t GetMediaNamesA(const char* device, hrt_resbufA** list) override;
    int32_t GetMediaNamesW(const char16_t* device, hrt_resbufW** list) override;
    int32_t GetImageBitmapA(const char* image, intptr_t* bitmap) override;
    int32_t GetImageBitmap(const char16_t* image, intptr_t* bitmap) override;
    // ---- geometry: intersections, coordinate systems and boxes
    int32_t IntersectLines(const hrt_point p1, const hrt_point p2, const hrt_point p3, const hrt_point p4,
                           int32_t segments, hrt_point out) override;
    int32_t TransA(const hrt_point point, hrt_resbufA* source, hrt_resbufA* target, int32_t displacement,
                   hrt_point out) override;
    // Each end can be a numbered system or one given by an entity or a direction, which makes four
    // combinations, one for each of the four helpers below. `displacement` marks the point as a
    // vector, so that only directions count and the origins do not.
    int32_t TransW(const hrt_point point, hrt_resbufW* source, hrt_resbufW* target, int32_t displacement,
                   hrt_point out) override;
    int32_t TextBoxA(hrt_resbufA* list, hrt_point low, hrt_point high) override;
    int32_t TextBoxW(hrt_resbufW* list, hrt_point low, hrt_point high) override;
    int32_t GetExtents(const hrt_name name, const hrt_name setName, hrt_point low, hrt_point high) override;
    // The steps of TransW; each works on the point in place and answers kNormal
    // or the failing step's code.
    int32_t TransBetweenSystems(int32_t from, int32_t to, bool displacement, OdGePoint3d& p);
    // For a numbered source and a target given by an entity or a direction; TransFromEntitySystem
    // is the way back. The point is changed in place, so after a failing step it must not be used
    // as a result.
    int32_t TransToEntitySystem(int32_t from, const hrt_resbufW* target, bool displacement, OdGePoint3d& p);
    int32_t TransFromEntitySystem(const hrt_resbufW* source, int32_t to, bool displacement, OdGePoint3d& p);
    // Has no displacement flag because it needs none: entity systems share the world origin and
    // differ only in their axes. A point and a vector with the same coordinates therefore turn
    // into the same numbers.
    int32_t TransBetweenEntitySystems(const hrt_resbufW* source, const hrt_resbufW* target, OdGePoint3d& p);
    // Checks an entity name used as a system; a planar entity (or a vertex's
    // polyline) gives its own extrusion direction.
    int32_t CheckEntityForTrans(const hrt_name name, OdGeVector3d& direction);

    // ---- documents, files and colours
    int32_t MenuCommandA(const char* text) override;
    int32_t MenuCommandW(const char16_t* text) override;
    // As with the folder look-up, no size is passed, so the caller's buffer must have room for a
    // full path and its terminating zero.
    int32_t FindFileA(const char* name, char* buffer) override;
    int32_t FindFileW(const char16_t* name, char16_t* buffer) override;
    int32_t GetFileDialogA(const char* title, const char* defaultPath, const char* extensions, int32_t flags,
                           hrt_resbufA* record) override;
    int32_t GetFileDialogW(const char16_t* title, const char16_t* defaultPath, const char16_t* extensions,
                           int32_t flags, hrt_resbufW* record) override;
    int32_t NewDocumentA(const char* name, const char* templateName) override;
    int32_t NewDocumentW(const char16_t* name, const char16_t* templateName) override;
    // Exchanges the drawing under a document that stays open, so the interface object is attached
    // anew around it. Entity names, object ids and database pointers taken before the call belong
    // to the old drawing and must not be used after it.
    int32_t ReplaceDrawingA(const char* name, const char* templateName) override;
    int32_t ReplaceDrawingW(const char16_t* name, const char16_t* templateName) override;
    int32_t OpenDocumentA(const char* path, int32_t readOnly) override;
    int32_t OpenDocumentW(const char16_t* path, int32_t readOnly) override;
    int32_t LoadIntoActiveDocumentA(const char* path, int32_t readOnly) override;
    int32_t LoadIntoActiveDocumentW(const char16_t* path, int32_t readOnly) override;
    int32_t SaveActiveDocument() override;
    int32_t SaveActiveDocumentAsA(const char* path) override;
    int32_t SaveActiveDocumentAsW(const char16_t* path) override;
    // The active document may be the very one this object belongs to. Code added after the closing
    // step must not assume that the document or this object's members are still there.
    int32_t CloseActiveDocument(int32_t save) override;
    int32_t ListDocumentsA(hrt_resbufA** list) override;
    int32_t ListDocumentsW(hrt_resbufW** list) override;
    int32_t GetActiveDocumentA(hrt_resbufA** list) override;
    int32_t GetActiveDocumentW(hrt_resbufW** list) override;
    int32_t ShowColorDialog(int32_t, int32_t index, int32_t flag, int32_t* out) override;
    int32_t GetBackgroundColor(int32_t* out) override;
    int32_t GetScreenColor(int32_t index, int32_t* out) override;
    int32_t GetDisplayColor(int32_t type, int32_t* out) override;
    // Takes a colour index, whereas the environment's setDisplayColour expects a colour packed as
    // 0x00BBGGRR. The index has to be turned into such a colour on the way: passed on as it is, 1
    // would mean an almost black red.
    int32_t SetDisplayColor(int32_t type, int32_t index) override;

    // ---- viewports, views and whole documents
    int32_t SetViewCamera(int32_t number, int32_t windowId, const hrt_point direction, const hrt_point second,
                          const hrt_point third, double height) override;
    int32_t ModifyViewportA(hrt_resbufA* list, int32_t number) override;
    int32_t ModifyViewportW(hrt_resbufW* list, int32_t number) override;
    int32_t GetCurrentViewport(int16_t* number, int16_t* current) override;
    int32_t SetCurrentViewport(int32_t number, int32_t viewport) override;
    int32_t ZoomExtents(int32_t number, int32_t) override;
    // The two handles do not always both exist. In separate-windows mode there is no common
    // document area, and the environment's workspaceHandle then answers false, so the caller must
    // allow for `area` having no window.
    int32_t GetMainWindowHandles(intptr_t* main, intptr_t* area) override;
    int32_t EraseCurrentSpace() override;
    int32_t ClearUndo() override;
    int32_t PushModuleHandle(intptr_t handle) override;
    // Takes no handle, so it can only undo the latest push. Each PushModuleHandle needs its own
    // pop, in the reverse order, also on the paths where the work in between fails.
    int32_t PopModuleHandle() override;

private:
    // Shared by the narrow and the wide command calls, with the record type as template argument.
    // As it does not appear in the parameters, the caller has to name it.
    template <class Record>
    int32_t CommandFromArguments(int32_t first, va_list arguments);
    // The engine belongs to the document, not to this object, and there may be none. Each caller
    // has to test the pointer, as EngineValues does when it answers null.
    ViVOROEngine* Engine() const;
    // A list of values the engine hands out (null without an engine or values).
    hrt_resbufW* EngineValues(int (ViVOROEngine::*hand)(std::vector<ViVOROValue>&));
    // Gives the input engine alone, with neither the clearing of ERRNO nor the check for a drawing
    // that EngineForDrawing adds. A request that works on the drawing should start from that one.
    CZrUserIOImpl* InputEngine() const;
    // Clears ERRNO and gives the input engine for a request on the drawing:
    // none without a drawing, or where the caller's arguments cannot take an
    // answer (`answerable` false).
    CZrUserIOImpl* EngineForDrawing(bool answerable = true);
    // The answer of `ask` given that engine and the prompt prepared for it;
    // the error answer where there is no engine for the request.
    template <class Ask>
    int32_t AskOnDrawing(bool answerable, const CZrString& prompt, Ask ask);
    // Deals with a single picture. Its pointer has to leave m_imageTrackers as well, or a later
    // clean-up of that vector would meet the same picture a second time.
    void ReleaseImageTracker(CZrUserImageTracker* tracker);
    int32_t EmptyAsNone(CZrUserIOImpl& engine, int32_t code);
    // The common part of the GetAngle and GetOrientation calls, which `orientation` tells apart.
    // It takes a char16_t prompt, so the narrow forms have to convert theirs first.
    int32_t AskAngle(bool orientation, const hrt_point base, const char16_t* prompt, double* angle);
    // The template argument gives the character type of the caller's buffer, so one body can write
    // either kind of text. The prompt is already a CZrString by then and no longer depends on
    // which form was called.
    template <class Char>
    int32_t AskKeyword(const CZrString& prompt, Char* buffer, int32_t length, bool narrow);
    template <class Char>
    int32_t AskString(int32_t spaces, const CZrString& prompt, Char* buffer, int32_t length);
    // The text of the last input into the buffer; the wide form refuses an empty one.
    template <class Char>
    int32_t LastInput(Char* buffer, int32_t length, bool emptyRefused);
    // Only looks the document up: it is const and activates nothing. The result can be null, and a
    // document found here need not have a drawing; LiveDocumentByNumber is the one that asks for
    // that.
    CZrDocument* DocumentByNumber(intptr_t number) const;
    CZrUnitsFormatter* Formatter() const;
    // A point an add-on gives in the current coordinate system, in world
    // coordinates; false when it cannot be converted.
    static bool WorldPointOf(CZrUnitsFormatter& formatter, const hrt_point point, OdGePoint3d& world);
    // `format` supplies the text and this method puts it into the buffer, so the limit set by
    // `length` is observed in one place for angles and reals, narrow and wide.
    template <class Char, class Format>
    int32_t FormatNumber(Char* buffer, int32_t length, Format format);
    // Takes char16_t text only, so the narrow calls convert before they come here. `read` does the
    // actual parsing, which lets angles and reals share the handling of the text and of `out`.
    template <class Read>
    int32_t ReadNumber(const char16_t* text, double* out, Read read);
    // Takes a wide list only, so a narrow value or list has to be converted before it can go to
    // the LISP side this way.
    int32_t GiveBack(hrt_resbufW* list);
    // A registered set, or null with ERRNO 2.
    CZrSelectionSet* RegisteredSet(const hrt_name set);
    // Serves the two calls that take an entity and a set: with `remove` false it only asks about
    // membership, with true it takes the entity out. The entity comes first, and as both names
    // have the same type, the compiler does not check the order.
    int32_t MemberOperation(const hrt_name entity, const hrt_name set, bool remove);
    CZrDocumentManagerImpl* Documents() const;
    // Not necessarily the document this object is attached to: an add-on can hold the interface of
    // one document while another is in front. Use m_document for the former and this for the
    // latter.
    CZrDocument* ActiveDocument() const;
    // A document by number that has a drawing, made active when asked.
    CZrDocument* LiveDocumentByNumber(int32_t number, bool activate);
    // The matrix leads from world to eye coordinates, so the opposite direction needs its inverse.
    // On false the matrix must not be used.
    bool ViewMatrix(OdGeMatrix3d& worldToEye);
    // Changes `p` in place, and UserToWorld is its inverse. With a user system that has the
    // world's axes and its origin at (10, 0, 0), the world point (1, 0, 0) becomes (-9, 0, 0), but
    // as a displacement it stays (1, 0, 0).
    int32_t WorldToUser(OdGePoint3d& p, bool displacement);
    int32_t UserToWorld(OdGePoint3d& p, bool displacement);
    int32_t SystemDirection(const hrt_resbufW* record, OdGeVector3d& direction);

    // The notification exports of the libraries the engine lists, looked up
    // again whenever the list changes.
    struct NotificationReceiver
    {
        // Null when the library has no such export. A library may offer one form, both or neither,
        // so each pointer has to be tested before it is called.
        hrt_notify_app_function narrow = nullptr;
        hrt_notify_appW_function wide = nullptr;
    };
    // m_receiverPaths keeps the list for which the exports were last looked up, so an unchanged
    // list can be recognised and the look-up left out. Both vectors have to be renewed together,
    // since pointers into an unloaded library must not be called.
    void RefreshNotificationReceivers(const std::vector<std::u16string>& paths);

    // The document this object was built for. A reference cannot be changed later, whereas
    // m_document follows the attachments and can be null.
    CZrDocumentImpl& m_owner;
    // The way from this class to services that live above its library. It is a reference to the
    // caller's struct, so callbacks set there after construction take effect here too.
    const AddOnInterfaceEnvironment& m_environment;
    // Declared before the other members that hold data, so it is destroyed after them. Its address
    // is given out by GetSelectionSets and is valid only while this object lives.
    CHRTSelectionSets m_selectionSets;
    // A raw pointer that nothing releases by itself; the object behind it comes from the
    // environment's createDialogs and has to go back through deleteDialogs.
    CZrHRTDialogs* m_dialogs = nullptr;
    // The document currently attached, null until the first attachment. Around a change of drawing
    // it can vary, so a method should not keep a copy of it across a call that may exchange the
    // drawing.
    CZrDocumentImpl* m_document = nullptr;
    bool m_undoRecord = false;
    // The pictures an add-on put on this document's views, until it takes
    // them back or the document goes.
    std::vector<CZrUserImageTracker*> m_imageTrackers;
    AddOnUnitsTable m_units;
    CZrImages m_images;
    // The paths that m_receivers was built from, kept for comparison with the engine's present
    // list.
    std::vector<std::u16string> m_receiverPaths;
    std::vector<NotificationReceiver> m_receivers;
};
