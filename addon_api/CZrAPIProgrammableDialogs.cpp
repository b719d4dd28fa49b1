/*
 * Routes an add-on's dialog calls to two back ends: numbered operations go to the dialogs object
 * through Forward, and named functions go to the dialog library through its table of function
 * pointers. Wide forms pass their arguments straight on. Narrow forms first convert their texts
 * from the system's code page, and those that answer in a text buffer collect the answer in a wide
 * scratch buffer and convert it back. A back end that is not there gives kError. The Lisp engine,
 * when there is one, is told when a dialog has been made, when a dialog's run has returned and
 * when all dialogs are ended.
 */
#include "addon_api/CZrAPIProgrammableDialogs.h"

#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrHRTDialogs.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/ZrDclExports.h"
#include "platform/lisp/ViVOROInterface.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {
// A converted text as the wide forms take it: never null, "" for none.
const char16_t* DialogWideText(const QString& text)
{
    // The pointer leads into the string's own storage, so it is good only while `text` lives and
    // is not changed; WithWideTexts sees to that.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Brings an argument to the one form Forward takes, an untyped pointer. A pointer goes as it is; a
// number is widened to pointer size and carried as the pointer's value, so a size of 256 arrives
// as the address 256 and must not be dereferenced.
template <class Value>
const void* DialogArgument(Value value)
{
    if constexpr (std::is_pointer_v<Value>)
        return value;
    else
        return reinterpret_cast<const void*>(static_cast<intptr_t>(value));
}

// A narrow form's argument as the wide form takes it: a text converted from the
// system's code page and held for the call, anything else as it is.
template <class Argument>
auto HeldWide(Argument argument)
{
    // Only the exact type `const char*` counts as text. An output pointer such as `char16_t*` or
    // `intptr_t*` falls through and still points at the caller's storage.
    if constexpr (std::is_same_v<Argument, const char*>)
        return HrtNarrowToString(argument);
    else
        return argument;
}

// Second half of the conversion: a string held by HeldWide becomes a pointer into it, and other
// values pass unchanged. It takes a reference because a pointer into a copy would dangle on
// return.
template <class Held>
auto PassedWide(const Held& held)
{
    if constexpr (std::is_same_v<Held, QString>)
        return DialogWideText(held);
    else
        return held;
}

// `call` given the arguments as a wide form takes them.
template <class Call, class... Arguments>
int32_t WithWideTexts(Call call, Arguments... arguments)
{
    // The tuple owns the converted strings until the call below has returned. The callee gets
    // pointers into them, so those pointers are not valid afterwards.
    const std::tuple held{HeldWide(arguments)...};
    return std::apply([&](const auto&... each) { return call(PassedWide(each)...); }, held);
}

} // namespace

// Calls the wide member function with the narrow form's arguments, so that both forms end in the
// same code. Argument order and count have to match those of the wide form, as they are passed on
// by position.
template <class Wide, class... Arguments>
int32_t CZrAPIProgrammableDialogs::Widened(Wide wide, Arguments... arguments)
{
    return WithWideTexts([&](auto... each) { return (this->*wide)(each...); }, arguments...);
}

// For a narrow form that goes to Forward directly under its own operation number, without a wide
// member function in between.
template <class... Arguments>
int32_t CZrAPIProgrammableDialogs::DialogsWidened(int operation, Arguments... arguments)
{
    return WithWideTexts([&](auto... each) { return Dialogs(operation, each...); }, arguments...);
}

// For a narrow form that has its own entry in the library's table. The text is still handed over
// wide, even though the entry's name ends in A.
template <class Export, class... Arguments>
int32_t CZrAPIProgrammableDialogs::DclWidened(Export ZrDclExports::*function, Arguments... arguments)
{
    return WithWideTexts([&](auto... each) { return Dcl(function, each...); }, arguments...);
}

// Packs the arguments in the order given and forwards them with their count. Forward sees no
// types, so the order and number written in each operation below are the whole agreement with the
// dialogs object.
template <class... Arguments>
int32_t CZrAPIProgrammableDialogs::Dialogs(int operation, Arguments... arguments)
{
    CZrHRTDialogs* dialogs = DialogsObject();
    if (dialogs == nullptr)
        return OdRoadResult::kError;
    // The case without arguments is apart because C++ has no array of length zero.
    if constexpr (sizeof...(Arguments) == 0) {
        return dialogs->Forward(operation, nullptr, 0);
    } else {
        // The array lives on the stack for the length of the call, so Forward's `values` must not
        // be kept afterwards.
        const void* const values[] = {DialogArgument(arguments)...};
        return dialogs->Forward(operation, values, static_cast<int>(sizeof...(Arguments)));
    }
}

// Calls one entry of the library's table, named by a pointer to member so that a single template
// serves them all. A missing library and an entry left null are both answered with kError before
// the call, so a library that lacks a function fails in that function alone.
template <class Export, class... Arguments>
int32_t CZrAPIProgrammableDialogs::Dcl(Export ZrDclExports::*function, Arguments... arguments)
{
    const ZrDclExports* library = DialogLibrary();
    if (library == nullptr || library->*function == nullptr)
        return OdRoadResult::kError;
    return (library->*function)(arguments...);
}

// Lets a wide call fill a narrow buffer. `call` writes into a scratch buffer of `size` units, and
// the text found there is encoded in the system's code page and copied out with an ending zero.
// The call's own result is returned unchanged, and the buffer is written even when that result is
// an error.
template <class WideCall>
int32_t CZrAPIProgrammableDialogs::ThroughWideBuffer(char* buffer, int32_t size, WideCall call)
{
    // A buffer with no room even for the ending zero cannot take an answer.
    if (buffer == nullptr || size < 1)
        return OdRoadResult::kError;
    // Zero-filled, so a call that fails without writing anything leaves an empty text to copy
    // back.
    std::vector<char16_t> scratch(static_cast<size_t>(size), 0);
    const int32_t result = call(scratch.data());
    // If the call filled every unit and left no zero, the search ends at the end of the scratch
    // buffer and does not read past it.
    const auto end = std::find(scratch.begin(), scratch.end(), char16_t(0));
    const QString text = QString::fromUtf16(scratch.data(), end - scratch.begin());
    const QByteArray bytes = QStringEncoder(QStringConverter::System).encode(text);
    // Counted in bytes, since a character may take more than one once encoded. One byte is kept
    // for the zero: with a size of 8, a text of 10 bytes is cut to 7 and the zero goes to
    // buffer[7].
    const size_t count = std::min<size_t>(static_cast<size_t>(bytes.size()), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, bytes.constData(), count);
    buffer[count] = 0;
    return result;
}

// Passes the creation result through and, on kNormal alone, gives the engine the new dialog's
// handle. It takes the handle's address, not its value, because the value is there only once the
// creating call has run. After kNormal the address is read, so it must then be valid.
int32_t CZrAPIProgrammableDialogs::NoticedWhenMade(int32_t result, const intptr_t* handle)
{
    if (result == OdRoadResult::kNormal)
        if (ViVOROEngine* engine = DialogEngine())
            engine->dialogMade(*handle);
    return result;
}

// Says that a start has returned, not how it went; StartDialog calls it for a failed start too.
void CZrAPIProgrammableDialogs::NoticeDialogStartReturned()
{
    if (ViVOROEngine* engine = DialogEngine())
        engine->dialogStartReturned();
}

// Called by TermDialog whatever the library answered. Without an engine nothing happens.
void CZrAPIProgrammableDialogs::NoticeDialogsTerminated()
{
    if (ViVOROEngine* engine = DialogEngine())
        engine->dialogsTerminated();
}

// The usual pairing in this class: the narrow form widens its text and calls the wide form, and
// only the wide form knows the operation number. A change to how 5 is forwarded therefore belongs
// in DialogOperation5W.
int32_t CZrAPIProgrammableDialogs::DialogOperation5A(const char* text, intptr_t value)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation5W, text, value);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation5W(const char16_t* text, intptr_t value)
{
    return Dialogs(5, text, value);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation6(intptr_t value)
{
    return Dialogs(6, value);
}

// Operation 7 has a number of its own for the narrow form, so the widened text goes straight to
// Forward and not through a W function.
int32_t CZrAPIProgrammableDialogs::DialogOperation7A(const char* text, intptr_t value, intptr_t value2, intptr_t value3)
{
    return DialogsWidened(7, text, value, value2, value3);
}

// The values go on exactly as they come; nothing is converted for this number, and the first of
// four is an integer where operation 7 has its text.
int32_t CZrAPIProgrammableDialogs::DialogOperation8W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4)
{
    return Dialogs(8, value, value2, value3, value4);
}

// Built like operation 7: the text is widened here and sent under 9, followed by the five values
// in order.
int32_t CZrAPIProgrammableDialogs::DialogOperation9A(const char* text, intptr_t value, intptr_t value2, intptr_t value3,
                                                     intptr_t value4, intptr_t value5)
{
    return DialogsWidened(9, text, value, value2, value3, value4, value5);
}

// Six plain values, the same count as operation 9 sends, but under a different number and without
// conversion.
int32_t CZrAPIProgrammableDialogs::DialogOperation10W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      intptr_t value5, intptr_t value6)
{
    return Dialogs(10, value, value2, value3, value4, value5, value6);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation11(intptr_t value, intptr_t value2, intptr_t value3)
{
    return Dialogs(11, value, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation12(intptr_t value, intptr_t value2)
{
    return Dialogs(12, value, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation13(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4)
{
    return Dialogs(13, value, value2, value3, value4);
}

// Forward gets a null array and a count of 0 here.
int32_t CZrAPIProgrammableDialogs::DialogOperation14()
{
    return Dialogs(14);
}

// The text stands second here, and its place in the argument list is its place in Forward's array,
// so it must not be moved to the front.
int32_t CZrAPIProgrammableDialogs::DialogOperation15A(intptr_t value, const char* text, intptr_t value2)
{
    return DialogsWidened(15, value, text, value2);
}

// Three values under their own number, sent without conversion, where 15 has a text in the middle.
int32_t CZrAPIProgrammableDialogs::DialogOperation16W(intptr_t value, intptr_t value2, intptr_t value3)
{
    return Dialogs(16, value, value2, value3);
}

// Both texts are converted and held side by side until the call returns, so the wide form can read
// the two together.
int32_t CZrAPIProgrammableDialogs::DialogOperation17A(intptr_t value, const char* text, const char* text2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation17W, value, text, text2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation17W(intptr_t value, const char16_t* text, const char16_t* text2)
{
    return Dialogs(17, value, text, text2);
}

// Combines both directions: the text goes in widened, and the answer comes back through the
// scratch buffer. `size` is passed on unchanged, which is right because the scratch buffer has
// exactly that many units. The lambda may capture by reference, as it runs before
// ThroughWideBuffer returns.
int32_t CZrAPIProgrammableDialogs::DialogOperation18A(intptr_t value, const char* text, char* buffer, int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) {
        return Widened(&CZrAPIProgrammableDialogs::DialogOperation18W, value, text, scratch, size);
    });
}

// `size` counts 16-bit units here, while the narrow form's caller counts bytes. In Forward's array
// the buffer is a pointer to write to and the size is a number carried as a pointer.
int32_t CZrAPIProgrammableDialogs::DialogOperation18W(intptr_t value, const char16_t* text, char16_t* buffer,
                                                      int32_t size)
{
    return Dialogs(18, value, text, buffer, size);
}

// Operations 19, 20 and 22 take the same arguments and are told apart by their number alone, so a
// wrong number here would compile and be forwarded all the same.
int32_t CZrAPIProgrammableDialogs::DialogOperation19A(intptr_t value, const char* text, intptr_t value2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation19W, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation19W(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dialogs(19, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation20A(intptr_t value, const char* text, intptr_t value2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation20W, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation20W(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dialogs(20, value, text, value2);
}

// Same shape as operation 23: one value, a text and two more values, told apart by number only.
int32_t CZrAPIProgrammableDialogs::DialogOperation21A(intptr_t value, const char* text, intptr_t value2,
                                                      intptr_t value3)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation21W, value, text, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation21W(intptr_t value, const char16_t* text, intptr_t value2,
                                                      intptr_t value3)
{
    return Dialogs(21, value, text, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation22A(intptr_t value, const char* text, intptr_t value2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation22W, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation22W(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dialogs(22, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation23A(intptr_t value, const char* text, intptr_t value2,
                                                      intptr_t value3)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation23W, value, text, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation23W(intptr_t value, const char16_t* text, intptr_t value2,
                                                      intptr_t value3)
{
    return Dialogs(23, value, text, value2, value3);
}

// The text is the only argument, so Forward receives an array of one pointer.
int32_t CZrAPIProgrammableDialogs::DialogOperation24A(const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation24W, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation24W(const char16_t* text)
{
    return Dialogs(24, text);
}

// There is no text to send in, so the scratch buffer goes straight to the wide form and Widened is
// not needed.
int32_t CZrAPIProgrammableDialogs::DialogOperation25A(intptr_t value, char* buffer, int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) { return DialogOperation25W(value, scratch, size); });
}

int32_t CZrAPIProgrammableDialogs::DialogOperation25W(intptr_t value, char16_t* buffer, int32_t size)
{
    return Dialogs(25, value, buffer, size);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation26()
{
    return Dialogs(26);
}

// Operations 27 and 28 share this shape with 17: a value and two texts, both widened on the way
// in.
int32_t CZrAPIProgrammableDialogs::DialogOperation27A(intptr_t value, const char* text, const char* text2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation27W, value, text, text2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation27W(intptr_t value, const char16_t* text, const char16_t* text2)
{
    return Dialogs(27, value, text, text2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation28A(intptr_t value, const char* text, const char* text2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation28W, value, text, text2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation28W(intptr_t value, const char16_t* text, const char16_t* text2)
{
    return Dialogs(28, value, text, text2);
}

// Seven arguments in all, with the text second; operation 30 has the same list under its own
// number.
int32_t CZrAPIProgrammableDialogs::DialogOperation29A(intptr_t value, const char* text, intptr_t value2,
                                                      intptr_t value3, intptr_t value4, intptr_t value5,
                                                      intptr_t value6)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation29W, value, text, value2, value3, value4, value5, value6);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation29W(intptr_t value, const char16_t* text, intptr_t value2,
                                                      intptr_t value3, intptr_t value4, intptr_t value5,
                                                      intptr_t value6)
{
    return Dialogs(29, value, text, value2, value3, value4, value5, value6);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation30A(intptr_t value, const char* text, intptr_t value2,
                                                      intptr_t value3, intptr_t value4, intptr_t value5,
                                                      intptr_t value6)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation30W, value, text, value2, value3, value4, value5, value6);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation30W(intptr_t value, const char16_t* text, intptr_t value2,
                                                      intptr_t value3, intptr_t value4, intptr_t value5,
                                                      intptr_t value6)
{
    return Dialogs(30, value, text, value2, value3, value4, value5, value6);
}

// The shortest pair with a leading value: Forward gets two entries, the value and then the text.
int32_t CZrAPIProgrammableDialogs::DialogOperation31A(intptr_t value, const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation31W, value, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation31W(intptr_t value, const char16_t* text)
{
    return Dialogs(31, value, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation32()
{
    return Dialogs(32);
}

// Operations 33 and 34 carry no text, so they need no narrow form: one function serves both kinds
// of caller.
int32_t CZrAPIProgrammableDialogs::DialogOperation33(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                     intptr_t value5)
{
    return Dialogs(33, value, value2, value3, value4, value5);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation34(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                     intptr_t value5)
{
    return Dialogs(34, value, value2, value3, value4, value5);
}

// In operations 35 to 38 the text comes last, behind four values. The four share one signature, so
// only the number passed to Dialogs separates them.
int32_t CZrAPIProgrammableDialogs::DialogOperation35A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation35W, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation35W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char16_t* text)
{
    return Dialogs(35, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation36A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation36W, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation36W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char16_t* text)
{
    return Dialogs(36, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation37A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation37W, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation37W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char16_t* text)
{
    return Dialogs(37, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation38A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation38W, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation38W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char16_t* text)
{
    return Dialogs(38, value, value2, value3, value4, text);
}

// Like 35 to 38 but with a second text at the end, so Forward gets six entries.
int32_t CZrAPIProgrammableDialogs::DialogOperation39A(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char* text, const char* text2)
{
    return Widened(&CZrAPIProgrammableDialogs::DialogOperation39W, value, value2, value3, value4, text, text2);
}

int32_t CZrAPIProgrammableDialogs::DialogOperation39W(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                                      const char16_t* text, const char16_t* text2)
{
    return Dialogs(39, value, value2, value3, value4, text, text2);
}

// The library has separate entries for the two forms, so this calls new_dialogA itself instead of
// going through NewDialogW. The handle's address passes through the conversion unchanged; the
// library fills it, and NoticedWhenMade reads it afterwards.
int32_t CZrAPIProgrammableDialogs::NewDialogA(const char* text, intptr_t value, intptr_t value2, intptr_t* handle)
{
    return NoticedWhenMade(DclWidened(&ZrDclExports::new_dialogA, text, value, value2, handle), handle);
}

int32_t CZrAPIProgrammableDialogs::NewDialogW(const char16_t* text, intptr_t value, intptr_t value2, intptr_t* handle)
{
    return NoticedWhenMade(Dcl(&ZrDclExports::new_dialogW, text, value, value2, handle), handle);
}

// load_dialog exists once in the table and takes wide text, so the narrow form can go through the
// wide one. Loading makes no dialog, and the engine is not told of it.
int32_t CZrAPIProgrammableDialogs::LoadDialogA(const char* text, intptr_t value)
{
    return Widened(&CZrAPIProgrammableDialogs::LoadDialogW, text, value);
}

int32_t CZrAPIProgrammableDialogs::LoadDialogW(const char16_t* text, intptr_t value)
{
    return Dcl(&ZrDclExports::load_dialog, text, value);
}

int32_t CZrAPIProgrammableDialogs::UnloadDialog(intptr_t value)
{
    return Dcl(&ZrDclExports::unload_dialog, value);
}

int32_t CZrAPIProgrammableDialogs::StartDialog(intptr_t value, intptr_t value2)
{
    // The frame is shown inert while the add-on's modal dialog runs: its menus,
    // tool bars, panels and sheet tabs greyed. The command window stays as it
    // is, so that it has the keyboard back when the dialog ends.
    CZrSystemServices* services = GetZrSystemServices();
    if (services)
        services->EnableMainWindow(true, false, 0);
    // The library call sits between the two frame calls, so the frame stays inert for as long as
    // start_dialog has not returned. The result is kept until both the frame and the engine have
    // been dealt with.
    const int32_t result = Dcl(&ZrDclExports::start_dialog, value, value2);
    if (services)
        services->EnableMainWindow(false, false, 0);
    // Comes after the frame is back to normal, so the engine hears of the return only when the
    // main window can be used again.
    NoticeDialogStartReturned();
    return result;
}

// Only asks the library; the engine is not told from here, but by StartDialog once its own call
// returns.
int32_t CZrAPIProgrammableDialogs::DoneDialog(intptr_t value, intptr_t value2)
{
    return Dcl(&ZrDclExports::done_dialog, value, value2);
}

// As NewDialogA, with two more values between the others and the handle. It too uses its own A
// entry and reports the dialog to the engine only on kNormal.
int32_t CZrAPIProgrammableDialogs::NewPositionedDialogA(const char* text, intptr_t value, intptr_t value2,
                                                        intptr_t value3, intptr_t value4, intptr_t* handle)
{
    return NoticedWhenMade(
        DclWidened(&ZrDclExports::new_positioned_dialogA, text, value, value2, value3, value4, handle), handle);
}

int32_t CZrAPIProgrammableDialogs::NewPositionedDialogW(const char16_t* text, intptr_t value, intptr_t value2,
                                                        intptr_t value3, intptr_t value4, intptr_t* handle)
{
    return NoticedWhenMade(Dcl(&ZrDclExports::new_positioned_dialogW, text, value, value2, value3, value4, handle),
                           handle);
}

// The counterpart of DoneDialog with four values instead of two; it likewise sends no notice to
// the engine.
int32_t CZrAPIProgrammableDialogs::DonePositionedDialog(intptr_t value, intptr_t value2, intptr_t value3,
                                                        intptr_t value4)
{
    return Dcl(&ZrDclExports::done_positioned_dialog, value, value2, value3, value4);
}

// The engine is told after the library has answered, and the library's answer is what the caller
// gets. The notice goes out even if there is no library, in which case the result is kError.
int32_t CZrAPIProgrammableDialogs::TermDialog()
{
    const int32_t result = Dcl(&ZrDclExports::term_dialog);
    NoticeDialogsTerminated();
    return result;
}

// Opens a list for filling; in DCL the order is start_list, then add_list for each line, then
// end_list.
int32_t CZrAPIProgrammableDialogs::StartListA(intptr_t value, const char* text, intptr_t value2, intptr_t value3)
{
    return Widened(&CZrAPIProgrammableDialogs::StartListW, value, text, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::StartListW(intptr_t value, const char16_t* text, intptr_t value2, intptr_t value3)
{
    return Dcl(&ZrDclExports::start_list, value, text, value2, value3);
}

// Nothing but the text is passed, neither dialog nor tile, so the library has to know from the
// earlier start_list where the line belongs.
int32_t CZrAPIProgrammableDialogs::AddListA(const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::AddListW, text);
}

int32_t CZrAPIProgrammableDialogs::AddListW(const char16_t* text)
{
    return Dcl(&ZrDclExports::add_list, text);
}

// The answer comes back through the scratch buffer, and `value2` still follows the size, as
// get_list_string expects its arguments in that order.
int32_t CZrAPIProgrammableDialogs::GetListStringA(intptr_t value, const char* text, char* buffer, int32_t size,
                                                  intptr_t value2)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) {
        return Widened(&CZrAPIProgrammableDialogs::GetListStringW, value, text, scratch, size, value2);
    });
}

int32_t CZrAPIProgrammableDialogs::GetListStringW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size,
                                                  intptr_t value2)
{
    return Dcl(&ZrDclExports::get_list_string, value, text, buffer, size, value2);
}

// Takes no arguments: it closes whatever list the library has open.
int32_t CZrAPIProgrammableDialogs::EndList()
{
    return Dcl(&ZrDclExports::end_list);
}

// Two texts go in and one comes back. The inputs are held by Widened inside the lambda, and the
// answer is held by ThroughWideBuffer outside it, so all three live until the library has
// finished.
int32_t CZrAPIProgrammableDialogs::GetAttrA(intptr_t value, const char* text, const char* text2, char* buffer,
                                            int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) {
        return Widened(&CZrAPIProgrammableDialogs::GetAttrW, value, text, text2, scratch, size);
    });
}

int32_t CZrAPIProgrammableDialogs::GetAttrW(intptr_t value, const char16_t* text, const char16_t* text2,
                                            char16_t* buffer, int32_t size)
{
    return Dcl(&ZrDclExports::get_attr, value, text, text2, buffer, size);
}

// One text fewer than GetAttrA but the same way back: the attribute's text is cut to `size` - 1
// bytes if it is longer.
int32_t CZrAPIProgrammableDialogs::GetAttrStringA(intptr_t value, const char* text, char* buffer, int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) {
        return Widened(&CZrAPIProgrammableDialogs::GetAttrStringW, value, text, scratch, size);
    });
}

int32_t CZrAPIProgrammableDialogs::GetAttrStringW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size)
{
    return Dcl(&ZrDclExports::get_attr_string, value, text, buffer, size);
}

// A null buffer or a size below 1 is refused with kError by ThroughWideBuffer before the library
// is asked.
int32_t CZrAPIProgrammableDialogs::GetTileA(intptr_t value, const char* text, char* buffer, int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) {
        return Widened(&CZrAPIProgrammableDialogs::GetTileW, value, text, scratch, size);
    });
}

int32_t CZrAPIProgrammableDialogs::GetTileW(intptr_t value, const char16_t* text, char16_t* buffer, int32_t size)
{
    return Dcl(&ZrDclExports::get_tile, value, text, buffer, size);
}

// Both texts are inputs, so no scratch buffer is needed, unlike in GetTileA.
int32_t CZrAPIProgrammableDialogs::SetTileA(intptr_t value, const char* text, const char* text2)
{
    return Widened(&CZrAPIProgrammableDialogs::SetTileW, value, text, text2);
}

int32_t CZrAPIProgrammableDialogs::SetTileW(intptr_t value, const char16_t* text, const char16_t* text2)
{
    return Dcl(&ZrDclExports::set_tile, value, text, text2);
}

// Goes to the library's own action_tileA entry, not through ActionTileW, so the library can tell
// which form the caller used. ClientDataTileA does the same.
int32_t CZrAPIProgrammableDialogs::ActionTileA(intptr_t value, const char* text, intptr_t value2)
{
    return DclWidened(&ZrDclExports::action_tileA, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::ActionTileW(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dcl(&ZrDclExports::action_tileW, value, text, value2);
}

// mode_tile has a single entry in the table, so here the narrow form does go through the wide one.
int32_t CZrAPIProgrammableDialogs::ModeTileA(intptr_t value, const char* text, intptr_t value2)
{
    return Widened(&CZrAPIProgrammableDialogs::ModeTileW, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::ModeTileW(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dcl(&ZrDclExports::mode_tile, value, text, value2);
}

// `value2` and `value3` are passed as plain integers and never read here, so whatever they stand
// for is between the caller and the library.
int32_t CZrAPIProgrammableDialogs::DimensionsTileA(intptr_t value, const char* text, intptr_t value2, intptr_t value3)
{
    return Widened(&CZrAPIProgrammableDialogs::DimensionsTileW, value, text, value2, value3);
}

int32_t CZrAPIProgrammableDialogs::DimensionsTileW(intptr_t value, const char16_t* text, intptr_t value2,
                                                   intptr_t value3)
{
    return Dcl(&ZrDclExports::dimensions_tile, value, text, value2, value3);
}

// Opens an image tile for drawing; as with lists, DCL expects the drawing calls to stand between
// start_image and end_image.
int32_t CZrAPIProgrammableDialogs::StartImageA(intptr_t value, const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::StartImageW, value, text);
}

int32_t CZrAPIProgrammableDialogs::StartImageW(intptr_t value, const char16_t* text)
{
    return Dcl(&ZrDclExports::start_image, value, text);
}

// Five numbers and neither dialog nor tile, so the drawing goes to the image the library has open.
// VectorImage has the same form, and only the table entry differs.
int32_t CZrAPIProgrammableDialogs::FillImage(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                             intptr_t value5)
{
    return Dcl(&ZrDclExports::fill_image, value, value2, value3, value4, value5);
}

// The text comes last, after the four numbers, in both this form and the library's entry.
int32_t CZrAPIProgrammableDialogs::SlideImageA(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                               const char* text)
{
    return Widened(&CZrAPIProgrammableDialogs::SlideImageW, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::SlideImageW(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                               const char16_t* text)
{
    return Dcl(&ZrDclExports::slide_image, value, value2, value3, value4, text);
}

int32_t CZrAPIProgrammableDialogs::VectorImage(intptr_t value, intptr_t value2, intptr_t value3, intptr_t value4,
                                               intptr_t value5)
{
    return Dcl(&ZrDclExports::vector_image, value, value2, value3, value4, value5);
}

int32_t CZrAPIProgrammableDialogs::EndImage()
{
    return Dcl(&ZrDclExports::end_image);
}

// Has its own A entry in the table like ActionTileA, so the text is widened but ClientDataTileW is
// bypassed.
int32_t CZrAPIProgrammableDialogs::ClientDataTileA(intptr_t value, const char* text, intptr_t value2)
{
    return DclWidened(&ZrDclExports::client_data_tileA, value, text, value2);
}

int32_t CZrAPIProgrammableDialogs::ClientDataTileW(intptr_t value, const char16_t* text, intptr_t value2)
{
    return Dcl(&ZrDclExports::client_data_tileW, value, text, value2);
}

// Only the answer is text, so the wide form is called directly with the scratch buffer, as in
// DialogOperation25A.
int32_t CZrAPIProgrammableDialogs::GetTileKeyA(intptr_t value, char* buffer, int32_t size)
{
    return ThroughWideBuffer(buffer, size, [&](char16_t* scratch) { return GetTileKeyW(value, scratch, size); });
}

// Writes straight into the caller's buffer, with no null or size check on this side; those checks
// are made only on the narrow path.
int32_t CZrAPIProgrammableDialogs::GetTileKeyW(intptr_t value, char16_t* buffer, int32_t size)
{
    return Dcl(&ZrDclExports::get_tile_key, value, buffer, size);
}
