#include "app/AddOnApplicationScript.h"

#include "platform/drawing/OdResult.h"
#include "services/CZrSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <cstdarg>

namespace {

// Keeps what the services would run in the active document.
class RecordingRoad : public ServicesCommandRoad
{
public:
    bool IsCommandOutputSuppressed(CZrDocument*, bool) override { return false; }
    // Flattens the linked chain into type and text pairs that can be compared in one go. The list
    // is emptied first, so it describes the latest run only, while runs keeps counting.
    OdResBufPtr RunExpression(bool commandMode, const CZrExpressionParserData& options,
                              const OdResBufPtr& chain) override
    {
        ++runs;
        lastCommandMode = commandMode;
        lastOptions = options;
        items.clear();
        for (OdResBuf* item = chain.get(); item; item = item->next().get())
            items.push_back({item->restype(), item->getString().toQString()});
        return OdResBuf::newRb(OdRoadResult::kNormal);
    }
    OdResBufPtr BuildResBufChainFromArgs(int, va_list) override { return OdResBufPtr(); }

    int runs = 0;
    bool lastCommandMode = false;
    CZrExpressionParserData lastOptions;
    std::vector<std::pair<int, QString>> items;
};

TEST(StartupScript, PathTravelsAsItsOwnItemSoItCannotAddCommands)
{
    RecordingRoad road;
    CZrSystemServicesImpl services;
    services.SetLinks(nullptr, &road, nullptr, nullptr);

    // Space, semicolon and line break could each end a word or command if the path were pasted
    // into command text.
    const QString hostile = QStringLiteral("/tmp/my run;_QUIT\n_ERASE _ALL .scr");
    RunCommandLineScript(services, CZrString(hostile));

    ASSERT_EQ(road.runs, 1);
    EXPECT_TRUE(road.lastCommandMode);
    // Exactly two items, with the path unaltered in the second, show that nothing was split off or
    // added.
    EXPECT_EQ(road.items,
              (std::vector<std::pair<int, QString>>{{5005, QStringLiteral("_LOADSCRIPT")}, {5005, hostile}}));
    EXPECT_TRUE(road.lastOptions.Get(CZrExpressionParserData::SuppressSystemOutput));
    EXPECT_TRUE(road.lastOptions.Get(CZrExpressionParserData::SuppressCommandOutput));
    EXPECT_FALSE(road.lastOptions.Get(CZrExpressionParserData::SuppressCommandNames));
    EXPECT_FALSE(road.lastOptions.Get(CZrExpressionParserData::DisableHistory));
}

} // namespace
