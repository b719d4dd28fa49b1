/*
 * Checks how a custom event hands over the text it owns, and which event numbers count as naming a
 * document. The table of numbers guards a contract between senders and receivers, so a renumbered
 * event shows up here.
 */
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CustomEvent, AReceiverThatTakesTheTextOwnsIt)
{
    // Declared outside the block so that it outlives the event. The last two checks read the
    // string after the event is destroyed, which works only if the event gave up ownership.
    std::unique_ptr<QString> kept;
    {
        CZrCustomEvent event(nullptr, CustomEventTypes::OpenForwardedDrawing,
                             new QString(QStringLiteral("/tmp/a.dxf")));
        EXPECT_EQ(*event.text(), QStringLiteral("/tmp/a.dxf"));
        kept = event.TakeText();
        EXPECT_EQ(event.text(), nullptr);
        EXPECT_EQ(event.TakeText(), nullptr); // taken once only
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, QStringLiteral("/tmp/a.dxf"));
}

// The receivers route on these numbers; which ones name a document is fixed.
TEST(CustomEventTypes, OnlyTheDocumentTypesCarryADocument)
{
    namespace T = CustomEventTypes;
    struct Row
    {
        int type;
        bool carries;
    };
    const Row rows[] = {
        {T::DocumentRangeFirst, true},
        {T::DocumentRangeLast, true},
        {T::InputTokenReady, true},
        {T::WaitBegins, true},
        {T::WaitEnds, true},
        {T::DocumentRouted, true},
        {T::RefreshTrackers, true},
        {T::RunPostedCommand, false},
        {T::PropertiesUpdate, false},
        {T::DockWidgetUpdate, false},
        {T::OpenForwardedDrawing, false},
        {T::OpenStartupDrawing, false},
        {T::OpenFileList, false},
        {T::UpdateCheck, false},
        {T::DocumentRangeFirst - 1, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(T::CarriesDocument(row.type), row.carries) << row.type;
    EXPECT_EQ(T::InputTokenReady, 1264);
    // OpenFileList lies below the upper bound and still carries no document, so being under that
    // bound is not enough.
    EXPECT_LT(T::OpenFileList, T::DocumentRangeUpperBound);
    EXPECT_GT(T::UpdateCheck, T::DocumentRangeUpperBound);
}

} // namespace
