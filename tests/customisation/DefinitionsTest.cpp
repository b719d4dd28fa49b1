#include "CustomisationTestSupport.h"

#include "customisation/DeferredIconFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QColor>
#include <QImage>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace {

using DefinitionsTest = CustomisationTest;

TEST_F(DefinitionsTest, ReadingDropsObsoleteAndDuplicateDefinitionsAndTrimsCommands)
{
    WriteFile(Path("d.xml"), "<ui><group><definitions>"
                             "<definition id=\"A\" name=\"first\" command=\"_LINE  \"/>"
                             "<definition id=\"A\" name=\"second\"/>"
                             "<definition id=\"B\" obsolete=\"TRUE\"/>"
                             "<definition id=\"C\" obsolete=\"no\"/>"
                             "<definition name=\"no id\"/>"
                             "</definitions></group></ui>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("d.xml")));
    EXPECT_EQ(group->Definitions().GetCount(), 2);
    EXPECT_EQ(Q(group->Definitions().Find(CZrString("A"))->GetName()), "first");
    EXPECT_EQ(Q(group->Definitions().Find(CZrString("A"))->GetCommand()), "_LINE");
    EXPECT_EQ(group->Definitions().Find(CZrString("B")), nullptr);
    EXPECT_NE(group->Definitions().Find(CZrString("C")), nullptr);
}

TEST_F(DefinitionsTest, TheRepeatEntryIsWrittenWithoutItsCommandAndAttributesInOrder)
{
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    CZrUIItemDefinitionImpl* repeat = root.NewDefinition(CZrString("action_Repeat"), nullptr);
    repeat->SetCommand(CZrString("_LINE"));
    repeat->SetDescription(CZrString("d"));
    ASSERT_TRUE(group->Definitions().Add(repeat));
    ASSERT_TRUE(group->Save(Path("r.xml")));
    EXPECT_TRUE(ReadFile(Path("r.xml"))
                    .contains("<definition id=\"action_Repeat\" name=\"\" command=\"\" iconRecource=\"\" iconName=\"\" "
                              "smallIconName=\"\" description=\"d\"/>"));
    EXPECT_EQ(Q(repeat->GetCommand()), "");
}

TEST_F(DefinitionsTest, OnlyTheExactIdsWorkWithoutADrawing)
{
    struct Case
    {
        const char* id;
        bool required;
    };
    for (const Case& c : {Case{"ID_OPEN", false}, Case{"ID_NEW", false}, Case{"ID_QUIT", false},
                          Case{"ID_REPORTBUG", false}, Case{"id_open", true}, Case{"ID_LINE", true}}) {
        std::unique_ptr<CZrUIItemDefinitionImpl> definition(root.NewDefinition(CZrString(c.id), nullptr));
        EXPECT_EQ(definition->IsDocumentRequired(), c.required) << c.id;
        EXPECT_EQ(definition->GetContext(), &root.Context());
    }
}

TEST_F(DefinitionsTest, IconsFallBackToEachOtherAndATildeNameResolvesBesideTheGroupFile)
{
    QDir(dir.path()).mkpath("icons");
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path("icons/a.png")));
    std::unique_ptr<CZrUIGroupImpl> group(
        static_cast<CZrUIGroupImpl*>(root.CreateGroup(CZrString("G"), CZrString(Path("g.xml")))));
    CZrUIItemDefinitionImpl* definition = root.NewDefinition(CZrString("ID_A"), nullptr);
    group->Definitions().Add(definition);
    definition->SetSmallIconName(CZrString("~icons/a.png"), CZrString());
    EXPECT_TRUE(definition->GetLargeIcon().isNull()); // the large one is empty, the small one not built yet
    EXPECT_FALSE(definition->GetSmallIcon().isNull());
    EXPECT_FALSE(definition->GetLargeIcon().isNull());
    CZrString resource;
    EXPECT_EQ(Q(definition->GetSmallIconName(resource)), "~icons/a.png") << "a later save writes the name as written";

    std::unique_ptr<QAction> action(definition->CreateMenuAction());
    EXPECT_EQ(action->data().toULongLong(), quint64(reinterpret_cast<quintptr>(definition)));
    EXPECT_FALSE(action->icon().isNull());
}

// An icon's file is read when the icon is first drawn; whether the file holds
// an image at all is known at once, so a size whose file holds none still
// falls back to the other size's icon.
TEST_F(DefinitionsTest, IconFilesAreDrawnWhenShownAndOneHoldingNoImageFallsBack)
{
    QDir(dir.path()).mkpath("icons");
    WriteFile(Path("icons/red.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                     "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
    WriteFile(Path("icons/none.svg"), "not a drawing");
    WriteFile(Path("icons/none.png"), "not an image");
    std::unique_ptr<CZrUIGroupImpl> group(
        static_cast<CZrUIGroupImpl*>(root.CreateGroup(CZrString("G"), CZrString(Path("g.xml")))));
    CZrUIItemDefinitionImpl* drawn = root.NewDefinition(CZrString("ID_DRAWN"), nullptr);
    group->Definitions().Add(drawn);
    drawn->SetSmallIconName(CZrString(Path("icons/red.svg")), CZrString());
    drawn->SetLargeIconName(CZrString(Path("icons/none.png")), CZrString());
    ASSERT_FALSE(drawn->GetSmallIcon().isNull());
    const QIcon large = drawn->GetLargeIcon(); // the small one, its own file holding no image
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(QColor(large.pixmap(16, 16).toImage().pixel(8, 8)), QColor(Qt::red));
    std::unique_ptr<QAction> action(drawn->CreateMenuAction());
    EXPECT_EQ(QColor(action->icon().pixmap(16, 16).toImage().pixel(3, 12)), QColor(Qt::red));

    CZrUIItemDefinitionImpl* blank = root.NewDefinition(CZrString("ID_BLANK"), nullptr);
    group->Definitions().Add(blank);
    blank->SetSmallIconName(CZrString(Path("icons/none.svg")), CZrString());
    EXPECT_TRUE(blank->GetSmallIcon().isNull());
    EXPECT_TRUE(blank->GetLargeIcon().isNull());
}

// An icon file's pictures are kept for the next run: what the kept pictures
// draw, in every mode and state, is what the file's own icon draws, and a
// file changed since (the same size, even), a store damaged or gone draws
// from the file again.
TEST_F(DefinitionsTest, AnIconDrawnFromItsKeptPicturesIsWhatItsFileDrawsUntilTheFileChanges)
{
    QDir(dir.path()).mkpath("icons");
    const QByteArray red = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                           "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";
    // Edges drawn half over the pixels, so that the changed modes have shades to change.
    WriteFile(Path("icons/shape.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\">"
                                       "<circle cx=\"7.3\" cy=\"6\" r=\"5.2\" fill=\"#2a7fd0\" "
                                       "stroke=\"#e0a020\"/></svg>");
    QImage image(5, 7, QImage::Format_ARGB32);
    image.fill(QColor(30, 160, 90, 200));
    ASSERT_TRUE(image.save(Path("icons/plain.png")));
    WriteFile(Path("icons/red.svg"), red);
    const auto settle = [&](const char* name) {
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(name)).constData(), anHourAgo, 0), 0);
    };
    for (const char* name : {"icons/shape.svg", "icons/plain.png", "icons/red.svg"})
        settle(name);
    const QString store = Path("pictures");
    struct KeepNone
    {
        ~KeepNone() { KeepIconPicturesIn(QString()); }
    } keepNone;
    const auto nextRun = [&] {
        KeepIconPicturesIn(QString());
        KeepIconPicturesIn(store);
    };
    const auto drawn = [](const QIcon& icon, int side, QIcon::Mode mode, QIcon::State state) {
        return icon.pixmap(QSize(side, side), mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    };

    KeepIconPicturesIn(store);
    for (int run = 0; run < 2; ++run) {
        for (const char* name : {"icons/shape.svg", "icons/plain.png"}) {
            const QIcon kept = DeferredIconFile(Path(name));
            const QIcon own(Path(name));
            for (const int side : {16, 24, 3})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                        const QImage expected = drawn(own, side, mode, state);
                        EXPECT_EQ(drawn(kept, side, mode, state), expected)
                            << name << " run " << run << " side " << side << " mode " << mode << " state " << state;
                        EXPECT_EQ(kept.actualSize(QSize(side, side), mode, state), expected.size());
                    }
        }
        ASSERT_TRUE(DeferredIconFile(Path("icons/red.svg")).pixmap(16, 16).toImage().pixel(8, 8) == qRgb(255, 0, 0));
        // Written once this round's pictures are drawn.
        for (int turn = 0; turn < 1000 && !QFileInfo::exists(Path("pictures/icon-pictures")); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(QFileInfo::exists(Path("pictures/icon-pictures")));
        nextRun();
    }

    // The red square's kept pixels made blue: the next run draws what was kept.
    QByteArray kept = ReadFile(Path("pictures/icon-pictures"));
    const QByteArray redPixel("\x00\x00\xff\xff", 4);
    ASSERT_EQ(kept.count(redPixel), 16 * 16);
    kept.replace(redPixel, QByteArray("\xff\x00\x00\xff", 4));
    WriteFile(Path("pictures/icon-pictures"), kept);
    nextRun();
    EXPECT_EQ(DeferredIconFile(Path("icons/red.svg")).pixmap(16, 16).toImage().pixel(8, 8), qRgb(0, 0, 255));

    // Rewritten the same size: drawn from the file.
    QByteArray green = red;
    green.replace("#ff0000", "#00ff00");
    WriteFile(Path("icons/red.svg"), green);
    settle("icons/red.svg");
    nextRun();
    EXPECT_EQ(DeferredIconFile(Path("icons/red.svg")).pixmap(16, 16).toImage().pixel(8, 8), qRgb(0, 255, 0));
    // Rewritten the same size as no image at all: its kept pictures do not
    // make it one, and a file the store never saw is still asked.
    nextRun();
    WriteFile(Path("icons/red.svg"), QByteArray(green.size(), 'x'));
    settle("icons/red.svg");
    nextRun();
    EXPECT_TRUE(DeferredIconFile(Path("icons/red.svg")).isNull());
    WriteFile(Path("icons/unseen.svg"), "not a drawing");
    EXPECT_TRUE(DeferredIconFile(Path("icons/unseen.svg")).isNull());

    // An icon made by its maker is made again only once its pictures are gone.
    int made = 0;
    const auto madeIcon = [&] {
        return DeferredMadeIcon(QStringLiteral("made/1"), [&] {
            ++made;
            return QIcon(Path("icons/shape.svg"));
        });
    };
    const QImage madeDrawn = drawn(madeIcon(), 16, QIcon::Disabled, QIcon::Off);
    EXPECT_EQ(madeDrawn, drawn(QIcon(Path("icons/shape.svg")), 16, QIcon::Disabled, QIcon::Off));
    EXPECT_EQ(made, 1);
    nextRun();
    EXPECT_EQ(drawn(madeIcon(), 16, QIcon::Disabled, QIcon::Off), madeDrawn);
    EXPECT_EQ(made, 1) << "drawn from the kept picture";

    for (const QByteArray& damaged : {kept.left(kept.size() / 2), kept + "x", QByteArray("\x01\x02"), QByteArray()}) {
        KeepIconPicturesIn(QString()); // what is due written first
        WriteFile(Path("pictures/icon-pictures"), damaged);
        KeepIconPicturesIn(store);
        EXPECT_EQ(drawn(DeferredIconFile(Path("icons/shape.svg")), 16, QIcon::Disabled, QIcon::Off),
                  drawn(QIcon(Path("icons/shape.svg")), 16, QIcon::Disabled, QIcon::Off));
    }
}

TEST_F(DefinitionsTest, ItemsOfOneGroupTakingAnotherGroupsDefinitionGetTheirOwnCopy)
{
    std::unique_ptr<CZrUIGroupImpl> a(static_cast<CZrUIGroupImpl*>(root.CreateGroup(CZrString("A"), {})));
    std::unique_ptr<CZrUIGroupImpl> b(static_cast<CZrUIGroupImpl*>(root.CreateGroup(CZrString("B"), {})));
    CZrUIItemDefinitionImpl* definition = root.NewDefinition(CZrString("ID_X"), nullptr);
    definition->SetCommand(CZrString("_X"));
    a->Definitions().Add(definition);
    auto* item = static_cast<CZrUIMenuItemImpl*>(root.CreateMenuItem(0, {}, {}, {}));
    b->Menus().Add(item);
    item->SetDefinition(definition);
    ASSERT_NE(item->Definition(), definition);
    EXPECT_EQ(item->Definition(), b->Definitions().Find(CZrString("ID_X")));
    EXPECT_EQ(Q(item->Definition()->GetCommand()), "_X");
    EXPECT_EQ(definition->GetUseCount(), 0);
    EXPECT_EQ(item->Definition()->GetUseCount(), 1);
}

} // namespace

namespace {

// A bare icon name is looked for in the profile's custom icon folder, then in
// its support folders; a later save writes the name as it was written, so a
// profile moved elsewhere finds its icons in the folders it has there.
TEST_F(DefinitionsTest, BareIconNamesAreFoundInTheCustomIconFolderThenTheSupportFolders)
{
    for (const char* folder : {"custom", "support1", "support2"})
        QDir(dir.path()).mkpath(folder);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path("custom/a.png")));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(Path("support2/a.png")));
    ASSERT_TRUE(image.save(Path("support2/b.png")));
    CZrUIImpl::Environment environment;
    environment.customIconFolder = [this] { return Path("custom"); };
    environment.supportFolders = [this] { return QStringList{Path("support1"), Path("support2")}; };
    root.SetEnvironment(environment);
    std::unique_ptr<CZrUIItemDefinitionImpl> definition(root.NewDefinition(CZrString("ID_A"), nullptr));
    definition->SetSmallIconName(CZrString("a.png"), CZrString());
    definition->SetLargeIconName(CZrString("b.png"), CZrString());
    EXPECT_FALSE(definition->GetSmallIcon().isNull());
    EXPECT_FALSE(definition->GetLargeIcon().isNull());
    // Which of the two a.png was taken: the custom folder's red one.
    EXPECT_EQ(definition->GetSmallIcon().pixmap(4, 4).toImage().pixelColor(0, 0), QColor(Qt::red));
    CZrString resource;
    EXPECT_EQ(Q(definition->GetSmallIconName(resource)), "a.png");
    EXPECT_EQ(Q(definition->GetLargeIconName(resource)), "b.png");
    // A name found nowhere stays as it was written.
    definition->SetSmallIconName(CZrString("nowhere.png"), CZrString());
    definition->GetSmallIcon();
    EXPECT_EQ(Q(definition->GetSmallIconName(resource)), "nowhere.png");
}

} // namespace
