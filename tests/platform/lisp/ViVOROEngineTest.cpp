// The LISP engine as the program uses it: created through the module's export,
// attached to a kernel, evaluating text into values, errors as messages.
#include "platform/lisp/ViVOROInterface.h"
#include "tests/platform/lisp/LispTestKernel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <map>

namespace {

using RecordingKernel = LispTestKernel;

// The test framework makes a new fixture for each test, so every test has its own engine and
// kernel, and symbols set in one test do not reach the next. The engine is made and destroyed only
// through the functions the module exports.
class LispEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.setFileName(QStringLiteral(ORVEL_VIVORO_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        // The casts check nothing: both function types must match what the module exports. A
        // missing export resolves to null, which the assertion below turns into a failed test
        // instead of a call through null.
        create = reinterpret_cast<CreateViVOROFunction>(library.resolve("CreateViVORO"));
        destroy = reinterpret_cast<DeleteViVOROFunction>(library.resolve("DeleteViVORO"));
        ASSERT_TRUE(create && destroy);
        engine = create();
        // The engine is handed a pointer, so the kernel has to outlive it; TearDown destroys the
        // engine before the fixture's members go.
        engine->attach(&kernel);
    }
    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but still runs TearDown, and then there
        // may be no engine to destroy.
        if (engine)
            destroy(engine);
    }

    // The value of the text, written as LISP prints it; "error" for a failure.
    ViVOROValue Value(const std::u16string& text, int* code = nullptr)
    {
        ViVOROValue value;
        const int result = engine->evaluate(text, value, true);
        if (code)
            *code = result;
        // After a failure go by the code, not by this value, which is whatever the engine left in
        // it.
        return value;
    }

    // What the command line shows for the text: its output, then its value.
    std::string Printed(const std::u16string& text)
    {
        // The kernel only appends, so output from earlier evaluations would otherwise become part
        // of this result.
        kernel.printed.clear();
        ViVOROValue value;
        // The code is dropped on purpose: an error shows in the result as its printed message.
        // With false as the last argument the engine also prints the final value.
        engine->evaluate(text, value, false);
        std::u16string shown = kernel.printed;
        // The value comes on a line of its own, so 42 arrives as a line break and 42. Only one
        // break is removed: terpri prints one, the value adds another before nil, and the result
        // keeps a single break before nil.
        if (!shown.empty() && shown.front() == u'\n')
            shown.erase(0, 1);
        return QString::fromStdU16String(shown).toStdString();
    }

    // The destructor of QLibrary does not unload the module, so it stays in memory from one test
    // to the next.
    QLibrary library;
    CreateViVOROFunction create = nullptr;
    DeleteViVOROFunction destroy = nullptr;
    ViVOROEngine* engine = nullptr;
    RecordingKernel kernel;
};

TEST_F(LispEngine, EvaluatesAtomsListsAndTheSpecialForms)
{
    // The kind decides which field is compared: number for Int and Real, string for String and
    // Symbol. For True and Nil both are mere fillers.
    struct Case
    {
        const char16_t* text;
        ViVOROValue::Kind kind;
        // A double holds every 32-bit integer exactly, so one field serves both number kinds and
        // the cast back to int loses nothing.
        double number;
        const char16_t* string;
    };
    using K = ViVOROValue::Kind;
    // The rows share one engine and run in order, so a name set by one row is still set for the
    // next; the row that expects y to be nil needs no earlier row to set it. The long product is
    // 10 to the 20th, which leaves 1585 times 2 to the 20th, or 1661992960, modulo 2 to the 32nd.
    const Case cases[] = {
        {u"(+ 1 2)", K::Int, 3, u""},
        {u"(- 10 2 3)", K::Int, 5, u""},
        {u"(- 4)", K::Int, -4, u""},
        {u"(/ 7 2)", K::Int, 3, u""},
        {u"(/ 7 2.0)", K::Real, 3.5, u""},
        {u"(* 2 2.5)", K::Real, 5, u""},
        {u"(1+ 41)", K::Int, 42, u""},
        // Integers are 32 bits wide and wrap, however long the product.
        {u"(+ 2147483647 1)", K::Int, -2147483648.0, u""},
        {u"(1+ 2147483647)", K::Int, -2147483648.0, u""},
        {u"(1- -2147483648)", K::Int, 2147483647, u""},
        {u"(* 100000 100000 100000 100000)", K::Int, 1661992960, u""},
        {u"(< 1 2 3)", K::True, 0, u""},
        {u"(>= 1 2)", K::Nil, 0, u""},
        {u"(= \"a\" \"a\")", K::True, 0, u""},
        {u"(if nil 1 2)", K::Int, 2, u""},
        {u"(if (= 1 1) \"yes\")", K::String, 0, u"yes"},
        {u"(progn (setq a 1 b 2) (+ a b))", K::Int, 3, u""},
        {u"(setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s", K::Int, 10, u""},
        {u"(car (cdr '(1 2 3)))", K::Int, 2, u""},
        {u"(length (cons 0 (list 1 2)))", K::Int, 3, u""},
        {u"(nth 1 (quote (a b c)))", K::Symbol, 0, u"B"},
        {u"(strcat \"ab\" \"cd\")", K::String, 0, u"abcd"},
        {u"(substr \"hello\" 2 3)", K::String, 0, u"ell"},
        {u"(strcase \"MiXed\" T)", K::String, 0, u"mixed"},
        {u"(strlen \"four\")", K::Int, 4, u""},
        {u"(atoi (itoa 12))", K::Int, 12, u""},
        {u"(defun sq (x) (* x x)) (sq 9)", K::Int, 81, u""},
        {u"(defun f (x / y) (setq y (* x 2)) y) (f 4) y", K::Nil, 0, u""}, // locals are local
        {u"; a comment\n'sym", K::Symbol, 0, u"SYM"},
        {u"(and 1 nil)", K::Nil, 0, u""},
        {u"(or nil 2)", K::True, 0, u""},
    };
    for (const Case& c : cases) {
        int code = 0;
        const ViVOROValue value = Value(c.text, &code);
        const std::string what(QString::fromStdU16String(c.text).toStdString());
        // A failed evaluation ends the whole table, since its value would mean nothing and later
        // rows may build on it. The kernel's output is not cleared between rows, so the message of
        // the failing one is at the end.
        ASSERT_EQ(code, ViVOROEngine::kNormal)
            << what << " " << QString::fromStdU16String(kernel.printed).toStdString();
        EXPECT_EQ(value.kind, c.kind) << what;
        if (c.kind == K::Int) {
            EXPECT_EQ(value.integer, static_cast<int>(c.number)) << what;
        }
        if (c.kind == K::Real) {
            EXPECT_DOUBLE_EQ(value.real, c.number) << what;
        }
        // Symbols are read in upper case, so 'sym is compared with SYM, while strings keep their
        // case.
        if (c.kind == K::String || c.kind == K::Symbol) {
            EXPECT_EQ(value.text, std::u16string(c.string)) << what;
        }
    }
}

TEST_F(LispEngine, ErrorsAreMessagesNotCrashes)
{
    struct Case
    {
        // An owned string, unlike in the table above, because two rows are built at run time from
        // 200000 characters.
        std::u16string text;
        const char16_t* message;
    };
    const Case cases[] = {
        // Nesting deeper than any program is refused while reading, whether by
        // parentheses or quotes, and while building a value in a loop.
        {std::u16string(200000, u'('), u"; error: lists nested too deep on input"},
        {std::u16string(200000, u'\'') + u"a", u"; error: lists nested too deep on input"},
        {u"(setq a nil i 0) (while (< i 100000) (setq a (list a) i (1+ i)))", u"; error: lists nested too deep"},
        {u"(foo 1)", u"; error: no function definition: FOO"},
        {u"(/ 1 0)", u"; error: divide by zero"},
        {u"(+ 1 \"a\")", u"; error: bad argument type: numberp: \"a\""},
        {u"(+ 1", u"; error: malformed list on input"},
        {u")", u"; error: extra right paren on input"},
        {u"(substr \"abc\" 0)", u"; error: bad argument value: positive 0"},
        {u"(defun loop (x) (loop x)) (loop 1)", u"; error: stack overflow"},
        {u"(setq 1 2)", u"; error: bad argument type: symbolp 1"},
    };
    for (const Case& c : cases) {
        kernel.printed.clear();
        int code = 0;
        Value(c.text, &code);
        // The cut at 80 characters keeps a failing nesting row from filling the log.
        EXPECT_EQ(code, ViVOROEngine::kError) << QString::fromStdU16String(c.text.substr(0, 80)).toStdString();
        // Only looks for the message somewhere in the output;
        // ErrorsPrintTheirMessagesAndEndTheEvaluation compares the whole text.
        EXPECT_NE(kernel.printed.find(c.message), std::u16string::npos)
            << QString::fromStdU16String(kernel.printed).toStdString();
    }
    // The engine is still usable afterwards.
    EXPECT_EQ(Value(u"(+ 2 2)").integer, 4);
}

// However it loops, a running evaluation asks its kernel now and then whether to
// stop, and ends as cancelled when told to.
TEST_F(LispEngine, ARunningLoopEndsAsCancelledWhenTheKernelInterrupts)
{
    // Set before the evaluation starts, so the engine is told to stop the first time it asks. Both
    // loops are endless: an engine that did not ask would hang here instead of failing.
    kernel.interrupt = true;
    // One loop only runs a built-in form, the other calls a user function each time round, so both
    // ways of looping have to ask. f may name f2 before it is defined, because the function is
    // looked up when the call runs.
    for (const char16_t* text :
         {u"(while t (setq a 1))", u"(defun f (n) (while t (f2 n))) (defun f2 (n) (1+ n)) (f 1)"}) {
        kernel.printed.clear();
        int code = 0;
        Value(text, &code);
        EXPECT_EQ(code, ViVOROEngine::kCancelled) << QString::fromStdU16String(text).toStdString();
        EXPECT_NE(kernel.printed.find(u"; error: Function cancelled"), std::u16string::npos);
    }
    // The flag belongs to the kernel and stays set until the test clears it; left on, it could
    // cancel the next evaluation too.
    kernel.interrupt = false;
    EXPECT_EQ(Value(u"(+ 2 2)").integer, 4);
}

TEST_F(LispEngine, ReachesTheProgramThroughItsKernel)
{
    // The key is in upper case while the routine below writes ltscale to set it. The kernel
    // compares names exactly, so this works only if the engine turns the name into upper case
    // first: 2 times 1.5 then lands in the same entry as 3.0.
    kernel.variables[u"LTSCALE"] = ViVOROValue::Real(1.5);
    EXPECT_DOUBLE_EQ(Value(u"(setvar \"ltscale\" (* 2 (getvar \"LTSCALE\")))").real, 3.0);
    EXPECT_DOUBLE_EQ(kernel.variables[u"LTSCALE"].real, 3.0);
    // The kernel's -1 for an unknown variable becomes nil, not an error.
    EXPECT_EQ(Value(u"(getvar \"NOSUCH\")").kind, ViVOROValue::Kind::Nil);
    int code = 0;
    // Here the kernel refuses the string, and a refused setvar does end the evaluation with an
    // error.
    Value(u"(setvar \"LTSCALE\" \"text\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kError);

    // Defining a function whose name starts with C: registers a command under the rest of the
    // name, in upper case. The exact comparison below also shows that no other defun has
    // registered anything.
    Value(u"(defun C:Hello () (princ \"hi\"))");
    EXPECT_EQ(kernel.registered, (std::vector<std::u16string>{u"HELLO"}));

    // The arguments reach the kernel as one list of values, the closing nil included, and the 5
    // stays an integer instead of becoming text.
    Value(u"(command \"_LINE\" \"0,0\" 5 nil)");
    // Has to stop the test when it fails, since the next lines index the first entry.
    ASSERT_EQ(kernel.commands.size(), 1u);
    EXPECT_EQ(kernel.commands[0].size(), 4u);
    EXPECT_EQ(kernel.commands[0][2].integer, 5);
    kernel.commandAnswer = -1000;
    Value(u"(command \"_LINE\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kCancelled);

    kernel.printed.clear();
    ViVOROValue last;
    // Calls the engine directly because Printed would drop the code and the leading line break.
    EXPECT_EQ(engine->evaluate(u"(princ \"a\") (print \"b\") (alert \"c\")", last, false), ViVOROEngine::kNormal);
    // princ as text, print quoted on a new line, alert through the kernel, then
    // the last value as the command line shows it, on a line of its own.
    EXPECT_EQ(kernel.printed, u"a\n\"b\" [alert]c\nnil");
}

TEST_F(LispEngine, LoadsFilesTheKernelFinds)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("lib.lsp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes c3 a9 are one é in UTF-8, so the string has the three characters expected below
    // only if the engine decodes the file as UTF-8.
    file.write("(defun twice (x) (* 2 x))\n(setq loaded \"\xc3\xa9t\xc3\xa9\")\n");
    // Writes go through a buffer; closing puts them on disk before the engine opens the file.
    file.close();
    // The key is the name handed to loadFile, the value the real path; the engine reads whatever
    // file the kernel answers with.
    kernel.files[u"lib"] = file.fileName().toStdU16String();
    EXPECT_EQ(engine->loadFile(u"lib"), ViVOROEngine::kNormal);
    EXPECT_EQ(Value(u"(twice 21)").integer, 42);
    EXPECT_EQ(Value(u"loaded").text, u"\u00e9t\u00e9");
    // Without an extension the name is that of a routine file.
    kernel.files[u"office.lsp"] = file.fileName().toStdU16String();
    // loaded is set to nil first, so the text can only come from this second load and not from the
    // one above.
    EXPECT_EQ(Value(u"(progn (setq loaded nil) (load \"office\") loaded)").text, u"\u00e9t\u00e9");
    // A name with an extension is searched as it is, so the office.lsp entry does not match. The
    // second argument is then the value, in place of the error that a load without one gives
    // below.
    EXPECT_EQ(Value(u"(load \"office.txt\" \"none\")").text, u"none");
    int code = 0;
    Value(u"(load \"missing\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kError);
    EXPECT_EQ(engine->loadFile(u"missing"), ViVOROEngine::kError);
}

// findfile looks in the working folder, then beside the drawing (DWGPREFIX),
// then asks the program's search, for routines and data alike; a name with a
// folder is looked for there only and answered as written.
TEST_F(LispEngine, FindfileLooksInTheWorkingFolderThenTheDrawingsThenTheSupportPath)
{
    QTemporaryDir working, drawing, support;
    const auto make = [](const QTemporaryDir& folder, const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // Opening a file does not create its folder, so sub has to be made first for sub/rel.txt.
        QDir(folder.path()).mkpath(QFileInfo(file).path());
        // Opening for writing is enough to create an empty file, and findfile needs only that it
        // exists.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        return file.fileName().toStdString();
    };
    // The working folder as the system names it, links resolved.
    const std::string here =
        QFileInfo(QString::fromStdString(make(working, "here.lsp"))).canonicalFilePath().toStdString();
    // The same name beside the drawing shows the order: the expected answer is still the one in
    // the working folder.
    make(drawing, "here.lsp");
    const std::string beside = make(drawing, "beside.txt");
    const std::string far = make(support, "far.lsp");
    make(working, "sub/rel.txt");
    // The closing slash is part of the variable's value, so a file name can follow it directly.
    kernel.variables[u"DWGPREFIX"] = ViVOROValue::String(drawing.path().toStdU16String() + u"/");
    // The support folder is named nowhere else, so far.lsp can be found only by asking the kernel.
    kernel.files[u"far.lsp"] = QString::fromStdString(far).toStdU16String();
    // The kernel would answer this name, yet the row expects nil: a name with a folder must not
    // reach the program's search.
    kernel.files[u"sub/missing.txt"] = QString::fromStdString(far).toStdU16String();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    struct Case
    {
        std::u16string name;
        std::string found; // empty for nil
    };
    const Case cases[] = {
        {u"here.lsp", here},
        {u"beside.txt", beside},
        {u"far.lsp", far},
        {u"missing.lsp", ""},
        {u"sub/rel.txt", "sub/rel.txt"},
        {u"sub\\\\rel.txt", "sub\\\\rel.txt"}, // as the routine writes it, and as prin1 shows it
        {u"./here.lsp", "./here.lsp"},
        {QString::fromStdString(beside).toStdU16String(), beside},
        {u"sub/missing.txt", ""},
        {u"/no/such/folder/here.lsp", ""},
        {u"", ""},
    };
    // The name is pasted into LISP source as it stands, so backslashes in the table are already
    // doubled. A found path is printed as a string, hence the quotes around the expected one.
    for (const Case& c : cases)
        EXPECT_EQ(Printed(u"(findfile \"" + c.name + u"\")"), c.found.empty() ? "nil" : "\"" + c.found + "\"")
            << QString::fromStdU16String(c.name).toStdString();
    // The working folder belongs to the whole process, and this one is deleted when the test ends.
    // Only EXPECT is used after the change, so a failing row cannot skip this line.
    QDir::setCurrent(before);
}

TEST_F(LispEngine, SymbolsBelongToOneInstance)
{
    Value(u"(setq shared 1)");
    RecordingKernel other;
    // Both engines come from the same module and live at the same time, so a symbol table shared
    // inside the module would show up here as 1 instead of nil.
    ViVOROEngine* second = create();
    second->attach(&other);
    ViVOROValue value;
    second->evaluate(u"shared", value, true);
    EXPECT_EQ(value.kind, ViVOROValue::Kind::Nil);
    // TearDown knows only the fixture's engine, so this one is destroyed by hand, while its kernel
    // still exists.
    destroy(second);
    EXPECT_EQ(Value(u"shared").integer, 1);
}

} // namespace

namespace {

// Used by both tables below. In the error table shown leaves out the line break the engine prints
// before a message; the test adds it.
struct Row
{
    const char16_t* text;
    const char* shown; // the output and the value, as the command line shows them
};

// One row per case, grouped by function family; each row runs in the same
// engine after the ones before it.
const Row kDialect[] = {
    // reading and printing
    {u"42", "42"},
    {u"-7", "-7"},
    {u"1.5", "1.5"},
    {u"100.0", "100.0"},
    {u"3.14159265", "3.14159"},
    {u"1e20", "1.0e+20"},
    {u".5", "0.5"},
    {u"3000000000", "3.0e+09"},
    {u"\"a\\\"b\\\\c\\n\"", "\"a\\\"b\\\\c\\n\""},
    {u"'sym", "SYM"},
    {u"'(1 2 . 3)", "(1 2 . 3)"},
    {u"'(a . (b c))", "(A B C)"},
    {u"'((8 . \"0\") (10 1.0 2.0 0.0))", "((8 . \"0\") (10 1.0 2.0 0.0))"},
    {u"nil", "nil"},
    {u"t", "T"},
    {u"'()", "nil"},
    {u";| a comment\nover lines |; 5", "5"},
    {u"(quote (quote a))", "(QUOTE A)"},
    // setq, defun, lambda, function, if, cond, while, repeat, foreach, progn, and, or
    {u"(setq a 1 b 2 c (+ a b))", "3"},
    {u"(defun sq (x) (* x x))", "SQ"},
    {u"(sq 12)", "144"},
    {u"(defun f (x / y) (setq y (* x 2)) y) (f 4)", "8"},
    {u"(setq y 'outer) (f 1) y", "OUTER"},
    {u"((lambda (x y) (+ x y)) 3 4)", "7"},
    {u"(setq g (function (lambda (x) (* 10 x)))) (g 5)", "50"},
    {u"(if nil 1 2)", "2"},
    {u"(if (= 1 1) \"yes\")", "\"yes\""},
    {u"(if nil 1)", "nil"},
    {u"(cond ((= 1 2) \"no\") ((= 1 1) \"yes\") (t \"never\"))", "\"yes\""},
    {u"(cond ((member 2 '(1 2 3))))", "(2 3)"},
    {u"(cond (nil 1))", "nil"},
    {u"(setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s", "10"},
    {u"(setq n 0) (repeat 4 (setq n (+ n 3)))", "12"},
    {u"(repeat 0 1)", "nil"},
    {u"(foreach x '(1 2 3) (princ x))", "123\n3"},
    {u"(setq x 'kept) (foreach x '(1 2) x) x", "KEPT"},
    {u"(progn 1 2 3)", "3"},
    {u"(and 1 nil)", "nil"},
    {u"(and)", "T"},
    {u"(or nil 2)", "T"},
    {u"(or)", "nil"},
    // mapcar, apply, eval, read, set, type
    {u"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
    {u"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
    {u"(mapcar '(lambda (p) (car p)) '((a . 1) (b . 2)))", "(A B)"},
    {u"(mapcar (function (lambda (x) (* x x))) '(1 2 3))", "(1 4 9)"},
    {u"(mapcar 'sq '(2 3))", "(4 9)"},
    {u"(apply '+ '(1 2 3))", "6"},
    {u"(apply 'strcat '(\"a\" \"b\" \"c\"))", "\"abc\""},
    {u"(apply '(lambda (a b) (list b a)) '(1 2))", "(2 1)"},
    {u"(apply 'and '(1 nil))", "nil"},
    {u"(eval '(+ 1 2))", "3"},
    {u"(eval (read \"(* 6 7)\"))", "42"},
    {u"(read \"(a . \\\"b\\\")\")", "(A . \"b\")"},
    {u"(read \"\")", "nil"},
    {u"(set 'v 9) v", "9"},
    {u"(type 1)", "INT"},
    {u"(type 1.0)", "REAL"},
    {u"(type \"s\")", "STR"},
    {u"(type 'a)", "SYM"},
    {u"(type '(1))", "LIST"},
    {u"(type car)", "SUBR"},
    {u"(type sq)", "USUBR"},
    {u"(type nil)", "nil"},
    {u"(boundp 'a)", "T"},
    {u"(boundp 'never-set)", "nil"},
    // lists
    {u"(car '(1 2 3))", "1"},
    {u"(cdr '(1 2 3))", "(2 3)"},
    {u"(car nil)", "nil"},
    {u"(cdr '(1 . 2))", "2"},
    {u"(cadr '(1 2 3))", "2"},
    {u"(caddr '(1 2 3))", "3"},
    {u"(cddr '(1 2 3))", "(3)"},
    {u"(caar '((1) 2))", "1"},
    {u"(cdar '((1 . 5) 2))", "5"},
    {u"(cons 1 '(2))", "(1 2)"},
    {u"(cons 1 2)", "(1 . 2)"},
    {u"(cons '(1) nil)", "((1))"},
    {u"(list 1 \"a\" 'b nil)", "(1 \"a\" B nil)"},
    {u"(list)", "nil"},
    {u"(append '(1) '(2 3) nil '(4))", "(1 2 3 4)"},
    {u"(append)", "nil"},
    {u"(reverse '(1 2 3))", "(3 2 1)"},
    {u"(length '(1 2 3))", "3"},
    {u"(length nil)", "0"},
    {u"(nth 1 '(a b c))", "B"},
    {u"(nth 5 '(a b c))", "nil"},
    {u"(member 'c '(a b c d))", "(C D)"},
    {u"(member \"x\" '(\"a\" \"x\"))", "(\"x\")"},
    {u"(member 9 '(1 2))", "nil"},
    {u"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", "(8 . \"0\")"},
    {u"(assoc \"b\" '((\"a\" . 1) (\"b\" . 2)))", "(\"b\" . 2)"},
    {u"(cdr (assoc 10 '((10 1.0 2.0 0.0))))", "(1.0 2.0 0.0)"},
    {u"(assoc 'z '((a . 1)))", "nil"},
    {u"(subst '(8 . \"A\") '(8 . \"0\") '((0 . \"LINE\") (8 . \"0\")))", "((0 . \"LINE\") (8 . \"A\"))"},
    {u"(subst 'x 'a '(a (b a) . a))", "(X (B X) . X)"},
    {u"(last '(1 2 3))", "3"},
    {u"(last nil)", "nil"},
    {u"(equal '(1 (2 \"a\")) '(1 (2 \"a\")))", "T"},
    {u"(equal 1.0 1.0001 0.001)", "T"},
    {u"(equal 1 1.0)", "T"},
    {u"(eq 'a 'a)", "T"},
    {u"(eq '(1) '(1))", "nil"},
    {u"(setq l1 '(1)) (eq l1 l1)", "T"},
    {u"(atom 'a)", "T"},
    {u"(atom '(1))", "nil"},
    {u"(listp nil)", "T"},
    {u"(listp 1)", "nil"},
    {u"(null nil)", "T"},
    {u"(not 1)", "nil"},
    // arithmetic: 32-bit integers beside reals
    {u"(+ 1 2)", "3"},
    {u"(+ 1 2.0)", "3.0"},
    {u"(+)", "0"},
    {u"(- 10 2 3)", "5"},
    {u"(- 5)", "-5"},
    {u"(* 2 2.5)", "5.0"},
    {u"(/ 7 2)", "3"},
    {u"(/ -7 2)", "-3"},
    {u"(/ 7 2.0)", "3.5"},
    {u"(/ 5)", "5"},
    {u"(+ 2147483647 1)", "-2147483648"},
    {u"(* 100000 100000)", "1410065408"},
    {u"(1+ 41)", "42"},
    {u"(1- 1.5)", "0.5"},
    {u"(rem 17 5)", "2"},
    {u"(rem -7 2)", "-1"},
    {u"(rem 7.5 2)", "1.5"},
    {u"(abs -3)", "3"},
    {u"(abs -2.5)", "2.5"},
    {u"(fix 3.7)", "3"},
    {u"(fix -3.7)", "-3"},
    {u"(float 3)", "3.0"},
    {u"(min 3 1 2)", "1"},
    {u"(max 1 2.0)", "2.0"},
    {u"(sqrt 16)", "4.0"},
    {u"(expt 2 10)", "1024"},
    {u"(expt 2.0 3)", "8.0"},
    {u"(expt 4 0.5)", "2.0"},
    {u"(exp 0)", "1.0"},
    {u"(log 1)", "0.0"},
    {u"(sin 0)", "0.0"},
    {u"(cos 0)", "1.0"},
    {u"(atan 1 1)", "0.785398"},
    {u"(atan 1)", "0.785398"},
    {u"pi", "3.14159"},
    {u"(gcd 12 18)", "6"},
    {u"(logand 7 12)", "4"},
    {u"(logior 1 4)", "5"},
    {u"(~ 5)", "-6"},
    {u"(lsh 1 4)", "16"},
    {u"(lsh 16 -2)", "4"},
    {u"(lsh 1 31)", "-2147483648"},
    {u"(boole 1 12 10)", "8"},
    {u"(boole 6 12 10)", "6"},
    {u"(boole 7 12 10 1)", "15"},
    {u"(boole 8 0 0)", "-1"},
    {u"(zerop 0)", "T"},
    {u"(zerop 0.0)", "T"},
    {u"(minusp -1)", "T"},
    {u"(numberp 1.5)", "T"},
    {u"(numberp \"1\")", "nil"},
    {u"(= 1 1.0)", "T"},
    {u"(= 1 1 2)", "nil"},
    {u"(/= 1 2)", "T"},
    {u"(< 1 2 3)", "T"},
    {u"(< 1 3 2)", "nil"},
    {u"(>= 3 3 1)", "T"},
    {u"(<= 1 1 2)", "T"},
    {u"(> 2 1)", "T"},
    {u"(= \"a\" \"a\")", "T"},
    {u"(< \"abc\" \"abd\")", "T"},
    // = and /= on symbols and the like ask whether they are the same
    {u"(= (type \"s\") 'STR)", "T"},
    {u"(= 'a 'a 'a)", "T"},
    {u"(= 'a 'b)", "nil"},
    {u"(= nil nil)", "T"},
    {u"(/= (type 1) 'REAL)", "T"},
    {u"(/= 'a 'a)", "nil"},
    // geometry on points
    {u"(polar '(0 0) 0 5)", "(5.0 0.0)"},
    {u"(polar '(1 1 2) (/ pi 2) 2)", "(1.0 3.0 2.0)"},
    {u"(distance '(0 0) '(3 4))", "5.0"},
    {u"(distance '(0 0 0) '(0 0 2))", "2.0"},
    {u"(angle '(0 0) '(0 1))", "1.5708"},
    {u"(angle '(0 0) '(0 -1))", "4.71239"},
    // strings
    {u"(strcat \"ab\" \"cd\")", "\"abcd\""},
    {u"(strcat)", "\"\""},
    {u"(strlen \"four\")", "4"},
    {u"(strlen)", "0"},
    {u"(substr \"hello\" 2 3)", "\"ell\""},
    {u"(substr \"hello\" 2)", "\"ello\""},
    {u"(substr \"hello\" 9)", "\"\""},
    {u"(strcase \"MiXed\")", "\"MIXED\""},
    {u"(strcase \"MiXed\" t)", "\"mixed\""},
    {u"(atoi \"42abc\")", "42"},
    {u"(atoi \"x\")", "0"},
    {u"(atof \"3.5\")", "3.5"},
    {u"(itoa -12)", "\"-12\""},
    {u"(chr 65)", "\"A\""},
    {u"(ascii \"Abc\")", "65"},
    {u"(ascii \"\")", "0"},
    // output
    {u"(princ \"a\\\"b\")", "a\"b\n\"a\\\"b\""},
    {u"(prin1 \"q\")", "\"q\"\n\"q\""},
    {u"(print 'x)", "X \nX"},
    {u"(princ)", ""},
    {u"(prompt \"say\")", "say\nnil"},
    {u"(terpri)", "\nnil"},
    {u"(write-line \"line\")", "line\n\"line\""},
    {u"(getenv \"ORVEL_NO_SUCH_VARIABLE\")", "nil"},
};

// Errors print "; error: " and their message, the evaluation ends and the
// engine goes on. Arguments are not evaluated for a function that is not there.
const Row kErrors[] = {
    {u"(+ 1 \"a\")", "; error: bad argument type: numberp: \"a\""},
    {u"(1+ nil)", "; error: bad argument type: numberp: nil"},
    {u"(strcat \"a\" 1)", "; error: bad argument type: stringp 1"},
    {u"(substr \"abc\" \"1\")", "; error: bad argument type: fixnump: \"1\""},
    {u"(car 1)", "; error: bad argument type: consp 1"},
    {u"(length 5)", "; error: bad argument type: listp 5"},
    {u"(setq 1 2)", "; error: bad argument type: symbolp 1"},
    {u"(distance '(0 0) 5)", "; error: bad argument type: 2D/3D point: 5"},
    {u"(car)", "; error: too few arguments"},
    {u"(car '(1) '(2))", "; error: too many arguments"},
    {u"(sq)", "; error: too few arguments"},
    {u"(sq 1 2)", "; error: too many arguments"},
    {u"(foo (princ \"evaluated\"))", "; error: no function definition: FOO"},
    {u"(/ 1 0)", "; error: divide by zero"},
    {u"(/ 1.0 0)", "; error: divide by zero"},
    {u"(rem 1 0)", "; error: divide by zero"},
    {u"(1 2)", "; error: bad function: 1"},
    {u"(+ 1", "; error: malformed list on input"},
    {u")", "; error: extra right paren on input"},
    {u"(substr \"abc\" 0)", "; error: bad argument value: positive 0"},
    {u"(exit)", "; error: quit / exit abort"},
    {u"(sqrt -1)", "; error: function undefined for argument: -1"},
    {u"(defun down (n) (1+ (down n))) (down 1)", "; error: stack overflow"},
    {u"(setq a nil i 0) (while (< i 100000) (setq a (list a) i (1+ i)))", "; error: lists nested too deep"},
};

} // namespace

// Some results follow from the number formats: reals print with six significant digits, so
// 3.14159265 shows as 3.14159, and 3000000000 does not fit 32 bits and is read as a real. Integer
// products wrap: 100000 times 100000 is 10000000000, less two times 4294967296 gives 1410065408.
TEST_F(LispEngine, EveryFamilyPrintsWhatTheDialectGives)
{
    // Printed clears the output but not the symbols, so the order of rows matters: (mapcar 'sq '(2
    // 3)) and (type sq) need the defun of sq further up. Moving or removing a row can change later
    // ones.
    for (const Row& row : kDialect)
        EXPECT_EQ(Printed(row.text), row.shown) << QString::fromStdU16String(row.text).toStdString();
}

TEST_F(LispEngine, ErrorsPrintTheirMessagesAndEndTheEvaluation)
{
    // This test has a new engine, and the rows that call sq with too few or too many arguments
    // need it defined; otherwise they would report a missing function.
    Printed(u"(defun sq (x) (* x x))");
    for (const Row& row : kErrors) {
        int code = 0;
        kernel.printed.clear();
        Value(row.text, &code);
        EXPECT_EQ(code, ViVOROEngine::kError) << QString::fromStdU16String(row.text).toStdString();
        // The whole output is compared, so anything printed besides the message fails the row.
        // That is how (foo (princ "evaluated")) proves its argument was left alone.
        EXPECT_EQ(QString::fromStdU16String(kernel.printed).toStdString(), std::string("\n") + row.shown)
            << QString::fromStdU16String(row.text).toStdString();
    }
    EXPECT_EQ(Printed(u"(+ 2 2)"), "4");
}

// *error* gets the message while the failing routine's locals still hold
// their values; its own error is printed, never handed to it again.
TEST_F(LispEngine, TheErrorHandlerSeesTheMessageAndTheRoutinesLocals)
{
    // Both *error* and saved are locals of c:work, so the handler must run before they are given
    // up. It gets the message without the "; error: " in front, and neither that standard line nor
    // a value is printed after it.
    EXPECT_EQ(Printed(u"(defun c:work (/ *error* saved) (setq saved \"restored\")"
                      u"  (defun *error* (msg) (princ (strcat \"[\" msg \"|\" saved \"]\")))"
                      u"  (/ 1 0))"
                      u"(c:work)"),
              "[divide by zero|restored]");
    // This handler is global and stays in the engine for the following evaluations until one
    // replaces it. exit goes through it like an error.
    EXPECT_EQ(Printed(u"(defun *error* (msg) (princ (strcat \"<\" msg \">\")))(exit)"), "<quit / exit abort>");
    // The handler fails on (car 1), and only that second error is printed; the division by zero
    // that started it is not.
    EXPECT_EQ(Printed(u"(defun *error* (msg) (car 1)) (/ 1 0)"), "; error: bad argument type: consp 1");
    // With *error* set to nil the standard message is back.
    EXPECT_EQ(Printed(u"(setq *error* nil) (/ 1 0)"), "; error: divide by zero");
    // A recursion without end reaches the handler too, which has room to run.
    EXPECT_EQ(Printed(u"(defun *error* (msg) (princ msg)) (defun down (n) (1+ (down n))) (down 1)"), "stack overflow");
}

// A routine may build and walk a list of a million items; it is freed without
// a deep descent of the stack.
TEST_F(LispEngine, AMillionItemListIsBuiltWalkedAndFreed)
{
    // cons puts each item in front, so the list runs from 999999 down to 0 and its car is the last
    // number added. length and the foreach count walk it separately and must agree.
    EXPECT_EQ(Printed(u"(setq l nil i 0) (while (< i 1000000) (setq l (cons i l) i (1+ i)))"
                      u"(setq total 0) (foreach x l (setq total (+ total 1))) (list (length l) total (car l))"),
              "(1000000 1000000 999999)");
    // Makes a second list of the same length and keeps it in m, so both are alive until the next
    // line.
    EXPECT_EQ(Printed(u"(length (setq m (mapcar '1+ l)))"), "1000000");
    // Drops the last references, so both lists are freed during this evaluation and not only when
    // the engine is destroyed.
    EXPECT_EQ(Printed(u"(setq l nil m nil)"), "nil");
}

TEST_F(LispEngine, FilesAreWrittenAndReadLineByLine)
{
    QTemporaryDir folder;
    // Qt writes paths with forward slashes, so this one can go into a LISP string without
    // escaping.
    const std::u16string path = folder.filePath(QStringLiteral("out.txt")).toStdU16String();
    // princ ends no line, so the empty write-line closes the one holding 12: the file has exactly
    // two lines, first and 12.
    EXPECT_EQ(Printed(u"(setq f (open \"" + path +
                      u"\" \"w\")) (write-line \"first\" f) (princ 12 f)"
                      u"(write-line \"\" f) (close f)"),
              "nil");
    EXPECT_EQ(
        Printed(u"(setq f (open \"" + path + u"\" \"r\")) (list (read-line f) (read-line f) (read-line f) (close f))"),
        "(\"first\" \"12\" nil nil)");
    // The path goes through a plain file as if it were a folder, so it cannot be opened, and open
    // answers nil instead of raising an error.
    EXPECT_EQ(Printed(u"(open \"" + path + u"/none\" \"r\")"), "nil");
    // f still holds the file object after close, but it no longer counts as a stream, so reading
    // from it is a type error that prints the object with its path.
    EXPECT_EQ(Printed(u"(read-line f)"),
              "; error: bad argument type: streamp #<file \"" + QString::fromStdU16String(path).toStdString() + "\">");
    // The name differs from the file's own, out.txt, so the answer below can come only from the
    // kernel.
    kernel.files[u"found.lsp"] = path;
    EXPECT_EQ(Printed(u"(findfile \"found.lsp\")"), "\"" + QString::fromStdU16String(path).toStdString() + "\"");
    EXPECT_EQ(Printed(u"(findfile \"missing.lsp\")"), "nil");
    EXPECT_EQ(Printed(u"(load \"missing.lsp\" \"not there\")"), "\"not there\"");
}
