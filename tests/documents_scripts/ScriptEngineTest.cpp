#include "documents/CZrScriptEngineImpl.h"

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

TEST_F(ScriptEngineTest, AVeryLongLineGoesOnAsTheNextLine)
{
    OdResBufPtr chain;
    ASSERT_TRUE(CZrScriptEngineImpl::ReadScript(Write(QByteArray(9000, 'x') + "\n"), chain));
    const QStringList texts = ChainTexts(chain);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].size(), 8191 + 1);
}

} // namespace
