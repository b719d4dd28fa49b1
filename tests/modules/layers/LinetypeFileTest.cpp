// The .lin reader: the shipped file reads whole, texts and shapes in a
// pattern are read onto their dashes, and what a drawing cannot keep is left
// out by name instead of being loaded wrong.
#include "modules/layers/LinetypeFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {

// Feeds linetype definitions to ReadLinetypeFile as one string and checks both of its results: the
// returned definitions and the names put in the skipped list. The first test reads the file from
// the source tree, while the other two use short inline texts, so a failure there points at the
// parsing rather than at the shipped data. The tests share no state, and each starts with an empty
// skipped list.
TEST(LinetypeFile, TheShippedFileReadsWhole)
{
    QFile file(QStringLiteral(ORVEL_SOURCE_DIR "/app/resources/default_files/Support/orvel.lin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList skipped;
    const std::vector<LinetypeDefinition> found = ReadLinetypeFile(QString::fromUtf8(file.readAll()), &skipped);
    EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char(' ')).toStdString();
    QStringList names;
    for (const LinetypeDefinition& definition : found)
        names << definition.name;
    for (const char* name : {"DASHED", "DASHED2", "DASHEDX2", "HIDDEN", "CENTER", "PHANTOM", "DOT", "DASHDOT", "BORDER",
                             "DIVIDE", "ISO02", "ISO15"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The iterator is dereferenced below, so the ASSERT has to stop the test when DASHED is
    // missing.
    const auto dashed = std::find_if(found.begin(), found.end(), [](const auto& d) { return d.name == u"DASHED"; });
    ASSERT_NE(dashed, found.end());
    // Exact comparison works here because 0.5 and -0.25 have exact binary forms.
    EXPECT_EQ(dashed->dashes, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(dashed->description, QStringLiteral("Dashed __ __ __ __ __ __"));
}

struct Case
{
    const char* text;
    const char* read;    // names read, space-separated
    const char* skipped; // names left out
};

TEST(LinetypeFile, LeavesOutWhatADrawingCannotKeep)
{
    // A rejected definition is dropped whole and reading goes on: NOPATTERN has no pattern line,
    // yet the A after it is read. LONG carries 13 lengths. In the last row neither the pattern
    // without a header nor the empty name is reported, as there is no name to give.
    const Case cases[] = {
        {"*A,one\nA,1,-1\n*B,two\nA,2,-2\n", "A B", ""},
        {";; comment\n\n*A,x\n  A, .5 , -.25 \n", "A", ""},
        {"*T,text\nA,1,-1,[\"X\",STANDARD,S=.1],-1\n*A,x\nA,1,-1\n", "T A", ""},
        {"*T,two on one dash\nA,1,-1,[\"X\",STANDARD],[\"Y\",STANDARD],-1\n", "", "T"},
        {"*T,before any dash\nA,[\"X\",STANDARD],1,-1\n", "", "T"},
        {"*T,unknown key\nA,1,-1,[\"X\",STANDARD,Q=1],-1\n", "", "T"},
        {"*T,unreadable scale\nA,1,-1,[\"X\",STANDARD,S=big],-1\n", "", "T"},
        {"*LONG,x\nA,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1\n", "", "LONG"},
        {"*BAD,x\nA,1,-zz\n", "", "BAD"},
        {"*NOPATTERN,x\n*A,x\nA,1,-1\n*END,x\n", "A", "NOPATTERN END"},
        {"A,1,-1\n*,empty name\nA,1\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList skipped;
        QStringList read;
        for (const LinetypeDefinition& definition : ReadLinetypeFile(QString::fromUtf8(c.text), &skipped))
            read << definition.name;
        // Joining the names checks their order as well as their presence: "T A" must come back in
        // file order.
        EXPECT_EQ(read.join(QLatin1Char(' ')), QString::fromUtf8(c.read));
        EXPECT_EQ(skipped.join(QLatin1Char(' ')), QString::fromUtf8(c.skipped));
    }
}

TEST(LinetypeFile, ATextOrShapeIsReadOntoTheDashBeforeIt)
{
    const QString text = QStringLiteral("*GAS,Gas line\n"
                                        "A,.5,-.2,[\"GAS, LINE\",STANDARD,S=.1,R=45,X=-0.1,Y=-.05],-.25\n"
                                        "*ZIG,Zig zag\nA,.0001,-.2,[ZIG,ltypeshp.shx,x=-.2,s=.2,a=30],-.4\n");
    QStringList skipped;
    const std::vector<LinetypeDefinition> found = ReadLinetypeFile(text, &skipped);
    EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(found.size(), 2u);
    // The bracketed part adds no dash of its own, so four comma-separated items leave three
    // lengths.
    EXPECT_EQ(found[0].dashes, (std::vector<double>{0.5, -0.2, -0.25}));
    ASSERT_EQ(found[0].inscriptions.size(), 1u);
    const LinetypeFileInscription& gas = found[0].inscriptions[0];
    // Counted from zero: 0.5 is dash 0, and -0.2, just before the bracket, is dash 1.
    EXPECT_EQ(gas.dash, 1u);
    EXPECT_TRUE(gas.isText);
    EXPECT_EQ(gas.value, QStringLiteral("GAS, LINE")); // a comma inside the quotes is the text's
    EXPECT_EQ(gas.style, QStringLiteral("STANDARD"));
    EXPECT_DOUBLE_EQ(gas.scale, 0.1);
    EXPECT_DOUBLE_EQ(gas.rotation, 45);
    EXPECT_FALSE(gas.absolute);
    EXPECT_DOUBLE_EQ(gas.x, -0.1);
    EXPECT_DOUBLE_EQ(gas.y, -0.05);
    ASSERT_EQ(found[1].inscriptions.size(), 1u);
    const LinetypeFileInscription& zig = found[1].inscriptions[0];
    // Without quotes the first field is a shape's name, and the second, kept in style, is its
    // shape file.
    EXPECT_FALSE(zig.isText);
    EXPECT_EQ(zig.value, QStringLiteral("ZIG"));
    EXPECT_EQ(zig.style, QStringLiteral("ltypeshp.shx"));
    // R= and a= both fill rotation; only a= sets absolute. The lower-case keys here show that case
    // does not matter.
    EXPECT_TRUE(zig.absolute);
    EXPECT_DOUBLE_EQ(zig.rotation, 30);
    EXPECT_DOUBLE_EQ(zig.scale, 0.2);
}

} // namespace
