// A document's LISP kernel: the answers it gives the engine about variables,
// numbers, files and commands, against the platform's own drawing and
// variable dictionary.
#include "PlatformDrawingsFixture.h"

#include "documents/CViVOROCommand.h"
#include "documents/CViVOROKernelImpl.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/support/CoreApplicationForTest.h"

class LispKernel : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        SetShellCommandHost(nullptr);
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
    }

    // Formats through the kernel into a zeroed buffer of 64 characters, expecting 0 for success.
    // The result is copied into a string on return, so it outlives the buffer.
    std::u16string Formatted(double value)
    {
        char16_t buffer[64] = {};
        EXPECT_EQ(document->GetLISPKernel().FormatReal(value, buffer, 64), 0);
        return buffer;
    }

    CoreApplicationForTest application{"documents_tests"};
    CZrDocumentImpl* document = nullptr;
};

TEST_F(LispKernel, VariableTypesComeFromTheDictionary)
{
    OdSmartPtr<OdSysVarInfo> flag = OdRxObjectImpl<OdSysVarInfo>::createObject();
    // The getter returns a value of type 290 and ignores the database, which is enough for the
    // kernel to find the variable's type.
    flag->getter = [](const OdDbDatabase*) { return OdResBuf::newRb(290, true); };
    odrxSysVarDictionary()->putAt(OdString(u"TESTFLAG"), flag.get());

    CViVOROKernelImpl& kernel = document->GetLISPKernel();
    // The kernel has its own code for a flag, 5003, while a real variable keeps the platform's
    // type and an unknown name gives -1.
    EXPECT_EQ(kernel.GetVariableType(u"TESTFLAG", 0), 5003);
    EXPECT_EQ(kernel.GetVariableType(u"LTSCALE", 0), OdResBuf::kRtDouble);
    EXPECT_EQ(kernel.GetVariableType(u"NOSUCHNAME", 0), -1);

    ViVOROValue value;
    // An integer is accepted for a real variable and converted: 3 goes in and is read back as the
    // real 3.0.
    ASSERT_EQ(kernel.SetVariable(u"LTSCALE", ViVOROValue::Int(3)), 0);
    ASSERT_EQ(kernel.GetVariable(u"LTSCALE", value), 0);
    EXPECT_EQ(value.kind, ViVOROValue::Kind::Real);
    EXPECT_DOUBLE_EQ(value.real, 3.0);
    // A string, a NaN and an unknown name are each refused with -1.
    EXPECT_EQ(kernel.SetVariable(u"LTSCALE", ViVOROValue::String(u"x")), -1);
    EXPECT_EQ(kernel.SetVariable(u"LTSCALE", ViVOROValue::Real(std::nan(""))), -1);
    EXPECT_EQ(kernel.SetVariable(u"NOSUCHNAME", ViVOROValue::Int(1)), -1);
}

TEST_F(LispKernel, RealsUseScientificModeOnlyForTinyValues)
{
    // Small but not zero gives the exponent form. Zero itself is written like the whole number 12,
    // with four decimals, while 2.5 gets eight.
    EXPECT_EQ(Formatted(0.0005), u"5.00000000E-04");
    EXPECT_EQ(Formatted(12.0), u"12.0000"); // the drawing's own precision
    EXPECT_EQ(Formatted(0.0), u"0.0000");
    EXPECT_EQ(Formatted(2.5), u"2.50000000");
}

TEST_F(LispKernel, SmallAnswers)
{
    CViVOROKernelImpl& kernel = document->GetLISPKernel();
    // The answer is inverted, as the name says: 0 for a help file and 1 for any other.
    EXPECT_EQ(kernel.IsNotHelpFile(u"A.HLP"), 0);
    EXPECT_EQ(kernel.IsNotHelpFile(u"a.txt"), 1);
    EXPECT_EQ(kernel.GetMainWindowHandle(), 0u);                    // no main window
    EXPECT_EQ(kernel.LoadLibrary(u"libm.so.6"), nullptr);           // not absolute
    EXPECT_EQ(kernel.LoadLibrary(u"/tmp/../tmp/none.so"), nullptr); // not resolved
    kernel.SetErrno(7);                                             // the platform's own drawing holds no ERRNO
    // The 7 set above is not kept, so reading gives 74 instead.
    EXPECT_EQ(kernel.GetErrno(), 74);
    EXPECT_FALSE(kernel.HasEngine()); // no LISP module in this process
    EXPECT_EQ(kernel.LoadFile(CZrString(u"any.lsp")), OdRoadResult::kError);
}

TEST_F(LispKernel, CommandListsRunThroughTheRunner)
{
    std::vector<QString> answers;
    // The command asks for one string, so the item after its name in the list becomes the answer.
    AddCommand(u"ASK", 0, [&](OdEdCommandContext* context) {
        answers.push_back(context->userIO()->getString(OdString(u"Text:")).toQString());
    });
    AddCommand(u"STOP", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
    CViVOROKernelImpl& kernel = document->GetLISPKernel();
    // One item is one token: a blank or ";" inside it adds no command.
    EXPECT_EQ(kernel.RunCommandList({ViVOROValue::String(u"ASK"), ViVOROValue::String(u"a b;STOP")}), -3);
    // The whole item arrives as a single answer. Had the semicolon split it, the answer would have
    // been cut short and STOP would have been left to run.
    EXPECT_EQ(answers, (std::vector<QString>{QStringLiteral("a b;STOP")}));
    // STOP throws a cancel, which comes back to the caller as -1000 and not as an exception.
    EXPECT_EQ(kernel.RunCommandList({ViVOROValue::String(u"STOP")}), -1000);
}

TEST_F(LispKernel, RegisteringANameAgainReplacesOnlyThisDocumentsCommand)
{
    CZrDocumentImpl* other = NewDrawing();
    ASSERT_NE(other, nullptr);
    CViVOROKernelImpl& kernel = document->GetLISPKernel();
    // Each document has a command group of its own, so the same name can be registered in both
    // without a clash.
    const OdString group(CZrCommand::GetLISPGroupName(document).str());
    const OdString otherGroup(CZrCommand::GetLISPGroupName(other).str());
    ASSERT_EQ(other->GetLISPKernel().RegisterCommand(u"hello", 1), 0);
    ASSERT_EQ(kernel.RegisterCommand(u"hello", 1), 0);
    // Holding this pointer keeps the replaced command alive, so the new one cannot be given the
    // same address and the comparison below means something.
    OdEdCommandPtr first = odedRegCmds()->lookupCmd(OdString(u"HELLO"), OdEdCommandStack::kBothNames, group);
    // Case does not matter: Hello replaces hello, and both are found as HELLO.
    ASSERT_EQ(kernel.RegisterCommand(u"Hello", 2), 0);
    OdEdCommandPtr second = odedRegCmds()->lookupCmd(OdString(u"HELLO"), OdEdCommandStack::kBothNames, group);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.get(), second.get());
    // Number 2 belongs to the second registration, so the lookup gives the replacement and not the
    // first command.
    EXPECT_EQ(dynamic_cast<CViVOROCommand*>(second.get())->Number(), 2);
    EXPECT_EQ(second->flags(), 0x01000803u);
    // The other document's command is still there after the replacement in this one.
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(u"HELLO"), OdEdCommandStack::kBothNames, otherGroup).isNull());
    EXPECT_EQ(kernel.RegisterCommand(u"", 0), -1);

    EXPECT_EQ(kernel.UnregisterCommand(u"hello"), 0);
    // The name is already gone, so a second removal reports -1.
    EXPECT_EQ(kernel.UnregisterCommand(u"hello"), -1);
    // A closed document takes its LISP commands with it.
    manager->CloseDocument(other);
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(u"HELLO"), OdEdCommandStack::kBothNames, otherGroup).isNull());
}
