// The probe's functions for the registry, files, folders, the environment,
// the add-on ini file, support paths, applications, plot devices and
// translation. Each passes its LISP arguments to one position and gives back
// that position's result or value.
#include "AddOnProbeUtilities.h"
#include "ProbeItems.h"

#include <string.h>

#include <string>

namespace {

enum UtilityFunction : int32_t
{
    kRegSet = 200,
    kRegGet,
    kRegKeys,
    kRegDelete,
    kIniSet,
    kIniSetInt,
    kIniGet,
    kIniGetInt,
    kAddSupport,
    kRemoveSupport,
    kTempName,
    kFolder,
    kEnv,
    kSetEnv,
    kFile,
    kApplications,
    kPlot,
    kTranslate,
    kBitmap,
    kImages,
    kDefinePair,
    kUndefinePair,
    kFunctions,
    kServes,
};

const ProbeFunction kUtilities[] = {
    {u"probe-regset", kRegSet},
    {u"probe-regget", kRegGet},
    {u"probe-regkeys", kRegKeys},
    {u"probe-regdel", kRegDelete},
    {u"probe-iniset", kIniSet},
    {u"probe-inisetint", kIniSetInt},
    {u"probe-iniget", kIniGet},
    {u"probe-iniint", kIniGetInt},
    {u"probe-addsupport", kAddSupport},
    {u"probe-removesupport", kRemoveSupport},
    {u"probe-tempname", kTempName},
    {u"probe-folder", kFolder},
    {u"probe-env", kEnv},
    {u"probe-setenv", kSetEnv},
    {u"probe-file", kFile},
    {u"probe-apps", kApplications},
    {u"probe-plot", kPlot},
    {u"probe-translate", kTranslate},
    {u"probe-bitmap", kBitmap},
    {u"probe-images", kImages},
    {u"probe-defpair", kDefinePair},
    {u"probe-undefpair", kUndefinePair},
    {u"probe-functions", kFunctions},
    {u"probe-serves", kServes},
};

// A text argument (the n-th, from 0); null for nil, a number or a missing one.
const char16_t* TextArgument(const hrt_resbufW* first, int n)
{
    return TextOf(Next(first, n));
}

int32_t NumberArgument(const hrt_resbufW* first, int n, int32_t otherwise)
{
    const hrt_resbufW* item = Next(first, n);
    if (item == nullptr)
        return otherwise;
    if (item->restype == HRTRT_SHORT)
        return item->resval.rint;
    if (item->restype == HRTRT_LONG)
        return item->resval.rlong;
    return otherwise;
}

// A text of plain letters as 8-bit text.
std::string Narrow(const char16_t* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

int32_t Result(CZrAPI* api, int32_t result)
{
    return api->ReturnShort(static_cast<int16_t>(result));
}

// A text filled into a buffer, or the result when that is not HRT_NORM.
int32_t TextOrResult(CZrAPI* api, int32_t result, const char16_t* text)
{
    return result == HRT_NORM ? api->ReturnStringW(text) : Result(api, result);
}

// A list the interface made, handed back to LISP (a chunk as its length),
// then freed; nil for none.
int32_t GiveList(CZrAPI* api, hrt_resbufW* list)
{
    if (list == nullptr)
        return api->ReturnNil();
    for (hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        if (item->restype == HRTRT_BINARY) {
            const int32_t length = item->resval.rbinary.clen;
            api->FreeMemory(item->resval.rbinary.buf);
            item->restype = HRTRT_LONG;
            item->resval.rlong = length;
        }
    }
    const int32_t answer = api->ReturnListW(list);
    api->FreeListW(list);
    return answer;
}

// A caller's list of one text item, for the operations that append to it.
hrt_resbufW* OneText(CZrAPI* api, const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    hrt_resbufW* item = api->NewResBufW(HRTRT_STR);
    item->resval.rstring = CopyText(api, text);
    return item;
}

int32_t ServeFile(CZrAPI* api, const hrt_resbufW* first)
{
    // (probe-file position args...)
    const int32_t position = NumberArgument(first, 0, 0);
    const char16_t* a = TextArgument(first, 1);
    const char16_t* b = TextArgument(first, 2);
    switch (position) {
    case 421:
        return Result(api, api->DeleteFileW(a));
    case 423: {
        int32_t values[2] = {0, -1};
        values[0] = api->CopyFileW(a, b, NumberArgument(first, 3, 0), &values[1]);
        return GiveLongs(api, values, 2);
    }
    case 425:
        return Result(api, api->RenameFileW(a, b));
    case 427: {
        int32_t values[2] = {0, -1};
        values[0] = api->GetFileSizeW(a, &values[1]);
        return GiveLongs(api, values, 2);
    }
    case 429: {
        int32_t values[9] = {};
        values[0] = api->GetFileDateW(a, &values[1], &values[2], &values[3], &values[4], &values[5], &values[6],
                                      &values[7], &values[8]);
        return GiveLongs(api, values, values[0] == HRT_NORM ? 9 : 1);
    }
    case 431:
        return Result(api, api->IsDirectoryW(a));
    case 433: {
        // (probe-file 433 folder pattern mode)
        hrt_resbufW* names = nullptr;
        const int32_t result = api->ListDirectoryW(a, b, NumberArgument(first, 3, 0), &names);
        return result == HRT_NORM ? GiveList(api, names) : Result(api, result);
    }
    case 435:
    case 437:
    case 439: {
        // (probe-file 43x path size)
        const int32_t size = NumberArgument(first, 2, 260);
        std::u16string buffer(size > 0 ? static_cast<size_t>(size) : 1, u'#');
        const int32_t result = position == 435   ? api->GetFilePathW(a, buffer.data(), size)
                               : position == 437 ? api->GetFileBaseNameW(a, buffer.data(), size)
                                                 : api->GetFileSuffixW(a, buffer.data(), size);
        return TextOrResult(api, result, buffer.c_str());
    }
    case 436: {
        // The narrow base name into n bytes.
        const int32_t size = NumberArgument(first, 2, 260);
        std::string buffer(size > 0 ? static_cast<size_t>(size) : 1, '#');
        char narrowPath[1024] = {};
        for (size_t i = 0; a != nullptr && a[i] != 0 && i + 1 < sizeof(narrowPath); ++i)
            narrowPath[i] = static_cast<char>(a[i]);
        const int32_t result = api->GetFileBaseNameA(a ? narrowPath : nullptr, buffer.data(), size);
        std::u16string wide;
        for (size_t i = 0; buffer[i] != 0; ++i)
            wide += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]));
        return TextOrResult(api, result, wide.c_str());
    }
    default:
        return Result(api, HRT_ERROR);
    }
}

} // namespace

const ProbeFunction* UtilityProbeFunctions(int* count)
{
    return FunctionTable(kUtilities, count);
}

bool ServeUtilityProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    const hrt_resbufW* first = arguments;
    const char16_t* text = TextArgument(first, 0);
    switch (code) {
    case kRegSet:
        // (probe-regset path name text)
        answer = Result(api, api->RegSetValueW(text, TextArgument(first, 1), TextArgument(first, 2)));
        return true;
    case kRegGet:
        answer = GiveList(api, api->RegGetValueW(text, TextArgument(first, 1)));
        return true;
    case kRegKeys:
        answer = GiveList(api, api->RegEnumKeysW(text, 0));
        return true;
    case kRegDelete:
        answer = Result(api, api->RegDeleteW(text, TextArgument(first, 1)));
        return true;
    case kIniSet:
        answer = Result(api, api->SetAppIniStringW(text, TextArgument(first, 1), TextArgument(first, 2)));
        return true;
    case kIniSetInt:
        answer = Result(api, api->SetAppIniIntW(text, TextArgument(first, 1), NumberArgument(first, 2, 0)));
        return true;
    case kIniGet: {
        char16_t buffer[256];
        answer = TextOrResult(
            api, api->GetAppIniStringW(text, TextArgument(first, 1), TextArgument(first, 2), buffer, 256), buffer);
        return true;
    }
    case kIniGetInt:
        answer = Result(api, api->GetAppIniIntW(text, TextArgument(first, 1), NumberArgument(first, 2, 0)));
        return true;
    case kAddSupport:
        answer = Result(api, api->AddSupportPathW(text));
        return true;
    case kRemoveSupport:
        answer = Result(api, api->RemoveSupportPathW(text));
        return true;
    case kTempName: {
        // (probe-tempname pattern folder extension [size])
        const int32_t size = NumberArgument(first, 3, 1024);
        std::u16string buffer(size > 0 ? static_cast<size_t>(size) : 1, u'#');
        answer = TextOrResult(
            api, api->MakeTempFileNameW(text, TextArgument(first, 1), TextArgument(first, 2), buffer.data(), size),
            buffer.c_str());
        return true;
    }
    case kFolder: {
        // The header's minimum for a folder buffer.
        char16_t buffer[1040];
        answer = TextOrResult(api, api->GetFolderByKeyW(text, buffer), buffer);
        return true;
    }
    case kEnv: {
        // (probe-env name section file size): the value, or nothing when refused,
        // so that ERRNO keeps the reason (freeing the arguments clears it too,
        // so that goes first).
        const int32_t size = NumberArgument(first, 3, 1024);
        const char16_t* texts[3] = {text, TextArgument(first, 1), TextArgument(first, 2)};
        std::u16string copies[3];
        for (int i = 0; i < 3; ++i)
            copies[i] = texts[i] ? texts[i] : u"";
        api->FreeListW(arguments);
        arguments = nullptr;
        std::u16string buffer(size > 0 ? static_cast<size_t>(size) : 1, u'#');
        const int32_t result =
            api->GetEnvW(texts[0] ? copies[0].c_str() : nullptr, texts[1] ? copies[1].c_str() : nullptr,
                         texts[2] ? copies[2].c_str() : nullptr, size, buffer.data());
        answer = result == HRT_NORM ? api->ReturnStringW(buffer.c_str()) : HRT_NORM;
        return true;
    }
    case kSetEnv:
        answer = Result(api, api->SetEnvW(text, TextArgument(first, 1)));
        return true;
    case kFile:
        answer = ServeFile(api, first);
        return true;
    case kApplications: {
        hrt_resbufW* names = nullptr;
        const int32_t result = api->ListApplications(NumberArgument(first, 0, 0), &names);
        answer = result == HRT_NORM ? GiveList(api, names) : Result(api, result);
        return true;
    }
    case kPlot: {
        // (probe-plot [device [kept]]): the devices, or the paper names of a
        // device, after a caller's list holding `kept` when given.
        hrt_resbufW* list = OneText(api, TextArgument(first, 1));
        const int32_t result = text ? api->GetMediaNamesW(text, &list) : api->GetPlotDeviceNamesW(&list);
        if (result != HRT_NORM) {
            api->FreeListW(list);
            answer = Result(api, result);
        } else {
            answer = GiveList(api, list);
        }
        return true;
    }
    case kTranslate: {
        // (probe-translate context source size)
        const int32_t size = NumberArgument(first, 2, 256);
        std::u16string buffer(size > 0 ? static_cast<size_t>(size) : 1, u'#');
        answer = TextOrResult(api, api->TranslateW(text, TextArgument(first, 1), buffer.data(), size), buffer.c_str());
        return true;
    }
    case kBitmap: {
        intptr_t bitmap = 0;
        answer = Result(api, api->GetImageBitmap(text, &bitmap));
        return true;
    }
    case kImages:
        // T when the document's image collection is there, the same at every call.
        answer =
            api->GetImages() != nullptr && api->GetImages() == api->GetImages() ? api->ReturnTrue() : api->ReturnNil();
        return true;
    case kDefinePair: {
        // (probe-defpair global local code ["narrow"])
        const char16_t* local = TextArgument(first, 1);
        const int32_t number = NumberArgument(first, 2, 0);
        if (TextArgument(first, 3) != nullptr)
            answer = Result(api, api->LispNamePairNumberA(Narrow(text).c_str(), Narrow(local).c_str(), number));
        else
            answer = Result(api, api->LispNamePairNumberW(text, local, number));
        return true;
    }
    case kUndefinePair:
        // (probe-undefpair global local ["narrow"])
        if (TextArgument(first, 2) != nullptr)
            answer = Result(api, api->LispNamePairA(Narrow(text).c_str(), Narrow(TextArgument(first, 1)).c_str()));
        else
            answer = Result(api, api->LispNamePairW(text, TextArgument(first, 1)));
        return true;
    case kFunctions:
        // (probe-functions ["narrow"]): the probe's external functions, as the engine lists them.
        if (text != nullptr) {
            hrt_resbufA* narrow = api->LispStateListA();
            answer = narrow != nullptr ? api->ReturnListA(narrow) : api->ReturnNil();
            api->FreeListA(narrow);
        } else {
            answer = GiveList(api, api->LispStateListW());
        }
        return true;
    case kServes:
        // (probe-serves code): whether the probe serves a function of that number.
        answer = Result(api, api->EngineCallChecked(NumberArgument(first, 0, 0)));
        return true;
    default:
        return false;
    }
}
