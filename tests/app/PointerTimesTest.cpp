// The pointer's timed gestures take the current profile's times.
#include <gtest/gtest.h>

#include "app/PointerTimes.h"
#include "profiles/CZrPreferencesImpl.h"
#include "tests/support/ApplicationForTest.h"

#include <QApplication>
#include <QStyleHints>

namespace {

// Calls the profile notifications of PointerTimes directly and reads the outcome from Qt's
// application-wide style hints. The lambda hands over the current preferences, so moving one
// pointer decides whether a profile is current.
TEST(PointerTimes, TheProfilesTimesReachTheStyleHintsAndZeroGivesTheDesktopsBack)
{
    EnsureApplication<QApplication>("orvel_app_tests");
    QStyleHints& hints = *QGuiApplication::styleHints();
    // Both desktop values must be read before a profile's times are applied, since the hints hold
    // one value for the whole application.
    const int desktopDoubleClick = hints.mouseDoubleClickInterval();
    const int desktopHold = hints.mousePressAndHoldInterval();
    CZrPreferencesImpl preferences;
    CZrPreferencesGroups* current = nullptr;
    PointerTimes times([&] { return current; });

    preferences.GetUser()->SetDoubleClickTime(60000);
    preferences.GetUser()->SetPressAndHoldTime(45000);
    // The pointer is still null, so the 60000 stored above must not reach the hints.
    times.CurrentProfileLoaded(QStringLiteral("none current yet"));
    EXPECT_EQ(hints.mouseDoubleClickInterval(), desktopDoubleClick);

    current = &preferences;
    times.ProfileActivated(QStringLiteral("long"));
    EXPECT_EQ(hints.mouseDoubleClickInterval(), 60000);
    EXPECT_EQ(hints.mousePressAndHoldInterval(), 45000);

    preferences.GetUser()->SetDoubleClickTime(0);
    preferences.GetUser()->SetPressAndHoldTime(0);
    times.CurrentProfileReset(QStringLiteral("long"));
    EXPECT_EQ(hints.mouseDoubleClickInterval(), desktopDoubleClick);
    EXPECT_EQ(hints.mousePressAndHoldInterval(), desktopHold);
}

} // namespace
