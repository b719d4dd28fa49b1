/*
 * Checks two sets of rules that need no drawing: which values a document variable accepts, and
 * which command names count as zoom or pan. The range is chosen at compile time by the variable's
 * id, while the names are judged at run time by the substrings they contain.
 */
#include "database/CommandUndoNames.h"
#include "database/DocumentVariableRanges.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DocumentVariableRangesTest, BoundsAreIncludedAndNeighboursRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kHPANG>(0.0));
    // The upper bound is 2π as a double and is itself accepted; 6.3 lies just beyond it.
    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kHPANG>(6.283185307179586));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kHPANG>(-0.001));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kHPANG>(6.3));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kHPANG>(nan));

    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kCMDACTIVE>(short(127)));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kCMDACTIVE>(short(128)));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kCMDACTIVE>(short(-1)));

    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kHPDRAWORDER>(short(4)));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kHPDRAWORDER>(short(5)));

    // Negative zero compares equal to zero, so a lower bound of 0 must accept both.
    for (double zero : {0.0, -0.0}) {
        EXPECT_TRUE(IsValidDocumentValue<SysVarId::kCIRCLERAD>(zero));
        EXPECT_TRUE(IsValidDocumentValue<SysVarId::kHPSCALE>(zero));
        EXPECT_TRUE(IsValidDocumentValue<SysVarId::kDONUTID>(zero));
    }
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kCIRCLERAD>(-1.0));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kFILLETRAD3D>(nan));

    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kCMDECHO>(short(1)));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kCMDECHO>(short(2)));
    EXPECT_FALSE(IsValidDocumentValue<SysVarId::kWRITESTAT>(short(-1)));

    // Unranged variables take anything.
    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kOFFSETDIST>(-5.0));
    EXPECT_TRUE(IsValidDocumentValue<SysVarId::kHANDLES>(short(-7)));
}

TEST(CommandUndoNamesTest, SubstringsAreSearchedCaseSensitively)
{
    using namespace command_undo_names;
    // A plain ZOOM matches neither rule, while INTELLI3DMOUSE matches both. PAN is found anywhere
    // in the name, so prefixes and endings as in '_PANREALTIME do not hide it, but lower case
    // does.
    const struct
    {
        const char16_t* name;
        bool zoom;
        bool pan;
    } cases[] = {
        {u"INTELLIZOOM", true, false}, {u"INTELLI3DMOUSE", true, true}, {u"ZOOM", false, false},
        {u"_PAN", false, true},        {u"PAN", false, true},           {u"'_PANREALTIME", false, true},
        {u"pan", false, false},        {u"intellizoom", false, false},  {u"LINE", false, false},
    };
    for (const auto& c : cases) {
        const CZrString name(c.name);
        EXPECT_EQ(IsZoomCommandName(name), c.zoom) << name.ansi_str();
        EXPECT_EQ(IsPanCommandName(name), c.pan) << name.ansi_str();
        EXPECT_EQ(IsZoomOrPanCommandName(name), c.zoom || c.pan) << name.ansi_str();
    }
}

} // namespace
