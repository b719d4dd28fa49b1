// The interface positions of the programmable dialogs over the program's
// dialog library: what reaches the dialogs object and the library, how narrow
// texts and buffers are converted, and what the document's LISP engine hears.
// The dialogs object and the engine are outside objects, so the test gives
// its own recording ones.
#include "addon_api/CHRTWrapper.h"
#include "platform/dialogs/ZRDCL.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrHRTDialogs.h"
#include "platform/lisp/ViVOROInterface.h"
#include "tests/support/ApplicationForTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records each forwarded operation; operation 18 writes ten characters into
// its buffer (third argument, size fourth) as a dialogs object would.
class RecordingDialogsObject final : public CZrHRTDialogs
{
public:
    void SetDocument(CZrDocument*) override {}
    void SetLispData(void*) override {}
    void SetInterface(CZrAPI*) override {}
    void SetImages(CZrImages*) override {}
    int Forward(int operation, const void* const* arguments, int count) override
    {
        operations.push_back(operation);
        values.assign(arguments, arguments + count);
        // Texts live only for the call: the ones the test reads are copied here.
        const int textAt = operation == 7 ? 0 : operation == 15 ? 1 : -1;
        if (textAt >= 0 && textAt < count && arguments[textAt] != nullptr)
            text = static_cast<const char16_t*>(arguments[textAt]);
        if (operation == 18) {
            auto* buffer = static_cast<char16_t*>(const_cast<void*>(arguments[2]));
            const auto size = reinterpret_cast<intptr_t>(arguments[3]);
            const char16_t text[] = u"0123456789";
            for (intptr_t i = 0; i < size && i < 11; ++i)
                buffer[i] = text[i];
            return 718;
        }
        return OdRoadResult::kNormal;
    }
    std::vector<int> operations;
    std::vector<const void*> values;
    std::u16string text;
};

class RecordingEngine final : public ViVOROEngine
{
public:
    void attach(CViVOROKernel*) override {}
    int evaluate(const std::u16string&, ViVOROValue&, bool) override { return kError; }
    void reset() override {}
    void documentClosing() override {}
    int loadFile(const std::u16string&) override { return kError; }
    int loadAddOn(const std::u16string&) override { return kError; }
    int unloadAddOn(const std::u16string&) override { return kError; }
    std::vector<std::u16string> loadedAddOns() override { return {}; }
    int defineExternal(const std::u16string&, int) override { return kError; }
    int undefineExternal(const std::u16string&) override { return kError; }
    int currentArguments(std::vector<ViVOROValue>&) override { return kError; }
    int setReturnValue(const ViVOROValue&) override { return kError; }
    void dialogMade(std::intptr_t handle) override { heard.push_back("18:" + std::to_string(handle)); }
    void dialogStartReturned() override { heard.push_back("19"); }
    void dialogsTerminated() override { heard.push_back("20"); }
    std::vector<std::string> heard;
};

// An interface object that is not attached to a document, or one that is,
// with the dialogs object, library and engine an attached one has.
class DialogInterface final : public CZrAPIImpl
{
public:
    CZrAPI* Destroy(unsigned) override { return this; }
    CZrHRTDialogs* DialogsObject() const override { return attached ? dialogs : nullptr; }
    const ZrDclExports* DialogLibrary() const override { return &ZRDCLExportTable(); }
    ViVOROEngine* DialogEngine() const override { return attached ? engine : nullptr; }

    bool attached = false;
    RecordingDialogsObject* dialogs = nullptr;
    RecordingEngine* engine = nullptr;
};

class DialogPositions : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("addon_api_dialog_tests"); }
    void SetUp() override
    {
        api.dialogs = &dialogs;
        api.engine = &engine;
        dlg_initialize();
    }
    void TearDown() override { dlg_uninitialize(); }

    // The id of a loaded definition file with one dialog, "probe", whose edit
    // box "name" holds "Alpha".
    int32_t LoadedProbe()
    {
        const QString path = folder.filePath(QStringLiteral("probe.dlg"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dialog probe {\n  edit name value=\"Alpha\"\n  ok_cancel\n}\n");
        file.close();
        int32_t id = 0;
        EXPECT_EQ(api.LoadDialogA(path.toUtf8().constData(), reinterpret_cast<intptr_t>(&id)), OdRoadResult::kNormal);
        return id;
    }

    RecordingDialogsObject dialogs;
    RecordingEngine engine;
    DialogInterface api;
    QTemporaryDir folder;
};

TEST_F(DialogPositions, WithoutADialogsObjectEveryDialogsPositionRefusesAndBuffersGetTheEmptyText)
{
    EXPECT_EQ(api.DialogOperation5W(u"x", 1), -5001);
    EXPECT_EQ(api.DialogOperation7A("x", 1, 2, 3), -5001);
    EXPECT_EQ(api.DialogOperation14(), OdRoadResult::kError);
    char buffer[8] = "stale";
    EXPECT_EQ(api.DialogOperation25A(1, buffer, 8), OdRoadResult::kError);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(dialogs.operations.empty());
}

TEST_F(DialogPositions, NarrowFormsConvertTextsAndCutTheirBuffersAndValuesPassWhole)
{
    api.attached = true;
    // Operation 18 writes ten characters; the narrow caller's four bytes take
    // three of them and the ending zero, and the operation's result comes back.
    char buffer[8] = "abcdefg";
    EXPECT_EQ(api.DialogOperation18A(5, "key", buffer, 4), 718);
    EXPECT_EQ(std::string(buffer), "012");
    EXPECT_EQ(buffer[4], 'e') << "nothing written past the size";
    EXPECT_EQ(dialogs.values[3], reinterpret_cast<const void*>(intptr_t{4}));
    EXPECT_EQ(api.DialogOperation18A(5, "key", buffer, 0), -5001) << "no room even for the zero";
    EXPECT_EQ(dialogs.operations, (std::vector<int>{18}));

    // A null narrow text reaches the operation as empty wide text; values are
    // handed on at full width; narrow forms of their own reach their own operation.
    const intptr_t wide = static_cast<intptr_t>(0x1234567890LL);
    dialogs.text = u"not called";
    EXPECT_EQ(api.DialogOperation7A(nullptr, wide, 2, 3), OdRoadResult::kNormal);
    ASSERT_EQ(dialogs.values.size(), 4u);
    ASSERT_NE(dialogs.values[0], nullptr);
    EXPECT_EQ(dialogs.text, u"");
    EXPECT_EQ(dialogs.values[1], reinterpret_cast<const void*>(wide));
    EXPECT_EQ(api.DialogOperation8W(wide, 0, 0, 0), OdRoadResult::kNormal);
    EXPECT_EQ(dialogs.values[0], reinterpret_cast<const void*>(wide));
    EXPECT_EQ(api.DialogOperation15A(1, "\xc3\xa9t\xc3\xa9", 2), OdRoadResult::kNormal);
    EXPECT_EQ(dialogs.text, u"\u00e9t\u00e9");
    EXPECT_EQ(api.DialogOperation5A("name", 9), OdRoadResult::kNormal);
    EXPECT_EQ(dialogs.operations, (std::vector<int>{18, 7, 8, 15, 5}));
}

TEST_F(DialogPositions, TheLibraryIsReachedAndTheEngineHearsOfDialogsMadeRunAndEnded)
{
    const int32_t id = LoadedProbe();
    api.attached = true;

    intptr_t handle = 0;
    EXPECT_EQ(api.NewDialogA("nosuch", id, 0, &handle), -5001);
    EXPECT_TRUE(engine.heard.empty()) << "a dialog not made is no notice";
    ASSERT_EQ(api.NewDialogA("probe", id, 0, &handle), OdRoadResult::kNormal);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"18:" + std::to_string(handle)}));

    char text[3];
    EXPECT_EQ(api.GetTileA(handle, "name", text, 3), OdRoadResult::kNormal);
    EXPECT_STREQ(text, "Al");
    EXPECT_EQ(api.SetTileA(handle, "name", "Beta"), OdRoadResult::kNormal);
    char16_t wide[8];
    EXPECT_EQ(api.GetTileW(handle, u"name", wide, 8), OdRoadResult::kNormal);
    EXPECT_EQ(std::u16string(wide), u"Beta");
    EXPECT_EQ(api.SlideImageA(0, 0, 1, 1, "x.sld"), -5001);

    // A start that fails is still heard of, and so is ending every dialog.
    EXPECT_EQ(api.StartDialog(handle + 1000, 0), OdRoadResult::kError);
    EXPECT_EQ(api.TermDialog(), OdRoadResult::kNormal);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"18:" + std::to_string(handle), "19", "20"}));
    EXPECT_EQ(api.GetTileW(handle, u"name", wide, 8), -5001) << "ended with the rest";

    // Detached, the library still answers but the engine hears nothing.
    api.attached = false;
    EXPECT_EQ(api.StartDialog(handle, 0), OdRoadResult::kError);
    EXPECT_EQ(engine.heard.size(), 3u);
}

TEST_F(DialogPositions, NarrowLibraryFormsConvertTheirTextsIntoTheLibrarysOwnNarrowEntries)
{
    const int32_t id = LoadedProbe();
    api.attached = true;

    intptr_t handle = 0;
    EXPECT_EQ(api.NewPositionedDialogA("nosuch", id, 0, 30, 40, &handle), -5001);
    EXPECT_TRUE(engine.heard.empty()) << "a dialog not made is no notice";
    ASSERT_EQ(api.NewPositionedDialogA("probe", id, 0, 30, 40, &handle), OdRoadResult::kNormal);
    EXPECT_EQ(engine.heard, (std::vector<std::string>{"18:" + std::to_string(handle)}));

    // Two narrow texts in, a narrow buffer out, cut to its size.
    char value[4] = "xyz";
    EXPECT_EQ(api.GetAttrA(handle, "name", "value", value, 4), OdRoadResult::kNormal);
    EXPECT_STREQ(value, "Alp");
    EXPECT_EQ(api.ActionTileA(handle, "name", 0), OdRoadResult::kNormal);
    EXPECT_EQ(api.ActionTileA(handle, "nosuch", 0), -5001);
    EXPECT_EQ(api.ClientDataTileA(handle, "name", 7), OdRoadResult::kNormal);
    EXPECT_EQ(api.TermDialog(), OdRoadResult::kNormal);
}

} // namespace
