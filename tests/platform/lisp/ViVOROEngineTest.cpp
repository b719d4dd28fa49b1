// The LISP engine as the program uses it: created through the module's export,
// attached to a kernel, evaluating text into values, errors as messages.
#include "platform/lisp/ViVOROInterface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <map>

namespace {

class RecordingKernel : public CViVOROKernel
{
public:
    std::u16string printed;
    std::vector<std::u16string> registered;
    std::vector<std::vector<ViVOROValue>> commands;
    std::map<std::u16string, ViVOROValue> variables;
    std::map<std::u16string, std::u16string> files;
    int commandAnswer = -3;

    std::uintptr_t GetMainWindowHandle() override { return 0; }
    int FormatReal(double, char16_t*, int) override { return -1; }
    int FindFile(const std::u16string& name, std::u16string& result) override
    {
        auto found = files.find(name);
        result = found == files.end() ? std::u16string() : found->second;
        return result.empty() ? -1 : 0;
    }
    int SetCommandDefined(const std::u16string&, int) override { return -1; }
    int RegisterCommand(const std::u16string& name, int) override
    {
        registered.push_back(name);
        return 0;
    }
    int UnregisterCommand(const std::u16string&) override { return -1; }
    int SetCommandTexts(const std::u16string&, const std::u16string&, const std::u16string&) override { return -1; }
    int GetVariableType(const std::u16string& name, int) override { return variables.count(name) ? 5001 : -1; }
    int Answer0() override { return 0; }
    int GetVariable(const std::u16string& name, ViVOROValue& value) override
    {
        auto found = variables.find(name);
        if (found == variables.end())
            return -1;
        value = found->second;
        return 0;
    }
    void* LoadLibrary(const std::u16string&) override { return nullptr; }
    int GetLanguage() override { return 0; }
    int SetVariable(const std::u16string& name, const ViVOROValue& value) override
    {
        if (value.kind != ViVOROValue::Kind::Real && value.kind != ViVOROValue::Kind::Int)
            return -1;
        variables[name] = value;
        return 0;
    }
    int GetErrno() override { return 0; }
    void SetErrno(int) override {}
    int RunCommandList(const std::vector<ViVOROValue>& list) override
    {
        commands.push_back(list);
        return commandAnswer;
    }
    int IsNotHelpFile(const std::u16string&) override { return 1; }
    int GetPath(int, char16_t*, int) override { return 0; }
    char16_t Answer1() override { return u'1'; }
    int Alert(const std::u16string& text) override
    {
        printed += u"[alert]" + text;
        return -1;
    }
    void Nothing() override {}
    int Print(const std::u16string& text) override
    {
        printed += text;
        return 0;
    }
    ViVOROEngine* GetEngine() override { return nullptr; }
    void* GetAddOnInterface() override { return nullptr; }
    // Whether a running evaluation is to stop when it next asks.
    bool interrupt = false;
    bool Interrupted() override { return interrupt; }
};

class Engine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.setFileName(QStringLiteral(ORVEL_VIVORO_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        create = reinterpret_cast<CreateViVOROFunction>(library.resolve("CreateViVORO"));
        destroy = reinterpret_cast<DeleteViVOROFunction>(library.resolve("DeleteViVORO"));
        ASSERT_TRUE(create && destroy);
        engine = create();
        engine->attach(&kernel);
    }
    void TearDown() override
    {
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
        return value;
    }

    QLibrary library;
    CreateViVOROFunction create = nullptr;
    DeleteViVOROFunction destroy = nullptr;
    ViVOROEngine* engine = nullptr;
    RecordingKernel kernel;
};

TEST_F(Engine, EvaluatesAtomsListsAndTheSpecialForms)
{
    struct Case
    {
        const char16_t* text;
        ViVOROValue::Kind kind;
        double number;
        const char16_t* string;
    };
    using K = ViVOROValue::Kind;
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
        ASSERT_EQ(code, ViVOROEngine::kNormal)
            << what << " " << QString::fromStdU16String(kernel.printed).toStdString();
        EXPECT_EQ(value.kind, c.kind) << what;
        if (c.kind == K::Int) {
            EXPECT_EQ(value.integer, static_cast<int>(c.number)) << what;
        }
        if (c.kind == K::Real) {
            EXPECT_DOUBLE_EQ(value.real, c.number) << what;
        }
        if (c.kind == K::String || c.kind == K::Symbol) {
            EXPECT_EQ(value.text, std::u16string(c.string)) << what;
        }
    }
}

TEST_F(Engine, ErrorsAreMessagesNotCrashes)
{
    struct Case
    {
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
        EXPECT_EQ(code, ViVOROEngine::kError) << QString::fromStdU16String(c.text.substr(0, 80)).toStdString();
        EXPECT_NE(kernel.printed.find(c.message), std::u16string::npos)
            << QString::fromStdU16String(kernel.printed).toStdString();
    }
    // The engine is still usable afterwards.
    EXPECT_EQ(Value(u"(+ 2 2)").integer, 4);
}

// However it loops, a running evaluation asks its kernel now and then whether to
// stop, and ends as cancelled when told to.
TEST_F(Engine, ARunningLoopEndsAsCancelledWhenTheKernelInterrupts)
{
    kernel.interrupt = true;
    for (const char16_t* text :
         {u"(while t (setq a 1))", u"(defun f (n) (while t (f2 n))) (defun f2 (n) (1+ n)) (f 1)"}) {
        kernel.printed.clear();
        int code = 0;
        Value(text, &code);
        EXPECT_EQ(code, ViVOROEngine::kCancelled) << QString::fromStdU16String(text).toStdString();
        EXPECT_NE(kernel.printed.find(u"; error: Function cancelled"), std::u16string::npos);
    }
    kernel.interrupt = false;
    EXPECT_EQ(Value(u"(+ 2 2)").integer, 4);
}

TEST_F(Engine, ReachesTheProgramThroughItsKernel)
{
    kernel.variables[u"LTSCALE"] = ViVOROValue::Real(1.5);
    EXPECT_DOUBLE_EQ(Value(u"(setvar \"ltscale\" (* 2 (getvar \"LTSCALE\")))").real, 3.0);
    EXPECT_DOUBLE_EQ(kernel.variables[u"LTSCALE"].real, 3.0);
    EXPECT_EQ(Value(u"(getvar \"NOSUCH\")").kind, ViVOROValue::Kind::Nil);
    int code = 0;
    Value(u"(setvar \"LTSCALE\" \"text\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kError);

    Value(u"(defun C:Hello () (princ \"hi\"))");
    EXPECT_EQ(kernel.registered, (std::vector<std::u16string>{u"HELLO"}));

    Value(u"(command \"_LINE\" \"0,0\" 5 nil)");
    ASSERT_EQ(kernel.commands.size(), 1u);
    EXPECT_EQ(kernel.commands[0].size(), 4u);
    EXPECT_EQ(kernel.commands[0][2].integer, 5);
    kernel.commandAnswer = -1000;
    Value(u"(command \"_LINE\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kCancelled);

    kernel.printed.clear();
    ViVOROValue last;
    EXPECT_EQ(engine->evaluate(u"(princ \"a\") (print \"b\") (alert \"c\")", last, false), ViVOROEngine::kNormal);
    // princ as text, print quoted on a new line, alert through the kernel, then
    // the last value as the command line shows it, on a line of its own.
    EXPECT_EQ(kernel.printed, u"a\n\"b\" [alert]c\nnil");
}

TEST_F(Engine, LoadsFilesTheKernelFinds)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("lib.lsp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("(defun twice (x) (* 2 x))\n(setq loaded \"\xc3\xa9t\xc3\xa9\")\n");
    file.close();
    kernel.files[u"lib"] = file.fileName().toStdU16String();
    EXPECT_EQ(engine->loadFile(u"lib"), ViVOROEngine::kNormal);
    EXPECT_EQ(Value(u"(twice 21)").integer, 42);
    EXPECT_EQ(Value(u"loaded").text, u"\u00e9t\u00e9");
    int code = 0;
    Value(u"(load \"missing\")", &code);
    EXPECT_EQ(code, ViVOROEngine::kError);
    EXPECT_EQ(engine->loadFile(u"missing"), ViVOROEngine::kError);
}

TEST_F(Engine, SymbolsBelongToOneInstance)
{
    Value(u"(setq shared 1)");
    RecordingKernel other;
    ViVOROEngine* second = create();
    second->attach(&other);
    ViVOROValue value;
    second->evaluate(u"shared", value, true);
    EXPECT_EQ(value.kind, ViVOROValue::Kind::Nil);
    destroy(second);
    EXPECT_EQ(Value(u"shared").integer, 1);
}

} // namespace
