/*
 * Exercises the proxy dialog through QtUserDialogs with no user present. An answerer set on
 * CZrDlgProxyDetail receives the filled dialog, may change it, and by returning 1 or 0 accepts or
 * cancels. It has to be set before AskProxyDetail is called.
 */
#include "platform/commandsbase/CZrDlgProxyDetail.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

class ProxyDialogTest : public ::testing::Test
{
protected:
    // Widgets need a QApplication before the first of them is made.
    static void SetUpTestSuite() { EnsureApplication<QApplication>("platform_dialogs_tests"); }
    // The answerer is static and may capture a test's locals by reference, so it must not outlast
    // the test.
    void TearDown() override { CZrDlgProxyDetail::SetAnswerer({}); }

    QtUserDialogs dialogs;
};

TEST_F(ProxyDialogTest, TheDialogShowsTheRequestAndAnAcceptedAnswerComesBack)
{
    ProxyDetailRequest request;
    request.title = QStringLiteral("Proxy Authentication Required");
    request.description = QStringLiteral("Connect to proxy server");
    request.host = QStringLiteral("proxy.lan");
    request.port = 3128;
    request.user = QStringLiteral("alice");
    request.type = 2;
    // Starts as true, so finding it false afterwards also proves that the answerer ran.
    bool sawCredentialsOnly = true;
    CZrDlgProxyDetail::SetAnswerer([&](CZrDlgProxyDetail& dialog) {
        sawCredentialsOnly = dialog.IsCredentialsOnly();
        EXPECT_EQ(dialog.GetTitle(), request.title);
        EXPECT_EQ(dialog.GetDescription(), request.description);
        EXPECT_EQ(dialog.GetHost(), QStringLiteral("proxy.lan"));
        EXPECT_EQ(dialog.GetPort(), 3128);
        EXPECT_EQ(dialog.GetUserName(), QStringLiteral("alice"));
        EXPECT_TRUE(dialog.GetPassword().isEmpty());
        EXPECT_EQ(dialog.GetType(), 2);
        dialog.SetPassword(QStringLiteral("pw"));
        dialog.SetType(4);
        return 1;
    });
    const std::optional<ProxyDetailAnswer> answer = dialogs.AskProxyDetail(request);
    EXPECT_FALSE(sawCredentialsOnly);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->user, QStringLiteral("alice"));
    EXPECT_EQ(answer->password, QStringLiteral("pw"));
    EXPECT_EQ(answer->type, 4);
    // The answerer left the port alone, so the request's value comes back, while the type changed
    // from 2 to 4.
    EXPECT_EQ(answer->port, 3128);
}

TEST_F(ProxyDialogTest, ACancelledDialogAnswersNothingAndATypeOutOfRangeLeavesTheChoice)
{
    CZrDlgProxyDetail::SetAnswerer([](CZrDlgProxyDetail& dialog) {
        // 7 is no valid type; the choice stays at 0.
        dialog.SetType(7);
        EXPECT_EQ(dialog.GetType(), 0);
        return 0;
    });
    ProxyDetailRequest request;
    request.credentialsOnly = true;
    EXPECT_FALSE(dialogs.AskProxyDetail(request).has_value());
}

} // namespace
