#include "documents/CZrScriptEngineImpl.h"

#include "documents/CZrCommandContextImpl.h"
#include "platform/kernel/CZrDocument.h"
#include "tests/support/WindowlessDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList ChainTexts(OdResBufPtr chain)
{
    QStringList texts;
    for (; !chain.isNull(); chain = chain->next())
        texts << (chain->restype() == OdResBuf::kRtNone ? QStringLiteral("<end>")
                                                        : CZrString(chain->getString()).toQString());
    return texts;
}

// A document that owns only a command context, where a script leaves its chain.
class ContextDocument : public WindowlessDocument
{
public:
    ContextDocument() : WindowlessDocument(false) {}
    CZrCommandContext* GetCommandContext() override { return &context; }

    CZrCommandContextImpl context{this};
};

class ScriptEngineTest : public ::testing::Test
{
protected:
    CZrString Write(const QByteArray& bytes, const QString& name = QStringLiteral("run me.scr"))
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return CZrString(file.fileName());
    }
    QTemporaryDir folder;
};

TEST_F(ScriptEngineTest, LinesBecomeTypedTextWithEnterAndAnEndMarker)
{
    struct Case
    {
        QByteArray file;
        QStringList chain;
    };
    const Case cases[] = {
        {"LINE\n\nSETVAR CIRCLERAD 2.5\n", {"LINE\n", "\n", "SETVAR CIRCLERAD 2.5\n", "<end>"}},
        {"; a comment\n_SAVE a;b.dxf  \r\n", {"_SAVE a;b.dxf\n", "<end>"}},
        {"", {}},
        {"no final newline", {"no final newline\n", "<end>"}},
    };
    for (const Case& c : cases) {
        OdResBufPtr chain;
        ASSERT_TRUE(CZrScriptEngineImpl::ReadScript(Write(c.file), chain)) << c.file.constData();
        EXPECT_EQ(ChainTexts(chain), c.chain) << c.file.constData();
    }
}

TEST_F(ScriptEngineTest, AnUnreadableScriptIsRefusedAndALastScriptIsOptional)
{
    OdResBufPtr chain;
    EXPECT_FALSE(CZrScriptEngineImpl::ReadScript(CZrString(folder.filePath(QStringLiteral("missing.scr"))), chain));
    CZrScriptEngineImpl engine(nullptr);
    EXPECT_TRUE(engine.RunLastScript());
    EXPECT_FALSE(engine.RunScript(CZrString(folder.filePath(QStringLiteral("missing.scr")))));
}

// A line is never cut: its rest would run as commands, even the inside of a
// LISP string. One beyond the bound is refused whole, naming its line.
TEST_F(ScriptEngineTest, ALongLineIsReadWholeAndAnOverlongOneRefusesTheScript)
{
    constexpr qint64 kMax = CZrScriptEngineImpl::kMaxLineBytes;
    const QByteArray lisp = "(setq s \"" + QByteArray(9000, 'x') + " SETVAR LTSCALE 9\")";
    OdResBufPtr chain;
    CZrString error;
    ASSERT_TRUE(CZrScriptEngineImpl::ReadScript(Write(lisp + "\r\n" + QByteArray(kMax, 'y')), chain, &error));
    QStringList texts = ChainTexts(chain);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QString::fromLatin1(lisp + "\n"));
    EXPECT_EQ(texts[1].size(), kMax + 1) << "a line of exactly the bound, without a final newline, is taken";

    const QByteArray overlong = "LINE\n" + QByteArray(kMax + 1, 'z') + "\n_EXIT\n";
    chain = nullptr;
    EXPECT_FALSE(CZrScriptEngineImpl::ReadScript(Write(overlong), chain, &error));
    EXPECT_TRUE(chain.isNull());
    EXPECT_TRUE(error.toQString().startsWith(QStringLiteral("Line 2 of the script ")))
        << error.toQString().toStdString();

    // The engine says why, and a chain already waiting stays as it was.
    ContextDocument document;
    CZrScriptEngineImpl engine(&document);
    ASSERT_TRUE(engine.RunScript(Write("_SAVE\n", QStringLiteral("first.scr"))));
    EXPECT_FALSE(engine.RunScript(Write(overlong)));
    EXPECT_TRUE(engine.GetLastError().toQString().contains(QStringLiteral("longer than %1 bytes").arg(kMax)));
    EXPECT_EQ(ChainTexts(document.context.TakePendingChain()), (QStringList{"_SAVE\n", "<end>"}));
    EXPECT_TRUE(engine.RunScript(Write("_SAVE\n", QStringLiteral("first.scr"))));
    EXPECT_TRUE(engine.GetLastError().isEmpty());
}

TEST_F(ScriptEngineTest, AVeryLongCommentIsSkippedWhole)
{
    OdResBufPtr chain;
    const QByteArray comment = ";" + QByteArray(20000, 'c') + "_ERASE ALL\n";
    ASSERT_TRUE(CZrScriptEngineImpl::ReadScript(Write(comment + "LINE\n" + comment.chopped(1)), chain));
    EXPECT_EQ(ChainTexts(chain), (QStringList{"LINE\n", "<end>"}));
}

// A script of very many lines is read in one pass and released without
// nesting a call per line (either would end the program: by time or by stack).
TEST_F(ScriptEngineTest, AScriptOfManyLinesIsReadAndReleased)
{
    constexpr int kLines = 300000;
    QByteArray file;
    for (int i = 0; i < kLines; ++i)
        file += "SETVAR GRIDMODE 1\n";
    OdResBufPtr chain;
    ASSERT_TRUE(CZrScriptEngineImpl::ReadScript(Write(file), chain));
    int count = 0;
    for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
        ++count;
    EXPECT_EQ(count, kLines + 1);
    chain = nullptr;
}

TEST_F(ScriptEngineTest, RunningLeavesTheChainPendingAndAFailedReadKeepsWhatWasPending)
{
    ContextDocument document;
    CZrScriptEngineImpl engine(&document);
    const CZrString script = Write("SETVAR GRIDMODE 1\n_EXIT\n");

    ASSERT_TRUE(engine.RunScript(script));
    EXPECT_EQ(ChainTexts(document.context.TakePendingChain()), (QStringList{"SETVAR GRIDMODE 1\n", "_EXIT\n", "<end>"}))
        << "nothing runs at once: the whole file waits for the command parser";

    // The last script is read again from the file, so a changed file runs as it now stands.
    Write("_SAVE\n");
    ASSERT_TRUE(engine.RunLastScript());
    EXPECT_EQ(ChainTexts(document.context.TakePendingChain()), (QStringList{"_SAVE\n", "<end>"}));

    // A script that cannot be read neither runs nor drops a chain that is already waiting.
    ASSERT_TRUE(engine.RunScript(script));
    EXPECT_FALSE(engine.RunScript(CZrString(folder.filePath(QStringLiteral("missing.scr")))));
    EXPECT_EQ(ChainTexts(document.context.TakePendingChain()), (QStringList{"_SAVE\n", "<end>"}));
    EXPECT_FALSE(engine.RunLastScript()) << "the last script is the one asked for, even when it failed";

    // An empty file runs nothing and leaves no chain behind.
    EXPECT_TRUE(engine.RunScript(Write("; only a comment\n", QStringLiteral("empty.scr"))));
    EXPECT_TRUE(document.context.TakePendingChain().isNull());

    EXPECT_FALSE(engine.IsRunning());
    document.context.SetScriptRunning(true);
    EXPECT_TRUE(engine.IsRunning());
}

} // namespace
