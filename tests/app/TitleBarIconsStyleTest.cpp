// The program's style hands out the same title-bar icon at every paint, so the
// pixmap the toolkit's cache keeps for it is the one asked for again, and the
// icon looks as the platform style's own, in every mode and either direction.
#include "app/TitleBarIconsStyle.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace {

class TitleBarIconsStyleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }
};

TEST_F(TitleBarIconsStyleTest, EachPaintGetsThePixmapTheCacheKeptAndThePlatformStylesLooks)
{
    const auto base = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    TitleBarIconsStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QSize size(16, 16);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton,
          QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarMenuButton}) {
        SCOPED_TRACE(int(which));
        const QPixmap first = style.standardIcon(which).pixmap(size);
        const QPixmap again = style.standardIcon(which).pixmap(size);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(again.cacheKey(), first.cacheKey());
        EXPECT_EQ(first.toImage(), base->standardIcon(which).pixmap(size).toImage());
        EXPECT_EQ(style.standardIcon(which).pixmap(size, QIcon::Disabled).toImage(),
                  base->standardIcon(which).pixmap(size, QIcon::Disabled).toImage());
    }
    // The tool bars' extension buttons point the way the option's layout runs.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(int(which) * 10 + int(direction));
            QStyleOption option;
            option.direction = direction;
            const QImage drawn = style.standardIcon(which, &option).pixmap(size).toImage();
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, base->standardIcon(which, &option).pixmap(size).toImage());
        }
}

} // namespace
