/*
 * Checks how an integer of message box flags becomes a request with buttons, a default button, an
 * icon and a caption, and how the button that closes the box becomes an answer code. A
 * parameterised table runs the flags through one test body; two plain tests cover the empty
 * caption and the codes.
 */
#include "platform/kernel/MessageBoxRequest.h"

#include <gtest/gtest.h>

namespace {

using B = MessageBoxButton;

struct FlagCase
{
    int flags;
    QList<MessageBoxButton> buttons;
    std::optional<MessageBoxButton> defaultButton;
    MessageBoxIcon icon;
};

class MessageBoxFlagTable : public ::testing::TestWithParam<FlagCase>
{};

TEST_P(MessageBoxFlagTable, ButtonsDefaultAndIconFollowTheLowEightBits)
{
    const FlagCase& c = GetParam();
    const MessageBoxRequest request =
        MessageBoxRequestFromFlags(QStringLiteral("text"), QStringLiteral("Title"), c.flags);
    EXPECT_EQ(request.buttons, c.buttons);
    EXPECT_EQ(request.defaultButton, c.defaultButton);
    EXPECT_EQ(request.icon, c.icon);
    EXPECT_EQ(request.caption, QStringLiteral("Title"));
}

// The low four bits choose the button set and the next four the icon. 0x1134 is cut to 0x34: set 4
// gives Yes and No, icon 3 the warning, and the 0x100 above them does not move the default to No.
// Icon values past 4, as in 0x50 and 0xF0, show none.
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxFlagTable,
    ::testing::Values(FlagCase{0x00, {B::Ok}, B::Ok, MessageBoxIcon::None},
                      FlagCase{0x01, {B::Ok, B::Cancel}, B::Ok, MessageBoxIcon::None},
                      FlagCase{0x02, {B::Abort, B::Retry, B::Ignore}, B::Retry, MessageBoxIcon::None},
                      FlagCase{0x03, {B::Yes, B::No, B::Cancel}, B::Yes, MessageBoxIcon::None},
                      FlagCase{0x24, {B::Yes, B::No}, B::Yes, MessageBoxIcon::Question},
                      FlagCase{0x09, {B::Save, B::Discard, B::Cancel}, B::Save, MessageBoxIcon::None},
                      // Sets the program does not offer: a lone Ok with no default.
                      FlagCase{0x05, {B::Ok}, std::nullopt, MessageBoxIcon::None},
                      FlagCase{0x0F, {B::Ok}, std::nullopt, MessageBoxIcon::None},
                      // Modality and default-button bits are ignored.
                      FlagCase{0x2010, {B::Ok}, B::Ok, MessageBoxIcon::Critical},
                      FlagCase{0x1134, {B::Yes, B::No}, B::Yes, MessageBoxIcon::Warning},
                      FlagCase{0x40, {B::Ok}, B::Ok, MessageBoxIcon::Information},
                      FlagCase{0x50, {B::Ok}, B::Ok, MessageBoxIcon::None},
                      FlagCase{0xF0, {B::Ok}, B::Ok, MessageBoxIcon::None}));

TEST(MessageBoxRequest, EmptyCaptionBecomesAlert)
{
    EXPECT_EQ(MessageBoxRequestFromFlags(QStringLiteral("t"), QString(), 0).caption, QStringLiteral("Alert"));
}

TEST(MessageBoxRequest, AnswerCodesOfTheClosingButton)
{
    // Yes and Save share code 6, No and Discard share 7, so the code alone does not tell which set
    // was shown. A box closed without a button answers 1, the same as Ok.
    const std::pair<std::optional<MessageBoxButton>, int> cases[] = {
        {B::Ok, 1},  {B::Cancel, 2}, {B::Abort, 3}, {B::Retry, 4},   {B::Ignore, 5},
        {B::Yes, 6}, {B::Save, 6},   {B::No, 7},    {B::Discard, 7}, {std::nullopt, 1},
    };
    for (const auto& [button, code] : cases)
        EXPECT_EQ(MessageBoxAnswerCode(button), code);
}

} // namespace
