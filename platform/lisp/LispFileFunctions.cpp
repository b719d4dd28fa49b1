// Files, loading and what a routine prints.
#include "platform/lisp/LispEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lisp {

// Binds Lisp names to the methods that open, read, write and close streams, look up and load
// files, print values and drive add-ons. A stream is a FileCell made by BOpen, and FileArg and
// OptionalFile check it before a method touches its handle. BClose nulls that handle, so every
// later use of the stream fails the check. Output goes to a stream when one is given and otherwise
// to Print. Wrong arguments end in Fail, while a missing file or the end of input gives nil.
void Engine::DefineFiles()
{
    Define(u"OPEN", &Engine::BOpen);
    Define(u"CLOSE", &Engine::BClose);
    Define(u"READ-LINE", &Engine::BReadLine);
    Define(u"WRITE-LINE", &Engine::BWriteLine);
    Define(u"READ-CHAR", &Engine::BReadChar);
    Define(u"WRITE-CHAR", &Engine::BWriteChar);
    Define(u"FINDFILE", &Engine::BFindfile);
    Define(u"GETENV", &Engine::BGetenv);
    Define(u"LOAD", &Engine::BLoad);
    Define(u"PRINC", &Engine::BPrinc);
    Define(u"PRIN1", &Engine::BPrin1);
    Define(u"PRINT", &Engine::BPrint);
    Define(u"PROMPT", &Engine::BPrompt);
    Define(u"TERPRI", &Engine::BTerpri);
    Define(u"ALERT", &Engine::BAlert);
    Define(u"ADDON-LOAD", &Engine::BAddOnLoad);
    Define(u"ADDON-UNLOAD", &Engine::BAddOnUnload);
}

namespace {

// A closed stream keeps its File kind, so the null handle is tested separately; both cases raise
// the same error.
FileCell* FileArg(const Ref& r)
{
    if (!r.Is(Kind::File))
        Fail("bad argument type: streamp " + Shown(r));
    auto* file = As<FileCell>(r);
    if (file->file == nullptr)
        Fail("bad argument type: streamp " + Shown(r));
    return file;
}

// Null means that the argument is absent or nil, and callers then take their path without a
// stream. A given stream must be open and have the direction asked for.
FileCell* OptionalFile(const Args& a, size_t index, bool writing)
{
    if (a.size() <= index || a[index].IsNil())
        return nullptr;
    FileCell* file = FileArg(a[index]);
    if (file->writing != writing)
        Fail(writing ? "bad argument type: output stream" : "bad argument type: input stream");
    return file;
}

// The length comes from the narrowed bytes, not from the UTF-16 text, because the two can differ.
void Write(FileCell& file, const std::u16string& text)
{
    const std::string bytes = Narrow(text);
    std::fwrite(bytes.data(), 1, bytes.size(), file.file);
}

} // namespace

Ref Engine::BOpen(Args& a)
{
    Count(a, 2, 3);
    const std::u16string& path = StringArg(a[0]);
    // Lowering the mode lets "W" and "w" open alike.
    const std::u16string mode = Lower(StringArg(a[1]));
    if (mode != u"r" && mode != u"w" && mode != u"a")
        Fail("bad argument value: " + Shown(a[1]));
    const std::string narrow = Narrow(path);
    if (mode == u"r") {
        // Only a plain file is read: a pipe or a device could hold the read for ever.
        struct stat info = {};
        // stat follows links, so a link to a regular file passes.
        if (::stat(narrow.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return Ref();
    }
    // Mode w empties an existing file, while a keeps its content and writes at the end.
    std::FILE* file = std::fopen(narrow.c_str(), mode == u"r" ? "rb" : mode == u"w" ? "wb" : "ab");
    if (file == nullptr)
        return Ref();
    return Ref(new FileCell(file, path, mode != u"r"));
}

Ref Engine::BClose(Args& a)
{
    Count(a, 1, 1);
    FileCell* file = FileArg(a[0]);
    std::fclose(file->file);
    // Any other reference to this cell now fails in FileArg, and a second close cannot reach
    // fclose with the same handle.
    file->file = nullptr;
    return Ref();
}

Ref Engine::BReadLine(Args& a)
{
    Count(a, 0, 1);
    FileCell* file = OptionalFile(a, 0, false);
    if (file == nullptr)
        return Ref(); // nothing is read from the keyboard
    std::string line;
    int c = 0;
    // Tells an empty line, which gives "", from the end of the file, which gives nil. A last line
    // without a newline is still returned.
    bool any = false;
    while ((c = std::fgetc(file->file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!any)
        return Ref();
    // One carriage return is dropped, so "abc\r\n" reads as "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return MakeString(Widen(line));
}

Ref Engine::BWriteLine(Args& a)
{
    Count(a, 1, 2);
    const std::u16string& text = StringArg(a[0]);
    // A file gets the newline after the text, the console gets it before.
    if (FileCell* file = OptionalFile(a, 1, true))
        Write(*file, text + u"\n");
    else
        Print(u"\n" + text);
    return a[0];
}

Ref Engine::BReadChar(Args& a)
{
    Count(a, 0, 1);
    FileCell* file = OptionalFile(a, 0, false);
    if (file == nullptr)
        return Ref();
    // One byte is read, not one character. A zero byte gives 0, so nil means that nothing could be
    // read.
    const int c = std::fgetc(file->file);
    return c == EOF ? Ref() : MakeInt(c == '\r' ? '\n' : c);
}

Ref Engine::BWriteChar(Args& a)
{
    Count(a, 1, 2);
    const std::int32_t code = IntArg(a[0]);
    // Only the low 16 bits count: 65 and 65601 both write "A".
    const std::u16string text(1, static_cast<char16_t>(code));
    if (FileCell* file = OptionalFile(a, 1, true))
        Write(*file, text);
    else
        Print(text);
    return a[0];
}

namespace {

// A folder counts as existing too, since the type is not looked at.
bool Exists(const std::u16string& path)
{
    struct stat info = {};
    return ::stat(Narrow(path).c_str(), &info) == 0;
}

// The slash is added only when missing: "/a" and "/a/" both give "/a/b" for "b". An empty folder
// leaves the name relative.
std::u16string InFolder(std::u16string folder, const std::u16string& name)
{
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder + name;
}

} // namespace

// findfile only answers where a file is, it runs nothing: unlike load it
// looks in the working folder and beside the drawing for any kind of file,
// before the program's own search of the support path.
Ref Engine::BFindfile(Args& a)
{
    Count(a, 1, 1);
    const std::u16string& name = StringArg(a[0]);
    if (name.empty())
        return Ref();
    // Routines write folders with either slash.
    std::u16string path = name;
    // Only the copy is changed; name keeps the caller's slashes for the answer.
    std::replace(path.begin(), path.end(), u'\\', u'/');
    // A name with a folder is looked for in that folder only, and answered as written.
    if (path.find(u'/') != std::u16string::npos)
        return Exists(path) ? MakeString(name) : Ref();
    std::vector<std::u16string> folders;
    // With a null buffer getcwd allocates the result, hence the free. If it fails, the working
    // folder is just not searched.
    if (char* working = ::getcwd(nullptr, 0)) {
        folders.push_back(Widen(working));
        std::free(working);
    }
    ViVOROValue drawingFolder;
    if (m_kernel && m_kernel->GetVariable(u"DWGPREFIX", drawingFolder) == 0 &&
        drawingFolder.kind == ViVOROValue::Kind::String && !drawingFolder.text.empty())
        folders.push_back(drawingFolder.text);
    // The order matters: a file in the working folder wins over one of the same name beside the
    // drawing.
    for (const std::u16string& folder : folders)
        if (const std::u16string found = InFolder(folder, path); Exists(found))
            return MakeString(found);
    std::u16string found;
    if (m_kernel == nullptr || m_kernel->FindFile(name, found) != 0 || found.empty())
        return Ref();
    return MakeString(found);
}

Ref Engine::BGetenv(Args& a)
{
    Count(a, 1, 1);
    // An unset variable gives nil, one set to nothing gives an empty string.
    const char* value = std::getenv(Narrow(StringArg(a[0])).c_str());
    return value ? MakeString(Widen(value)) : Ref();
}

Ref Engine::BLoad(Args& a)
{
    Count(a, 1, 2);
    const std::u16string& name = StringArg(a[0]);
    if (a.size() < 2)
        return Load(name);
    // With a second argument a file that cannot be found gives that value.
    std::u16string path;
    // The second argument covers only the lookup. Once the file is found, Load runs as in the
    // one-argument form and its errors are not replaced.
    if (!FindRoutineFile(name, path))
        return a[1];
    return Load(name);
}

// Shared by princ, prin1 and print: quoted is handed to Show, and newlineFirst also adds a space
// at the end, so (print 5) writes a newline, "5" and a space.
Ref Engine::Output(Args& a, bool quoted, bool newlineFirst)
{
    Count(a, 0, 2);
    if (a.empty()) {
        if (newlineFirst)
            Print(u"\n");
        return Intern(u"");
    }
    std::u16string text = Show(a[0], quoted);
    if (newlineFirst)
        text = u"\n" + text + u" ";
    if (FileCell* file = OptionalFile(a, 1, true))
        Write(*file, text);
    else
        Print(text);
    // The value itself is returned, not its text, so a print call can sit inside another
    // expression.
    return a[0];
}

Ref Engine::BPrinc(Args& a)
{
    return Output(a, false, false);
}

Ref Engine::BPrin1(Args& a)
{
    return Output(a, true, false);
}

Ref Engine::BPrint(Args& a)
{
    return Output(a, true, true);
}

Ref Engine::BPrompt(Args& a)
{
    Count(a, 1, 1);
    Print(StringArg(a[0]));
    return Ref();
}

Ref Engine::BTerpri(Args& a)
{
    Count(a, 0, 0);
    Print(u"\n");
    return Ref();
}

Ref Engine::BAlert(Args& a)
{
    Count(a, 1, 1);
    // Without a kernel nothing is shown and the argument's type is not checked.
    if (m_kernel)
        m_kernel->Alert(StringArg(a[0]));
    return Ref();
}

// (addon-load "path") and (addon-unload "path") give the interface's result
// code; a refusal is a number, never a LISP error, so scripts go on.
Ref Engine::BAddOnLoad(Args& a)
{
    Count(a, 1, 1);
    const std::u16string& path = StringArg(a[0]);
    CZrAPI* api = Api();
    // Without an API object the free function does the loading; either way its number is the
    // answer.
    return MakeInt(api ? api->LoadApplicationW(path.c_str()) : loadAddOn(path));
}

Ref Engine::BAddOnUnload(Args& a)
{
    Count(a, 1, 1);
    const std::u16string& path = StringArg(a[0]);
    CZrAPI* api = Api();
    return MakeInt(api ? api->UnloadApplicationW(path.c_str()) : unloadAddOn(path));
}

} // namespace lisp
