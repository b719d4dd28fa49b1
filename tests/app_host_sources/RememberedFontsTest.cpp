// The host's remembered font substitutions: found whatever the name's case,
// reported where the host's messages go, and the platform's preferable font
// only when asked for.

#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/OdStaticRxObject.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class RememberedFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.SetMessageSink([this](const CZrString& text) { m_lines << text.toQString(); });
    }

    OdStaticRxObject<CZrHostAppServicesImpl> m_host;
    QStringList m_lines;
};

TEST_F(RememberedFonts, ASettledFontIsFoundInAnyCaseAndReportedOnce)
{
    EXPECT_EQ(m_host.RememberSubstitution(CZrString(u"RomanS.shx"), CZrString(u"simplex.shx")).toQString(),
              QStringLiteral("simplex.shx"));
    ASSERT_EQ(m_lines.size(), 1);
    EXPECT_EQ(m_lines.front(), QStringLiteral("Substituting [simplex.shx] for [RomanS.shx]"));

    CZrString found;
    ASSERT_TRUE(m_host.FindRememberedFont(CZrString(u"ROMANS.SHX"), found));
    EXPECT_EQ(found.toQString(), QStringLiteral("simplex.shx"));

    // A second substitute for the same name in another case replaces the first.
    m_host.RememberSubstitution(CZrString(u"romans.shx"), CZrString(u"txt.shx"));
    ASSERT_TRUE(m_host.FindRememberedFont(CZrString(u"RomanS.shx"), found));
    EXPECT_EQ(found.toQString(), QStringLiteral("txt.shx"));
}

TEST_F(RememberedFonts, EmptyNamesAndUnknownFontsAreNotFound)
{
    // An empty substitute is remembered but not reported; an empty name is never found.
    m_host.RememberSubstitution(CZrString(), CZrString());
    EXPECT_TRUE(m_lines.isEmpty());
    CZrString found(u"unchanged");
    EXPECT_FALSE(m_host.FindRememberedFont(CZrString(), found, true));
    EXPECT_FALSE(m_host.FindRememberedFont(CZrString(u"gone.shx"), found));
    EXPECT_EQ(found.toQString(), QStringLiteral("unchanged"));

    // Allowed, the platform's preferable font answers, and is not remembered.
    ASSERT_TRUE(m_host.FindRememberedFont(CZrString(u"gone.shx"), found, true));
    EXPECT_FALSE(found.toQString().isEmpty());
    CZrString again(u"unchanged");
    EXPECT_FALSE(m_host.FindRememberedFont(CZrString(u"gone.shx"), again));
}

} // namespace
