#include "app/HeldTexts.h"

#include <gtest/gtest.h>

#include <functional>

// Command text and drawings handed over by later starts wait for the start-up
// drawing; none is lost and none overtakes another.
TEST(HeldTexts, HoldsUntilReleasedThenPassesOnInTheOrderTheyCame)
{
    QStringList received;
    HeldTexts texts([&](const QString& text) {
        received << text;
        return true;
    });
    texts.Take(QStringLiteral("_SAVE a"));
    texts.Take(QStringLiteral("_SAVE b"));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(texts.IsHolding());

    texts.Release();
    texts.Take(QStringLiteral("_SAVE c"));
    EXPECT_EQ(received, (QStringList{"_SAVE a", "_SAVE b", "_SAVE c"}));
    texts.Release(); // nothing is passed on twice
    EXPECT_EQ(received.size(), 3);
}

TEST(HeldTexts, TextComingWhileTheReceiverIsBusyKeepsItsPlace)
{
    // The first text starts a command that waits for input (a nested event
    // loop); text coming meanwhile is passed on from in there, behind the
    // text already held, each once.
    QStringList received;
    std::function<void(const QString&)> take;
    HeldTexts texts([&](const QString& text) {
        received << text;
        if (text == QLatin1String("_LINE"))
            take(QStringLiteral("0,0 1,1"));
        return true;
    });
    take = [&](const QString& text) { texts.Take(text); };
    texts.Take(QStringLiteral("_LINE"));
    texts.Take(QStringLiteral("_SAVE a"));
    texts.Release();
    EXPECT_EQ(received, (QStringList{"_LINE", "_SAVE a", "0,0 1,1"}));
}

TEST(HeldTexts, AReceiverNotReadyKeepsTheTextForLater)
{
    bool ready = false;
    QStringList received;
    HeldTexts texts([&](const QString& text) {
        if (!ready)
            return false;
        received << text;
        return true;
    });
    texts.Take(QStringLiteral("first"));
    texts.Release();
    texts.Take(QStringLiteral("second"));
    EXPECT_TRUE(received.isEmpty());
    ready = true;
    texts.Take(QStringLiteral("third"));
    EXPECT_EQ(received, (QStringList{"first", "second", "third"}));
}
