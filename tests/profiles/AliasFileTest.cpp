// Reading an alias file: the records directly below the document element,
// nothing from a file that is not well-formed, and the file's content kept
// once as its baseline.
#include "profiles/AliasFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(AliasFile, RecordsBelowTheDocumentElementAreReadAndTheFileKeptAsItsBaseline)
{
    const struct
    {
        const char* what;
        QByteArray content;
        AliasTable expected;
    } cases[] = {
        {"records, the last of an alias winning",
         "<?xml version=\"1.0\"?>\n<aliases><record alias='l' command='line'/>"
         "<record alias=\"x\" command=\"first\"/><record alias=\"X\" command=\"second\"/></aliases>",
         {{"L", "LINE"}, {"X", "SECOND"}}},
        {"a record deeper down is not one",
         "<aliases><group><record alias=\"g\" command=\"grid\"/></group><record alias=\"c\" command=\"circle\"/>"
         "</aliases>",
         {{"C", "CIRCLE"}}},
        {"a file that is not well-formed has none",
         "<aliases><record alias=\"l\" command=\"line\"/><record alias=\"c\"",
         {}},
        {"an empty file has none", "", {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("aliases.xml"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        AliasTable table;
        ReadAliasFile(path, table);
        EXPECT_EQ(table, c.expected) << c.what;
        const QString baseline = folder.filePath(QStringLiteral("aliases.bak"));
        EXPECT_EQ(ReadAll(baseline), c.content) << c.what;

        // A baseline once kept is not replaced by a later read.
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("<aliases/>");
        }
        ReadAliasFile(path, table);
        EXPECT_EQ(ReadAll(baseline), c.content) << c.what;
    }
}

} // namespace
