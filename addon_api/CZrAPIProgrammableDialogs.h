/*
 * Carries dialog calls from the program's API interface to one of two places: the attached
 * document's dialogs object or the process-wide dialog library. A narrow (A) form converts its
 * texts and goes on to its wide (W) form, or straight to the target where it has no wide member; a
 * form that fills a narrow buffer collects the wide result first and converts it back. The targets
 * come from virtual accessors that return null here, so a derived class has to override them
 * before a call can reach anything. The LISP engine, found the same way, is told when dialogs are
 * made, run and ended. The class declares no data members of its own.
 */
#pragma once

#include "addon_api/CZrAPIDefaults.h"

// Names alone are enough here, because the header uses these types only through pointers and
// pointer-to-member parameters. Code that calls into them, or names an export as
// `&ZrDclExports::member`, needs the full definitions first.
class CZrHRTDialogs;
class ViVOROEngine;
struct ZrDclExports;

// The interface positions of the programmable dialogs: those of the dialogs
// object of the attached document (answered kError while there is none) and
// those of the process-wide dialog library. Values pass through unchanged at
// full pointer size; narrow texts reach the wide forms converted, and narrow
// buffers receive the wide result in the locale's 8-bit text.
class CZrAPIProgrammableDialogs : public CZrAPIDefaults
{
public:
    // `override` ties each operation to the virtual position that CZrAPIDefaults already gives it,
    // so the order of the overrides in this class does not matter. A changed parameter type fails
    // to compile instead of quietly adding a new position that callers of the interface would
    // never reach.
    int32_t DialogOperation5A(const char* text, intptr_t value) override;
    int32_t DialogOperation5W(const char16_t* text, intptr_t value) override;
    int32_t DialogOperation6(intptr_t value) override;
    // This class has no DialogOperation7W. DialogOperation8W takes the same number of arguments,
    // four, but with a plain intptr_t where 7A has its text, so nothing in 8W is converted. 9A and
    // 10W, and 15A and 16W, differ in the same way.
    int32_t DialogOperation7A(const char* text, intptr_t value, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation8W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4) override;
    int32_t DialogOperation9A(const char* text, intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                              intptr_t value5) override;
    int32_t DialogOperation10W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5,
                               intptr_t value6) override;
    int32_t DialogOperation11(intptr_t value, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation12(intptr_t value, intptr_t value2) override;
    int32_t DialogOperation13(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4) override;
    int32_t DialogOperation14() override;
    int32_t DialogOperation15A(intptr_t value, const char* text, intptr_t value2) override;
    int32_t DialogOperation16W(intptr_t value, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation17A(intptr_t value, const char* text, const char* text2) override;
    int32_t DialogOperation17W(intptr_t value, const char16_t* text, const char16_t* text2) override;
    // `text` goes in and `buffer` comes out, and only constness tells the two apart: const char*
    // is input to convert, char* is storage to fill. Treating the buffer as a text would read
    // whatever the caller left in it.
    int32_t DialogOperation18A(intptr_t value, const char* text, char* buffer, int32_t size) override;
    int32_t DialogOperation18W(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size) override;
    int32_t DialogOperation19A(intptr_t value, const char* text, intptr_t value2) override;
    int32_t DialogOperation19W(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t DialogOperation20A(intptr_t value, const char* text, intptr_t value2) override;
    int32_t DialogOperation20W(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t DialogOperation21A(intptr_t value, const char* text, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation21W(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation22A(intptr_t value, const char* text, intptr_t value2) override;
    int32_t DialogOperation22W(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t DialogOperation23A(intptr_t value, const char* text, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation23W(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3) override;
    int32_t DialogOperation24A(const char* text) override;
    int32_t DialogOperation24W(const char16_t* text) override;
    // No text goes in here, so the narrow form converts in one direction only, from the wide
    // result back to the caller's buffer.
    int32_t DialogOperation25A(intptr_t value, char* buffer, int32_t size) override;
    int32_t DialogOperation25W(intptr_t value, char16_t* buffer, int32_t size) override;
    int32_t DialogOperation26() override;
    int32_t DialogOperation27A(intptr_t value, const char* text, const char* text2) override;
    int32_t DialogOperation27W(intptr_t value, const char16_t* text, const char16_t* text2) override;
    int32_t DialogOperation28A(intptr_t value, const char* text, const char* text2) override;
    int32_t DialogOperation28W(intptr_t value, const char16_t* text, const char16_t* text2) override;
    int32_t DialogOperation29A(intptr_t value, const char* text, intptr_t value2, intptr_t value3, intptr_t value4,
                               intptr_t value5, intptr_t value6) override;
    int32_t DialogOperation29W(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3, intptr_t value4,
                               intptr_t value5, intptr_t value6) override;
    int32_t DialogOperation30A(intptr_t value, const char* text, intptr_t value2, intptr_t value3, intptr_t value4,
                               intptr_t value5, intptr_t value6) override;
    int32_t DialogOperation30W(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3, intptr_t value4,
                               intptr_t value5, intptr_t value6) override;
    int32_t DialogOperation31A(intptr_t value, const char* text) override;
    int32_t DialogOperation31W(intptr_t value, const char16_t* text) override;
    int32_t DialogOperation32() override;
    int32_t DialogOperation33(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                              intptr_t value5) override;
    int32_t DialogOperation34(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                              intptr_t value5) override;
    // The text stands last here, but first in DialogOperation5A and second in DialogOperation17A.
    // Conversion therefore has to go by an argument's type, not by its position.
    int32_t DialogOperation35A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char* text) override;
    int32_t DialogOperation35W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char16_t* text) override;
    int32_t DialogOperation36A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char* text) override;
    int32_t DialogOperation36W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char16_t* text) override;
    int32_t DialogOperation37A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char* text) override;
    int32_t DialogOperation37W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char16_t* text) override;
    int32_t DialogOperation38A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char* text) override;
    int32_t DialogOperation38W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                               const char16_t* text) override;
    int32_t DialogOperation39A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, const char* text,
                               const char* text2) override;
    int32_t DialogOperation39W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, const char16_t* text,
                               const char16_t* text2) override;
    // `handle` is an output the caller owns, and it has the same type in both forms, so the narrow
    // form can hand the pointer on untouched. After the making call it also tells whether there is
    // a dialog to report to the LISP engine.
    int32_t NewDialogA(const char* text, intptr_t value, intptr_t value2, intptr_t* handle) override;
    int32_t NewDialogW(const char16_t* text, intptr_t value, intptr_t value2, intptr_t* handle) override;
    int32_t LoadDialogA(const char* text, intptr_t value) override;
    int32_t LoadDialogW(const char16_t* text, intptr_t value) override;
    int32_t UnloadDialog(intptr_t value) override;
    // Both arguments are plain intptr_t, as in DoneDialog, so the compiler cannot catch swapped
    // values; their order has to be kept by hand down to the target.
    int32_t StartDialog(intptr_t value, intptr_t value2) override;
    int32_t DoneDialog(intptr_t value, intptr_t value2) override;
    int32_t NewPositionedDialogA(const char* text, intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                 intptr_t* handle) override;
    int32_t NewPositionedDialogW(const char16_t* text, intptr_t value, intptr_t value2, intptr_t value3,
                                 intptr_t value4, intptr_t* handle) override;
    int32_t DonePositionedDialog(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4) override;
    int32_t TermDialog() override;
    // AddList and EndList take no dialog value, so the list they work on has to be remembered
    // outside these calls, from StartList on. Keep the order start, add, end, and do not mix two
    // lists.
    int32_t StartListA(intptr_t value, const char* text, intptr_t value2, intptr_t value3) override;
    int32_t StartListW(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3) override;
    int32_t AddListA(const char* text) override;
    int32_t AddListW(const char16_t* text) override;
    // The buffer and its size sit in the middle, with `value2` after them. A wide call made on
    // behalf of this form must put its own buffer in that same place and still pass `value2` last.
    int32_t GetListStringA(intptr_t value, const char* text, char* buffer, int32_t size, intptr_t value2) override;
    int32_t GetListStringW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size,
                           intptr_t value2) override;
    int32_t EndList() override;
    int32_t GetAttrA(intptr_t value, const char* text, const char* text2, char* buffer, int32_t size) override;
    int32_t GetAttrW(intptr_t value, const char16_t* text, const char16_t* text2, char16_t* buffer,
                     int32_t size) override;
    int32_t GetAttrStringA(intptr_t value, const char* text, char* buffer, int32_t size) override;
    int32_t GetAttrStringW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size) override;
    int32_t GetTileA(intptr_t value, const char* text, char* buffer, int32_t size) override;
    int32_t GetTileW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size) override;
    int32_t SetTileA(intptr_t value, const char* text, const char* text2) override;
    int32_t SetTileW(intptr_t value, const char16_t* text, const char16_t* text2) override;
    // `value2` is an intptr_t in both the narrow and the wide form, so it goes on as it is, even
    // if the caller stores a pointer in it; only `text` is converted.
    int32_t ActionTileA(intptr_t value, const char* text, intptr_t value2) override;
    int32_t ActionTileW(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t ModeTileA(intptr_t value, const char* text, intptr_t value2) override;
    int32_t ModeTileW(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t DimensionsTileA(intptr_t value, const char* text, intptr_t value2, intptr_t value3) override;
    int32_t DimensionsTileW(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3) override;
    // The fill, slide and vector calls below take no tile name, so the image they draw on is the
    // one begun here, until EndImage.
    int32_t StartImageA(intptr_t value, const char* text) override;
    int32_t StartImageW(intptr_t value, const char16_t* text) override;
    int32_t FillImage(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5) override;
    int32_t SlideImageA(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, const char* text) override;
    int32_t SlideImageW(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                        const char16_t* text) override;
    int32_t VectorImage(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4, intptr_t value5) override;
    int32_t EndImage() override;
    // `value2` can hold a pointer of the caller's. Passing it through a 32-bit type on the way
    // would cut off its upper half in a 64-bit program.
    int32_t ClientDataTileA(intptr_t value, const char* text, intptr_t value2) override;
    int32_t ClientDataTileW(intptr_t value, const char16_t* text, intptr_t value2) override;
    int32_t GetTileKeyA(intptr_t value, char* buffer, int32_t size) override;
    int32_t GetTileKeyW(intptr_t value, char16_t* buffer, int32_t size) override;

protected:
    // Protected, so objects exist only as part of a derived class, the one that can supply the
    // accessors below, and outside code cannot delete one through a pointer to this type.
    CZrAPIProgrammableDialogs() = default;
    ~CZrAPIProgrammableDialogs() = default;

    // An interface object with no document has none of the three.
    virtual CZrHRTDialogs* DialogsObject() const { return nullptr; }
    // The dialog library's exports; null where the program has none.
    virtual const ZrDclExports* DialogLibrary() const { return nullptr; }
    // The attached document's LISP engine, which hears of dialogs made, run and
    // ended; null without one.
    virtual ViVOROEngine* DialogEngine() const { return nullptr; }

private:
    // The operation is a bare number, so nothing checks that the arguments fit it; count, order
    // and width must match what the dialogs object expects. Types are deduced: a literal 0 travels
    // as a 32-bit int, while an intptr_t parameter passed on as it is keeps its full size.
    template <class... Arguments>
    int32_t Dialogs(int operation, Arguments... arguments);
    // A narrow form: its texts converted, then the wide form `wide` with the same arguments.
    template <class Wide, class... Arguments>
    int32_t Widened(Wide wide, Arguments... arguments);
    // A narrow form with no wide member of its own: its texts converted, then
    // the dialogs object's operation or the dialog library's export.
    template <class... Arguments>
    int32_t DialogsWidened(int operation, Arguments... arguments);
    // The export is chosen by pointer to member, so a misspelt name fails at compile time.
    // DialogLibrary() may return null, and that has to be ruled out before the member is read,
    // since applying a member pointer to a null object is undefined.
    template <class Export, class... Arguments>
    int32_t Dcl(Export ZrDclExports::*function, Arguments... arguments);
    // The converted texts have to outlive the export's call, because the export receives only
    // pointers to them.
    template <class Export, class... Arguments>
    int32_t DclWidened(Export ZrDclExports::*function, Arguments... arguments);
    // Static, so it has no `this`; a `call` that needs the object must capture it. The narrow
    // result can need more room than the wide one: in a UTF-8 locale "é" is one char16_t but two
    // bytes, so a text that fits `size` wide units may not fit `size` bytes.
    template <class WideCall>
    static int32_t ThroughWideBuffer(char* buffer, int32_t size, WideCall call);
    // The making call's answer; the LISP engine hears of the dialog when one was made.
    int32_t NoticedWhenMade(int32_t result, const intptr_t* handle);
    // Takes no result or handle, so the order of calls carries the meaning: it belongs after the
    // start call has come back, not before. DialogEngine() may be null, in which case there is
    // nobody to tell.
    void NoticeDialogStartReturned();
    // Names no single dialog, unlike NoticedWhenMade, which is given the handle of the one just
    // made. It too depends on DialogEngine() being non-null.
    void NoticeDialogsTerminated();
};
