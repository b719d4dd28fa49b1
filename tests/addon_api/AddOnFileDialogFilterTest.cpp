// The file dialog's filter from an add-on's extension list: line feeds part
// the list before semicolons, semicolons before commas.
#include "addon_api/CHRTWrapper.h"

#include <gtest/gtest.h>

namespace {

TEST(AddOnFileDialogFilter, ExtensionListsBecomePatternPairsEndedByOneMoreSeparator)
{
    const struct
    {
        QString extensions;
        QString filter;
    } cases[] = {
        {QString(), QStringLiteral("*.*&*.*&&")},
        {QStringLiteral("dwg"), QStringLiteral("*.dwg&*.dwg&&")},
        {QStringLiteral("dwg;dxf"), QStringLiteral("*.dwg&*.dwg&*.dxf&*.dxf&&")},
        {QStringLiteral("dwg,dxf"), QStringLiteral("*.dwg&*.dwg&*.dxf&*.dxf&&")},
        // A line feed wins: the text before it stays one extension.
        {QStringLiteral("dwg;dxf\ndwt"), QStringLiteral("*.dwg;dxf&*.dwg;dxf&*.dwt&*.dwt&&")},
        {QString(300, QLatin1Char('x')), QStringLiteral("*.%1&*.%1&&").arg(QString(255, QLatin1Char('x')))},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(BuildFileDialogFilter(entry.extensions), entry.filter) << entry.extensions.toStdString();
}

} // namespace
