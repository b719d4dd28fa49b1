/*
 * Each preference is written once as a macro row, and code arises only where a list is expanded.
 * The expanding code passes a five-argument macro as X, or gives ORVEL_PREFERENCE_GROUPS a
 * one-argument macro that can paste the group name onto ORVEL_PREFERENCES_. Rows expand from top
 * to bottom, so their order becomes the order of the fields and calls made from them. PlotSettings
 * is not in the group list and has to be expanded by itself. In a list of several rows, each line
 * but the last ends in a backslash, and a // comment on such a line would swallow the rows after
 * it.
 */
#pragma once

// The preference groups of a profile, one list per group:
//   X(KEY, KIND, DEFAULT, SAVED, ACTION)
// KEY     the settings key, also the accessor names (GetKEY, SetKEY) and the field (m_KEY)
// KIND    Bool, Int32, Colour (0x00BBGGRR), UInt16, Double, UInt64 or String
// DEFAULT what a load gives when the profile holds no value; also the value from construction on
// SAVED   Saved, or Loaded for the few values a save never writes
// ACTION  what the setter does to the live user interface besides storing:
//         None, ScrollBars, LayoutTabs, CommandWindow (only on a change),
//         ToolbarSize (only on a change)
// Every family (interfaces, fields, accessors, load, save, tests) expands these lists.

#define ORVEL_PREFERENCES_Display(X)                                                                                   \
    X(LayoutDisplayMargins, Bool, 1, Saved, None)                                                                      \
    X(LayoutDisplayPaper, Bool, 1, Saved, None)                                                                        \
    X(LayoutDisplayPaperShadow, Bool, 1, Saved, None)                                                                  \
    X(LayoutShowPlotSetup, Bool, 1, Saved, None)                                                                       \
    X(LayoutCreateViewport, Bool, 1, Saved, None)                                                                      \
    X(DisplayScrollBars, Bool, 0, Saved, ScrollBars)                                                                   \
    X(DisplayScreenMenu, Bool, 0, Saved, None)                                                                         \
    X(DisplayLayoutTabs, Bool, 1, Saved, LayoutTabs)                                                                   \
    X(TrueColorImages, Bool, 0, Saved, None)                                                                           \
    X(DockedVisibleLines, Int32, 0, Saved, None)                                                                       \
    X(GraphicsWinModelBackgrndColor, Colour, 0x00000000, Saved, None)                                                  \
    X(ModelCrosshairColor, Colour, 0x00FFFFFF, Saved, None)                                                            \
    X(GraphicsWinLayoutBackgrndColor, Colour, 0x00FFFFFF, Saved, None)                                                 \
    X(TextWinBackgrndColor, Colour, 0x00000000, Saved, CommandWindow)                                                  \
    X(TextWinTextColor, Colour, 0x00000000, Saved, CommandWindow)                                                      \
    X(LayoutCrosshairColor, Colour, 0x00000000, Saved, None)                                                           \
    X(AutoTrackingVecColor, Colour, 0x00FFFFFF, Saved, None)                                                           \
    X(LayoutAutoTrackingVecColor, Colour, 0x00000000, Saved, None)                                                     \
    X(RefeditBackgrndColor, Colour, 0x005B5B5B, Loaded, None)                                                          \
    X(TextFont, String, QStringLiteral("monospace"), Saved, CommandWindow)                                             \
    X(TextFontStyle, Int32, 0, Saved, None)                                                                            \
    X(TextFontSize, Int32, 10, Saved, CommandWindow)                                                                   \
    X(HistoryLines, Int32, 400, Saved, None)                                                                           \
    X(CrosshairTintMode, Bool, 1, Saved, None)                                                                         \
    X(CrosshairXAxisColor, Colour, 0x000000FF, Saved, None)                                                            \
    X(CrosshairYAxisColor, Colour, 0x0000FF00, Saved, None)                                                            \
    X(CrosshairZAxisColor, Colour, 0x00FF0000, Saved, None)                                                            \
    X(UseLargeToolbarsButtons, Bool, 0, Saved, ToolbarSize)                                                            \
    X(DisplayOptionToolbar, Bool, 0, Saved, None)                                                                      \
    X(LineTypeShowDetails, Bool, 0, Saved, None)                                                                       \
    X(PropertiesWindowDisplayMode, Int32, 2, Saved, None)                                                              \
    X(LargeToolbarsIconSize, Int32, 24, Saved, None)                                                                   \
    X(SmallToolbarsIconSize, Int32, 20, Saved, None)                                                                   \
    X(ColorComboBoxSortMode, Bool, 0, Saved, None)                                                                     \
    X(OptionsToolbarMode, Int32, 0, Saved, None)

// None in these rows means that the setters only store. The lists below are the same, so Display
// is the one group here whose setters also act on the live user interface. DynaSnapMarkerColor is
// an Int32, not a Colour, although its name ends like the colours in the Display list. KIND
// decides how the number is understood: 2 taken as 0x00BBGGRR would be red 2, green 0, blue 0,
// which is almost black. By that layout the Display value 0x000000FF is pure red and 0x00FF0000
// pure blue.
#define ORVEL_PREFERENCES_Drafting(X)                                                                                  \
    X(DynaSnapMarkerColor, Int32, 2, Saved, None)                                                                      \
    X(DynaSnapMarkerSize, Int32, 10, Saved, None)                                                                      \
    X(AlignmentPointAcquisition, Int32, 0, Saved, None)

// KEY serves as settings key and as part of the C++ names, so renaming a row also makes a load
// look under the new key; a value stored under the old key is no longer found and DEFAULT applies.
// This holds for odd spellings too. A changed DEFAULT reaches only profiles that hold no value: if
// the 36 of SaveAsType becomes another number, a profile that already stores 36 still loads 36.
// The default of TempFileExtension has no leading dot, so code that joins it to a file name cannot
// count on finding one there.
#define ORVEL_PREFERENCES_OpenSave(X)                                                                                  \
    X(FullCRCValidation, Bool, 0, Saved, None)                                                                         \
    X(TempFileExtension, String, QStringLiteral("ds$"), Saved, None)                                                   \
    X(ProxyImage, Int32, 1, Saved, None)                                                                               \
    X(AutoAudit, Bool, 0, Saved, None)                                                                                 \
    X(SaveAsType, Int32, 36, Saved, None)                                                                              \
    X(TryRecovery, Bool, 1, Saved, None)                                                                               \
    X(UseOriginalFormat, Bool, 0, Saved, None)                                                                         \
    X(ForceOpenWithCodepage, Int32, 0, Saved, None)                                                                    \
    X(ForceOpenWithCtbPrintMode, Bool, 0, Saved, None)                                                                 \
    X(MetricTemplate, String, QString(), Saved, None)                                                                  \
    X(ImperialTemplate, String, QString(), Saved, None)

// A row has no column for a link to another row, so related values are independent: storing 0 in
// AutoSavePlotLog leaves SaveContinuousPlotLog at its 1. Names that look alike can differ in kind,
// as PrinterSpoolAlert is an Int32 with room for more than two states while PrinterPaperSizeAlert
// is a Bool. Bool defaults are written as 0 and 1 throughout these lists, so an expanding macro
// must take the type from KIND; the literal alone does not tell a Bool from an Int32.
#define ORVEL_PREFERENCES_Output(X)                                                                                    \
    X(DefaultOutputDevice, String, QString(), Saved, None)                                                             \
    X(PrinterSpoolAlert, Int32, 0, Saved, None)                                                                        \
    X(PrinterPaperSizeAlert, Bool, 1, Saved, None)                                                                     \
    X(PlotLegacy, Bool, 0, Saved, None)                                                                                \
    X(UseLastPlotSettings, Bool, 0, Saved, None)                                                                       \
    X(DefaultPlotStyleTable, String, QString(), Saved, None)                                                           \
    X(AutoSavePlotLog, Bool, 1, Saved, None)                                                                           \
    X(SaveContinuousPlotLog, Bool, 1, Saved, None)                                                                     \
    X(RecentPrinterName, String, QString(), Saved, None)                                                               \
    X(SaveChangesToLayout, Bool, 0, Saved, None)

// Nothing in a row states a range or a relation, so code using these values cannot take one from
// the table. The custom scale is kept as two Doubles: 1.0 and 1.0 give the ratio 1, while 1.0 and
// 50.0 give 0.02, and the list does not rule out a zero denominator. The plot window is six
// separate Doubles, all 0.0 at first, so XMax minus XMin is 0 until they are set. PlotViewHandle
// is the one UInt64 in the table; narrowed to 32 bits, a handle of 0x100000000 would become 0.
#define ORVEL_PREFERENCES_PlotSettings(X)                                                                              \
    X(PlotCfgName, String, QString(), Saved, None)                                                                     \
    X(CanonicalMediaName, String, QString(), Saved, None)                                                              \
    X(UseStandardScale, Bool, 1, Saved, None)                                                                          \
    X(StdScaleType, Int32, 0, Saved, None)                                                                             \
    X(CustomPrintScaleNumerator, Double, 1.0, Saved, None)                                                             \
    X(CustomPrintScaleDenominator, Double, 1.0, Saved, None)                                                           \
    X(PlotType, Int32, 0, Saved, None)                                                                                 \
    X(PlotViewHandle, UInt64, 0, Saved, None)                                                                          \
    X(PlotCentered, Bool, 1, Saved, None)                                                                              \
    X(PlotRotation, Int32, 0, Saved, None)                                                                             \
    X(PrintLineweights, Bool, 1, Saved, None)                                                                          \
    X(ShadePlotResLevel, Int32, 0, Saved, None)                                                                        \
    X(ShadePlotCustomDPI, Int32, 0, Saved, None)                                                                       \
    X(PlotWindowAreaXMin, Double, 0.0, Saved, None)                                                                    \
    X(PlotWindowAreaXMax, Double, 0.0, Saved, None)                                                                    \
    X(PlotWindowAreaYMin, Double, 0.0, Saved, None)                                                                    \
    X(PlotWindowAreaYMax, Double, 0.0, Saved, None)                                                                    \
    X(PlotWindowAreaZMin, Double, 0.0, Saved, None)                                                                    \
    X(PlotWindowAreaZMax, Double, 0.0, Saved, None)                                                                    \
    X(PrintToFile, Bool, 1, Saved, None)                                                                               \
    X(PlotPaperUnits, Int32, 0, Saved, None)                                                                           \
    X(PrintOffsetX, Double, 0.0, Saved, None)                                                                          \
    X(PrintOffsetY, Double, 0.0, Saved, None)                                                                          \
    X(CurrentStyleSheet, String, QString(), Saved, None)                                                               \
    X(PlotPlotStyles, Bool, 1, Saved, None)

// A group of one row still gets its own list, so that it expands through the same macros as the
// large groups and needs no special case. The row sits on the #define line and therefore has no
// backslash; a second row needs one at the end of this line, otherwise the macro ends here and the
// new row is left as stray code outside it.
#define ORVEL_PREFERENCES_Selection(X) X(PickGroup, Bool, 0, Saved, None)

// Three rows here are Loaded: UsePerformanceMonitor, UseDefaultFileLocationSetting and
// 3DMousePlugged. A load reads them from the profile, but a value given to their setters is not
// written by a save, so it does not reach the stored profile that way. 3DMousePlugged starts with
// a digit and is no C++ identifier by itself. It works because the preprocessor can paste it
// behind a prefix, giving Get3DMousePlugged or m_3DMousePlugged; a macro that used the bare KEY as
// a name would fail to compile on this row.
#define ORVEL_PREFERENCES_System(X)                                                                                    \
    X(DisplayOLEScale, Bool, 1, Saved, None)                                                                           \
    X(StoreSQLIndex, Bool, 1, Saved, None)                                                                             \
    X(TablesReadOnly, Bool, 0, Saved, None)                                                                            \
    X(EnableStartupDialog, Bool, 0, Saved, None)                                                                       \
    X(BeepOnError, Bool, 0, Saved, None)                                                                               \
    X(ShowWarningMessages, Bool, 0, Saved, None)                                                                       \
    X(UsePerformanceMonitor, Bool, 0, Loaded, None)                                                                    \
    X(CheckBackBufferIssues, Bool, 1, Saved, None)                                                                     \
    X(CheckForXPressUpdates, Bool, 1, Saved, None)                                                                     \
    X(HelpFileName, String, QString(), Saved, None)                                                                    \
    X(AdditionalSupportPaths, String, QString(), Saved, None)                                                          \
    X(LoadMFCUI, Bool, 0, Saved, None)                                                                                 \
    X(SavedSystemLanguage, Int32, 0, Saved, None)                                                                      \
    X(UseDefaultFileLocationSetting, Int32, 0, Loaded, None)                                                           \
    X(TopLevelMode, Bool, 0, Saved, None)                                                                              \
    X(3DMousePlugged, Bool, 0, Loaded, None)                                                                           \
    X(PrintDialogQuickPreview, Bool, 0, Saved, None)

// KeepPaperUnits starts at -1, the only negative default in the table, and so needs a signed kind:
// converted to UInt16 it would become 65535. The commas in ToggleLanguages are inside a string
// literal, so the preprocessor still sees five arguments; the text holds the 21 numbers 0 to 20.
// DrawingProperties names a macro defined further down, which works because it is looked up where
// the list is expanded, not here. In that macro each piece but the last ends in a semicolon, since
// adjacent literals are joined directly: without it, Cost and MakeOrBuy would merge and leave 34
// names.
#define ORVEL_PREFERENCES_User(X)                                                                                      \
    X(KeyboardAccelerator, Int32, 0, Saved, None)                                                                      \
    X(HyperlinkDisplayCursor, Bool, 1, Saved, None)                                                                    \
    X(HyperlinkDisplayTooltip, Bool, 1, Saved, None)                                                                   \
    X(SCMTimeValue, Int32, 250, Saved, None)                                                                           \
    X(ToggleLanguages, String, QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"), Saved, None)    \
    X(CmdLinePrompt, String, QString(), Saved, None)                                                                   \
    X(UseFullPath, Int32, 0, Saved, None)                                                                              \
    X(KeepPaperUnits, Int32, -1, Saved, None)                                                                          \
    X(ApplyFilterToLayersToolbar, Bool, 0, Saved, None)                                                                \
    X(DrawingProperties, String, kDefaultDrawingProperties, Saved, None)                                               \
    X(DoubleClickTime, Int32, 0, Saved, None)                                                                          \
    X(PressAndHoldTime, Int32, 0, Saved, None)

// Keys must be unique within a group, because each one becomes a field and a pair of accessors of
// the same class; repeating RemainOnScreen here would stop the build with a duplicate member. The
// three Bools start at 0 and are stored separately, so any of the eight combinations can be held
// and loaded.
#define ORVEL_PREFERENCES_Enterpoint(X)                                                                                \
    X(RemainOnScreen, Bool, 0, Saved, None)                                                                            \
    X(AngDistTogether, Bool, 0, Saved, None)                                                                           \
    X(PresetRelativePoint, Bool, 0, Saved, None)

// Both setters only store, so changing PreferredColumnCount does not by itself lay out a live
// toolbar again. The ToolbarSize action belongs to UseLargeToolbarsButtons in the Display list.
// The column count is a signed Int32 that starts at 1, and the row does not exclude 0 or a
// negative number, so code that divides by it or loops over it must not assume a positive value
// from the table.
#define ORVEL_PREFERENCES_MatrixToolbar(X)                                                                             \
    X(ExtendedView, Bool, 1, Saved, None)                                                                              \
    X(PreferredColumnCount, Int32, 1, Saved, None)

// DefaultGradientColor is a UInt16 and not a Colour, so it cannot carry a 0x00BBGGRR value: pure
// blue, 0x00FF0000, would be cut to its low 16 bits and become 0. Changing the kind would change
// the accessor types and the way the value is loaded and saved, not just the width of the field.
#define ORVEL_PREFERENCES_Hatch(X) X(DefaultGradientColor, UInt16, 1, Saved, None)

// The five choice values, PackageType, SaveFormat, DestAction, FilePathOption and BindType, are
// UInt16 and hold 0 to 65535; a plain conversion turns 65536 into 0 and -1 into 65535, so -1
// cannot serve as a mark for "not set" as it could in an Int32 row. BindType is stored whether or
// not BindXRef is on, since neither row knows of the other. IncludePrintConfigs is the one Bool
// here that starts at 1, so a profile without a stored value loads it as on while the other
// options load as off.
#define ORVEL_PREFERENCES_PackAndGo(X)                                                                                 \
    X(PackageType, UInt16, 0, Saved, None)                                                                             \
    X(SaveFormat, UInt16, 0, Saved, None)                                                                              \
    X(DestFolder, String, QString(), Saved, None)                                                                      \
    X(DestFile, String, QString(), Saved, None)                                                                        \
    X(DestAction, UInt16, 0, Saved, None)                                                                              \
    X(FilePathOption, UInt16, 0, Saved, None)                                                                          \
    X(RootFolder, String, QString(), Saved, None)                                                                      \
    X(BindXRef, Bool, 0, Saved, None)                                                                                  \
    X(BindType, UInt16, 0, Saved, None)                                                                                \
    X(PurgeDatabase, Bool, 0, Saved, None)                                                                             \
    X(IncludeFont, Bool, 0, Saved, None)                                                                               \
    X(IncludeUnloadedReferences, Bool, 0, Saved, None)                                                                 \
    X(IncludePrintConfigs, Bool, 1, Saved, None)                                                                       \
    X(SearchPath, String, QString(), Saved, None)

// The groups with one interface and one implementation each (the plot
// settings, one interface with two implementations, stand apart).
#define ORVEL_PREFERENCE_GROUPS(G)                                                                                     \
    G(Display)                                                                                                         \
    G(Drafting)                                                                                                        \
    G(OpenSave)                                                                                                        \
    G(Output)                                                                                                          \
    G(Selection)                                                                                                       \
    G(System)                                                                                                          \
    G(User)                                                                                                            \
    G(Enterpoint)                                                                                                      \
    G(MatrixToolbar)                                                                                                   \
    G(Hatch)                                                                                                           \
    G(PackAndGo)

// The 35 names of the drawing-properties list, one text separated by ";".
#define kDefaultDrawingProperties                                                                                      \
    QStringLiteral("Description;PartNo;Number;Revision;Material;Weight;Finish;StockSize;UnitOfMeasure;Cost;"           \
                   "MakeOrBuy;LeadTime;CheckedBy;CheckedDate;DrawnBy;DrawnDate;EngineeringApproval;EngAppDate;"        \
                   "ManufacturingApproval;MfgAppDate;QAApproval;QAAppDate;Vendor;VendorNo;Client;Project;Status;"      \
                   "DateCompleted;CompanyName;Department;Division;Group;Author;Owner;Source")
