#pragma once

#include "addon_api/AddOnUnitsTable.h"
#include "addon_api/CHRTSelectionSets.h"
#include "addon_api/CZrAPIDefaults.h"
#include "platform/drawing/OdDbObjectId.h"

#include <QString>

#include <functional>
#include <memory>

class CZrDocumentImpl;
class CZrEntityMaker;
class OdDbObject;
class CZrHRTDialogs;
class CZrUnitsFormatter;
class ViVOROEngine;

// What the rest of the program lends the interface objects: the application
// registry, which lives above this library.
struct AddOnInterfaceEnvironment
{
  // Loads or unloads an application for a document; true when it worked.
  std::function<bool(CZrDocument* document, const QString& file)> loadApplication;
  std::function<bool(CZrDocument* document, const QString& file)> unloadApplication;
  // The programmable-dialogs library, which lives with the widgets.
  std::function<CZrHRTDialogs*()> createDialogs;
  std::function<void(CZrHRTDialogs*)> deleteDialogs;
};

// The interface object as the shell implements it: the housekeeping of the
// calling frame, result-buffer lists and the operations built so far. Every
// other position keeps the answer of CZrAPIDefaults.
class CZrAPIImpl : public CZrAPIDefaults
{
public:
  // ---- result-buffer lists
  hrt_resbufA* BuildListVaA(int32_t first, va_list arguments) override;
  hrt_resbufA* BuildListA(int32_t first, ...) override;
  hrt_resbufW* BuildListVaW(int32_t first, va_list arguments) override;
  hrt_resbufW* BuildListW(int32_t first, ...) override;
  hrt_resbufA* NewResBufA(int16_t type) override;
  hrt_resbufW* NewResBufW(int16_t type) override;
  int32_t DuplicateListA(const hrt_resbufA* list, hrt_resbufA** copy) override;
  int32_t DuplicateListW(const hrt_resbufW* list, hrt_resbufW** copy) override;
  int32_t FreeListA(hrt_resbufA* list) override;
  int32_t FreeListW(hrt_resbufW* list) override;
  char* AllocStringA(int32_t length) override;
  char16_t* AllocStringW(int32_t length) override;
  void FreeStringA(char* text) override;
  void FreeStringW(char16_t* text) override;
  void* AllocMemory(int32_t size) override;
  void FreeMemory(void* block) override;
  int32_t GroupCodeType(int32_t code) override;
  int32_t RemoveItemByCode(hrt_resbufW** list, int16_t code) override;
  int32_t ConvertToResBufChain(const hrt_resbufW* list, OdSmartPtr<OdResBuf>& chain) override;
  int32_t ConvertFromResBufPtr(const OdSmartPtr<OdResBuf>& chain, hrt_resbufW** list, bool withExtendedData,
                               bool insertMarker) override;
  int32_t ConvertFromResBufChain(OdResBuf* chain, hrt_resbufW** list, bool withExtendedData, bool insertMarker) override;
  int32_t PrependPointItem(hrt_resbufW** list, int16_t type, const double* value) override;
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
  int32_t ToolbarExistsA(const char* name, bool* exists) override;
  int32_t ToolbarExistsW(const char16_t* name, bool* exists) override;
  int32_t PlaceToolbarExA(const char* name, int32_t code, int32_t x, int32_t y, int32_t, int32_t) override;
  int32_t PlaceToolbarExW(const char16_t* name, int32_t code, int32_t x, int32_t y, int32_t, int32_t) override;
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
  double Angle(const hrt_point from, const hrt_point to) override;
  double Distance(const hrt_point a, const hrt_point b) override;
  void PolarPoint(const hrt_point point, double angle, double distance, hrt_point out) override;
  int32_t ColorIndexToRGB(int32_t index) override;
  int32_t ReservedPairA(const char* a, const char* b) override;
  int32_t ReservedPairW(const char16_t* a, const char16_t* b) override;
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
  int32_t MakeEntityA(hrt_resbufA* list) override;
  int32_t MakeEntityW(hrt_resbufW* list) override;
  int32_t MakeEntityExA(hrt_resbufA* list, hrt_name name) override;
  int32_t MakeEntityExW(hrt_resbufW* list, hrt_name name) override;
  int32_t HandleToEntityA(const char* handle, hrt_name name) override;
  int32_t HandleToEntityW(const char16_t* handle, hrt_name name) override;
  int32_t AppendStringA(int16_t code, const char16_t* text, hrt_resbufW** item) override;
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
  hrt_resbufA* DictionaryNextA(const hrt_name dictionary, int32_t rewind) override;
  hrt_resbufW* DictionaryNextW(const hrt_name dictionary, int32_t rewind) override;
  hrt_resbufA* DictionarySearchA(const hrt_name dictionary, const char* key, int32_t setNext) override;
  hrt_resbufW* DictionarySearchW(const hrt_name dictionary, const char16_t* key, int32_t setNext) override;
  int32_t DictionaryRenameA(const hrt_name dictionary, const char* oldKey, const char* newKey) override;
  int32_t DictionaryRenameW(const hrt_name dictionary, const char16_t* oldKey, const char16_t* newKey) override;
  int32_t GetNamedObjectsDictionary(hrt_name name) override;

  // ---- curve queries
  int32_t GetCurveArea(const hrt_name name, double* area) override;
  int32_t GetClosestPointTo(const hrt_name name, const hrt_point point, int32_t extend, hrt_point out) override;
  int32_t GetClosestPointInDirection(const hrt_name name, const hrt_point point, const hrt_point direction,
                                     int32_t extend, hrt_point out) override;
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
  int32_t GetFirstDeriv(const hrt_name name, double param, hrt_point vector) override;
  int32_t GetSecondDeriv(const hrt_name name, double param, hrt_point vector) override;
  int32_t IsCurveClosed(const hrt_name name, int32_t* closed) override;
  int32_t IsCurvePeriodic(const hrt_name name, int32_t* periodic) override;
  int32_t IsCurvePlanar(const hrt_name name, int32_t* planar) override;

  // The data list of an open object: (-1 . its name), its groups, and of its
  // extended data the sections of the named applications (every one for a
  // null list; names with wildcard characters are patterns). 5100 with the
  // list, or -5001 with `list` untouched.
  int32_t BuildEntityDataList(const OdDbObject* object, const hrt_resbufW* applications, bool useDefaults,
                              hrt_resbufW** list);
  CZrEntityMaker& EntityMaker();
  // The last entity appended to the drawing and not erased since; null when
  // there is none. Only the relative walk reads it.
  virtual OdDbObjectId GetLastEntity();
  virtual void SetLastEntity(const OdDbObjectId& id);
  // The text the document's input engine gives as its last input (a block
  // definition made from lists leaves its name there).
  virtual void SetLastInputText(const OdString& text);

  // Stores an ERRNO reason in the attached drawing (nothing without one).
  virtual void SetErrno(int value);

  // ---- filter lists
  // The filter-list test from `cursor` inside a group of `groupKind` (0 and,
  // 1 or, 2 exclusive or, 3 not) against an entity's data list: 0 when it
  // passes, 1 when not, -1 after a malformed list (ERRNO says why), -2 when
  // groups nest too deeply. The filter list is left as it is.
  int32_t EvaluateFilter(const hrt_resbufW* cursor, const hrt_resbufW* data, int groupKind);
  bool MatchesFilter(const hrt_name name, const hrt_resbufW* filter) override;

protected:
  CZrAPIImpl();
  ~CZrAPIImpl();

private:
  template <class Record>
  Record* BuildList(int32_t first, va_list arguments, bool narrow);
  double CurrentElevation();
  int32_t AppendOneItem(int16_t code, int16_t valueType, const void* value, int16_t length, hrt_resbufW** item);
  // The data list (without extended data) of an object; null for none.
  hrt_resbufW* DataListOf(const OdDbObjectId& id);

  std::unique_ptr<CZrEntityMaker> m_entityMaker;
  OdDbObjectId m_lastEntity;
  // The dictionary entry that stepping goes on from.
  OdDbObjectId m_currentDictionary;
  OdDbObjectId m_currentEntry;
};

// The document's interface object. Attached to its document on construction
// and again around every change of the document's drawing.
class CHRTWrapper final : public CZrAPIImpl
{
public:
  CHRTWrapper(CZrDocumentImpl& document, const AddOnInterfaceEnvironment& environment);
  ~CHRTWrapper();

  CZrAPI* Destroy(unsigned flags) override;

  // ---- the frame
  void AttachDocument(CZrDocument* document) override;
  CZrDocument* GetDocument() override;
  OdDbDatabase* GetDatabase() override;
  OdDbDatabase* GetDatabaseIfAny() override;
  void ResetErrno() override;
  void SetErrno(int value) override;
  // The tool-bar configuration, and the pick-first set as a selection set.
  int32_t ShowToolbarConfig() override;
  int32_t GetPickFirstA(hrt_resbufA** value, hrt_resbufA** list) override;
  int32_t GetPickFirstW(int32_t* value, hrt_resbufW** list) override;
  int32_t SetPickFirst(const hrt_name name, int32_t unused) override;
  CHRTSelectionSets* GetSelectionSets() override { return &m_selectionSets; }
  void StartUndoRecord() override;
  void ResetUndoRecord() override;
  void ResetUndoRecord2() override;
  bool IsUndoRecordOpen() const { return m_undoRecord; }
  // The document's drawing keeps the cursor up to date.
  OdDbObjectId GetLastEntity() override;
  void SetLastEntity(const OdDbObjectId& id) override;
  void SetLastInputText(const OdString& text) override;
  CZrHRTDialogs* GetDialogs() const { return m_dialogs; }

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
  int32_t EngineCallChecked(int32_t value) override;
  int32_t EngineSetReturnValue(hrt_resbufW* list) override;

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
  // ---- messages, printing and units
  int32_t AlertA(const char* text) override;
  int32_t AlertW(const char16_t* text) override;
  void PrintErrorA(const char* text) override;
  void PrintErrorW(const char16_t* text) override;
  int32_t WcMatchA(const char* text, const char* pattern) override;
  int32_t WcMatchW(const char16_t* text, const char16_t* pattern) override;
  int32_t PromptA(const char* text) override;
  int32_t PromptW(const char16_t* text) override;
  int32_t PrintVaA(const char* format, va_list arguments) override;
  int32_t PrintA(const char* format, ...) override;
  int32_t PrintVaW(const char16_t* format, va_list arguments) override;
  int32_t PrintW(const char16_t* format, ...) override;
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
  int32_t AddToSelectionSet(const hrt_name entity, const hrt_name setIn, hrt_name out) override;
  int32_t SelectionSetEntityName(const hrt_name set, int32_t index, hrt_name out) override;
  int32_t SelectionSetInfoA(hrt_resbufA** list, const hrt_name set, int32_t index, int32_t) override;
  int32_t SelectionSetInfoW(hrt_resbufW** list, const hrt_name set, int32_t index, int32_t) override;
  int32_t SelectionSetDocument(const hrt_name set, int32_t* number) override;
  int32_t IsSelectionSetMember(const hrt_name entity, const hrt_name set) override;
  int32_t DeleteFromSelectionSet(const hrt_name entity, const hrt_name set) override;
  int32_t DeleteFromAllSelectionSets(const hrt_name entity) override;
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
  int32_t Reserved344(int32_t number, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                      intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override;
  int32_t Reserved345(int32_t number, intptr_t) override;
  int32_t Reserved398(int32_t number, intptr_t, intptr_t) override;
  int32_t FindDocumentStubW(const char16_t*, intptr_t number, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                            intptr_t) override;
  int32_t Reserved391(const hrt_name name, intptr_t, intptr_t, intptr_t) override;
  int32_t Reserved392(hrt_resbufA** list) override;
  int32_t Reserved393(hrt_resbufW** list) override;

  // ---- commands and variables
  int32_t RegAppA(const char* name) override;
  int32_t RegAppW(const char16_t* name) override;
  int32_t SetVariableA(const char* name, hrt_resbufA* value) override;
  int32_t SetVariableW(const char16_t* name, hrt_resbufW* value) override;
  int32_t GetVariableW(const char16_t* name, hrt_resbufW* value) override;
  int32_t GetVariableA(const char* name, hrt_resbufA* value) override;
  int32_t CommandVaA(int32_t first, va_list arguments) override;
  int32_t CommandA(int32_t first, ...) override;
  int32_t CommandVaW(int32_t first, va_list arguments) override;
  int32_t CommandW(int32_t first, ...) override;
  int32_t CommandListA(hrt_resbufA* list) override;
  int32_t CommandListW(hrt_resbufW* list) override;
  int32_t RedefineCommandA(const char* name) override;
  int32_t RedefineCommandW(const char16_t* name) override;
  int32_t UndefineCommandA(const char* name) override;
  int32_t UndefineCommandW(const char16_t* name) override;
  int32_t GetCommandGlobalNameA(const char* name, char** out) override;
  int32_t TranslateCommandNameW(const char16_t* name, char16_t** out) override;
  int32_t SetLispCommandTextsA(const char* name, const char* first, const char* second) override;
  int32_t SetLispCommandTextsW(const char16_t* name, const char16_t* first, const char16_t* second) override;
  int32_t LoadLispFileA(const char* file) override;

private:
  template <class Record>
  int32_t CommandFromArguments(int32_t first, va_list arguments, bool narrow);
  ViVOROEngine* Engine() const;
  CZrDocument* DocumentByNumber(intptr_t number) const;
  CZrUnitsFormatter* Formatter() const;
  template <class Char, class Format>
  int32_t FormatNumber(Char* buffer, int32_t length, Format format);
  int32_t GiveBack(hrt_resbufW* list);
  // A registered set, or null with ERRNO 2.
  CZrSelectionSet* RegisteredSet(const hrt_name set);
  int32_t MemberOperation(const hrt_name entity, const hrt_name set, bool remove);

  CZrDocumentImpl& m_owner;
  const AddOnInterfaceEnvironment& m_environment;
  CHRTSelectionSets m_selectionSets;
  CZrHRTDialogs* m_dialogs = nullptr;
  CZrDocumentImpl* m_document = nullptr;
  bool m_undoRecord = false;
  AddOnUnitsTable m_units;
};
