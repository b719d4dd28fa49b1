// End-to-end: the probe add-on, loaded by the real `orvel` from a -b script,
// calls the registry, file, folder, environment, ini, support-path,
// application, plot-device and translation operations of the interface;
// each answer is printed as (tag value) into the command window's log.
#include "platform/win/RegistryStore.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Runs the program on LISP lines and compares what they print. Runs within one test share the same
// private home, so a second run sees the registry, settings and files that the first one left;
// each run is a new process, though, and its log starts afresh.
class AddOnUtilities : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the program once with the probe loaded and the given LISP lines;
    // answers the log of this run.
    QString Run(const QString& lines)
    {
        // Answers of an earlier run must not satisfy the checks of a later one. Before the first
        // run there is no log and the path is empty, which removes nothing.
        QFile::remove(LogPath());
        const QString script = Write(QStringLiteral("work/utilities.scr"),
                                     AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), lines + QLatin1Char('\n')));
        QProcess process;
        QProcessEnvironment environment = ProgramEnvironment(true);
        // Temporary names are checked in full, so their folder has to be known and hold nothing
        // from other programs.
        environment.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path("work"));
        process.start(OrvelProgramPath(), {"-nologo", "-b", script});
        // The limit is one minute. These are EXPECT checks because the ASSERT forms return without
        // a value and cannot be used in a function that answers a QString.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        return CommandLog();
    }

    QString LogPath() const
    {
        // The log lies somewhere below the configuration folder, so it is searched for by name;
        // the answer is empty while no run has written it.
        QDirIterator it(Path("config"), {QStringLiteral("output.log")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // A file found below the configuration folder, or empty.
    QString ConfigFile(const QString& name) const
    {
        QDirIterator it(Path("config"), {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // Answers a marker for a file that cannot be opened, so that a missing file is not mistaken
    // for an empty one.
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    // Each expected text may stand anywhere in the log: neither order nor count is checked. The
    // tag at the start of each list keeps equal values of different calls apart.
    void ExpectAll(const QString& log, const QStringList& expected)
    {
        for (const QString& line : expected)
            EXPECT_TRUE(log.contains(WithResults(line))) << line.toStdString() << "\n" << log.toStdString();
    }

    // The folder must exist before the first run, since TMPDIR points to it.
    void SetUp() override { QDir(home.path()).mkpath(QStringLiteral("tmp")); }
};

TEST_F(AddOnUtilities, RegistryKeysAndValuesGoThroughThePerUserStore)
{
    // The raw string keeps the doubled backslashes for LISP, which reads each pair as one. The
    // order matters: "same" reads the value of "set" through another spelling of the root, and the
    // deletions go from the parent to the leaf and then to the value, each followed by a look at
    // what is left.
    const QString first =
        Run(QStringLiteral(R"((prin1 (list "set" (probe-regset "HKEY_CURRENT_USER\\Software\\X" "v" "one")))
(prin1 (list "same" (probe-regget "\\hkey_current_user\\Software\\X" "v")))
(prin1 (list "noroot" (probe-regset "Software\\X" "v" "two")))
(prin1 (list "machine" (probe-regset "HKEY_LOCAL_MACHINE\\Software\\X" "v" "two")))
(prin1 (list "users" (probe-regset "HKEY_USERS\\S" "v" "two")))
(prin1 (list "default" (probe-regset "HKEY_CURRENT_USER\\Software\\X\\Sub" nil nil)))
(prin1 (list "keys" (probe-regkeys "HKEY_CURRENT_USER\\Software")))
(prin1 (list "parent" (probe-regdel "HKEY_CURRENT_USER\\Software\\X" nil)))
(prin1 (list "kept" (probe-regkeys "HKEY_CURRENT_USER\\Software\\X")))
(prin1 (list "leaf" (probe-regdel "HKEY_CURRENT_USER\\Software\\X\\Sub" nil)))
(prin1 (list "gone" (probe-regkeys "HKEY_CURRENT_USER\\Software\\X")))
(prin1 (list "value" (probe-regdel "HKEY_CURRENT_USER\\Software\\X" "v")))
(prin1 (list "novalue" (probe-regget "HKEY_CURRENT_USER\\Software\\X" "v")))
(prin1 (list "nokey" (probe-regdel "HKEY_CURRENT_USER\\Software\\Missing" nil)))
(prin1 (list "rodel" (probe-regdel "HKEY_LOCAL_MACHINE" nil))))"));
    // Deleting the parent answers kNormal although its sub-key "Sub" is still listed afterwards
    // and its value can still be deleted later. In contrast, deleting a key that does not exist is
    // an error. Writing works only below the current user's root: a path without a root, the
    // machine root and the users root are refused.
    ExpectAll(first,
              {R"(("set" {kNormal}))", R"(("same" (1 "one")))", R"(("noroot" {kError}))", R"(("machine" {kError}))",
               R"(("users" {kError}))", R"(("default" {kNormal}))", R"(("keys" ("X")))", R"(("parent" {kNormal}))",
               R"(("kept" ("Sub")))", R"(("leaf" {kNormal}))", R"(("gone" nil))", R"(("value" {kNormal}))",
               R"(("novalue" nil))", R"(("nokey" {kError}))", R"(("rodel" {kError}))"});
    const QString registry = ConfigFile(QStringLiteral("registry.ini"));
    ASSERT_FALSE(registry.isEmpty());
    // The refused writes must not have reached the stored file either, whatever they answered.
    EXPECT_FALSE(Read(registry).contains(QStringLiteral("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive));
    EXPECT_FALSE(Read(registry).contains(QStringLiteral("HKEY_USERS"), Qt::CaseInsensitive));

    // Values of the other registry types, as another program would have left them.
    {
        // The store lives in a block of its own so that it is gone before the second run reads the
        // same file.
        RegistryStore store(registry);
        const auto bytes = [](std::initializer_list<int> values) {
            QByteArray data;
            for (int v : values)
                data.append(static_cast<char>(v));
            return data;
        };
        // The bytes are in little-endian order: a 1 at index 5 stands for 256^5 = 1099511627776.
        // That is too large for a 32-bit integer, and the answer holds it as text.
        ASSERT_EQ(store.SetRawValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"), QStringLiteral("q"), REG_QWORD,
                                    bytes({0, 0, 0, 0, 0, 1, 0, 0})),
                  S_OK);
        // Two bytes make one UTF-16 character. After "a" and "b" comes an empty string, which ends
        // the list, so the "c" behind it must not appear in the answer.
        ASSERT_EQ(store.SetRawValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"), QStringLiteral("m"), REG_MULTI_SZ,
                                    bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0, 'c', 0, 0, 0})),
                  S_OK);
        // The expected 513 is 1 + 2 * 256, with the first byte as the lowest.
        ASSERT_EQ(store.SetRawValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"), QStringLiteral("d"),
                                    REG_DWORD_BIG_ENDIAN, bytes({1, 2, 0, 0})),
                  S_OK);
        // Binary data is answered as its type, 3, and its length, here also 3; the bytes
        // themselves are not printed.
        ASSERT_EQ(store.SetRawValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"), QStringLiteral("b"), REG_BINARY,
                                    bytes({9, 8, 7})),
                  S_OK);
        // A type for which the call has no answer gives nil, just like a missing value.
        ASSERT_EQ(store.SetRawValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"), QStringLiteral("l"), REG_LINK,
                                    bytes({1})),
                  S_OK);
    }
    const QString second =
        Run(QStringLiteral(R"((prin1 (list "qword" (probe-regget "HKEY_CURRENT_USER\\Software\\Y" "q")))
(prin1 (list "multi" (probe-regget "HKEY_CURRENT_USER\\Software\\Y" "m")))
(prin1 (list "dword" (probe-regget "HKEY_CURRENT_USER\\Software\\Y" "d")))
(prin1 (list "binary" (probe-regget "HKEY_CURRENT_USER\\Software\\Y" "b")))
(prin1 (list "link" (probe-regget "HKEY_CURRENT_USER\\Software\\Y" "l"))))"));
    // The first number of each answer is the registry type: 11 for the 64-bit number, 7 for the
    // string list, 5 for the big-endian number and 3 for binary.
    ExpectAll(second, {R"(("qword" (11 "1099511627776")))", R"(("multi" (7 "a" "b")))", R"(("dword" (5 513)))",
                       R"(("binary" (3 3)))", R"(("link" nil))"});
}

TEST_F(AddOnUtilities, FilesAreFoundSizedDatedCopiedAndListed)
{
    QDir(home.path()).mkpath(QStringLiteral("work/files/sub"));
    Write(QStringLiteral("work/files/a.txt"), QStringLiteral("hello"));
    Write(QStringLiteral("work/files/b.txt"), QStringLiteral("12"));
    Write(QStringLiteral("work/files/x.dwg"), QStringLiteral("x"));
    Write(QStringLiteral("work/files/y.dxf"), QStringLiteral("y"));
    {
        // ReadWrite opens the file without emptying it, so its size stays 5. The block closes it
        // before the program looks at it.
        QFile dated(Path("work/files/a.txt"));
        ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
        // A Sunday.
        ASSERT_TRUE(
            dated.setFileTime(QDateTime(QDate(2024, 6, 2), QTime(10, 20, 30)), QFileDevice::FileModificationTime));
    }
    const QString files = Path("work/files");
    // Only %1 is replaced by arg; the %d in "p%d" is no place marker and reaches the add-on as it
    // is. The lines build on each other: "onto" must be refused before "append" adds to b.txt, and
    // c.txt is copied, renamed to e.txt, deleted and then deleted again in vain.
    const QString log = Run(QStringLiteral(R"((prin1 (list "size" (probe-file 427 "%1/a.txt")))
(prin1 (list "nosize" (probe-file 427 "%1/none.txt")))
(prin1 (list "date" (probe-file 429 "%1/a.txt")))
(prin1 (list "nodate" (probe-file 429 "%1/none.txt")))
(prin1 (list "onto" (probe-file 423 "%1/a.txt" "%1/b.txt" 0)))
(prin1 (list "append" (probe-file 423 "%1/a.txt" "%1/b.txt" 1)))
(prin1 (list "copy" (probe-file 423 "%1/a.txt" "%1/c.txt" 0)))
(prin1 (list "nosource" (probe-file 423 "%1/none.txt" "%1/d.txt" 0)))
(prin1 (list "drawings" (probe-folder "CADDWG")))
(prin1 (list "relative" (probe-file 423 "%1/a.txt" "placed.txt" 0)))
(prin1 (list "dir" (probe-file 431 "%1/sub")))
(prin1 (list "notdir" (probe-file 431 "%1/a.txt")))
(prin1 (list "dwg" (probe-file 433 "%1" "*.dwg" 1)))
(prin1 (list "folders" (probe-file 433 "%1" "*" -1)))
(prin1 (list "badmode" (probe-file 433 "%1" "*" 5)))
(prin1 (list "path" (probe-file 435 "/p/plan.v2.dwg")))
(prin1 (list "base" (probe-file 437 "/p/plan.v2.dwg")))
(prin1 (list "cut" (probe-file 437 "/p/plan.v2.dwg" 3)))
(prin1 (list "narrow" (probe-file 436 "/p/plan.v2.dwg" 3)))
(prin1 (list "nothing" (probe-file 437 "/p/plan.v2.dwg" 0)))
(prin1 (list "suffix" (probe-file 439 "/p/plan.v2.dwg")))
(prin1 (list "rename" (probe-file 425 "%1/c.txt" "%1/e.txt")))
(prin1 (list "delete" (probe-file 421 "%1/e.txt")))
(prin1 (list "again" (probe-file 421 "%1/e.txt")))
(prin1 (list "temp1" (probe-tempname nil nil nil)))
(prin1 (list "temp2" (probe-tempname nil nil nil)))
(prin1 (list "percent" (probe-tempname "p%d" "%1" ".tmp")))
(prin1 (list "absolute" (probe-tempname "%1/plot.plt" nil ".tmp")))
(prin1 (list "small" (probe-tempname nil nil nil 0))))")
                                .arg(files));
    const QString tmp = Path("tmp");
    // A missing file has size 0 with kNormal but no date. The date lists year, month, weekday (0
    // for Sunday), day, hour, minute, second and millisecond. "append" answers the 5 bytes copied,
    // not the 7 the target then holds. The base name ends at the first point and the suffix starts
    // after the last, so "plan.v2.dwg" gives "plan" and "dwg"; a size of 3 leaves two characters
    // and the terminator. The temporary names share one running number, 001 to 004, whatever their
    // prefix and folder, and a name with its own suffix keeps it.
    ExpectAll(log, {R"(("size" ({kNormal} 5)))",
                    R"(("nosize" ({kNormal} 0)))",
                    R"(("date" ({kNormal} 2024 6 0 2 10 20 30 0)))",
                    R"(("nodate" ({kError})))",
                    R"(("onto" ({kError} -1)))",
                    R"(("append" ({kNormal} 5)))",
                    R"(("copy" ({kNormal} 5)))",
                    R"(("nosource" ({kError} -1)))",
                    R"(("relative" ({kNormal} 5)))",
                    R"(("dir" {kNormal}))",
                    R"(("notdir" {kError}))",
                    R"(("dwg" ("x.dwg")))",
                    R"(("badmode" nil))",
                    R"(("path" "/p"))",
                    R"(("base" "plan"))",
                    R"(("cut" "pl"))",
                    R"(("narrow" "pl"))",
                    R"(("nothing" {kError}))",
                    R"(("suffix" "dwg"))",
                    R"(("rename" {kNormal}))",
                    R"(("delete" {kNormal}))",
                    R"(("again" {kError}))",
                    QStringLiteral(R"(("temp1" "%1/$VL~~001"))").arg(tmp),
                    QStringLiteral(R"(("temp2" "%1/$VL~~002"))").arg(tmp),
                    QStringLiteral(R"(("percent" "%1/p%d003.tmp"))").arg(files),
                    QStringLiteral(R"(("absolute" "%1/plot004.plt"))").arg(files),
                    R"(("small" {kError}))"});
    // The folder listing holds "." and ".." with the sub-folder, and no file.
    const QRegularExpression folders(QStringLiteral(R"re(\("folders" \(([^)]*)\)\))re"));
    const QRegularExpressionMatch match = folders.match(log);
    ASSERT_TRUE(match.hasMatch()) << log.toStdString();
    // None of the expected names holds a blank, so splitting at blanks gives one item for each.
    // The order of a folder listing is not fixed, hence the checks by content and number.
    const QStringList names = match.captured(1).split(u' ');
    EXPECT_TRUE(names.contains(QStringLiteral("\".\"")) && names.contains(QStringLiteral("\"..\"")) &&
                names.contains(QStringLiteral("\"sub\"")) && names.size() == 3)
        << match.captured(1).toStdString();
    // A relative destination lands in the first drawings folder while no
    // folder was opened from.
    const QString drawings = QRegularExpression(QStringLiteral(R"re(\("drawings" "([^";]*))re")).match(log).captured(1);
    // The capture stops at the first ";", which leaves the first folder if the answer is a list of
    // several.
    EXPECT_TRUE(QFileInfo::exists(drawings + QStringLiteral("/placed.txt"))) << drawings.toStdString();
    // Appending grew the target by the source; the refused copy left it alone first.
    EXPECT_EQ(Read(Path("work/files/b.txt")), QStringLiteral("12hello"));
    // The renamed file was deleted by the script, and the copy without a source must not have left
    // an empty target.
    EXPECT_FALSE(QFileInfo::exists(Path("work/files/e.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("work/files/d.txt")));
}

TEST_F(AddOnUtilities, FolderKeysEnvironmentAndTheAddOnIniFile)
{
    Write(QStringLiteral("work/other.ini"), QStringLiteral("[S]\nk=val\n"));
    const QString folder = Path("work/Extra");
    // The three values are put in by a single arg call, so a "%" inside one path is not replaced
    // by the next. The second form of the folder, in capitals and with a slash at the end, must
    // count as the one already added. The script takes back the support path and the variable it
    // set, which lets it run a second time from the same start.
    const QString script = QStringLiteral(R"((prin1 (list "add" (probe-addsupport "%1")))
(prin1 (list "twice" (probe-addsupport "%2/")))
(prin1 (list "sup" (probe-folder "wolbsup")))
(prin1 (list "cadsup" (probe-folder "CADSUP")))
(prin1 (list "key" (probe-folder "CADKEY")))
(prin1 (list "unknown" (probe-folder "CADNONE")))
(setq tmp (probe-folder "CADTMP"))
(prin1 (list "tight" (probe-env "CADTMP" nil nil (strlen tmp)) (getvar "ERRNO")))
(prin1 (list "fits" (equal tmp (probe-env "CADTMP" nil nil (1+ (strlen tmp))))))
(prin1 (list "setenv" (probe-setenv "ORVEL_PROBE_X" "v1")))
(prin1 (list "env" (probe-env "ORVEL_PROBE_X" nil nil 10)))
(prin1 (list "envcut" (probe-env "ORVEL_PROBE_X" nil nil 2)))
(prin1 (list "unset" (probe-setenv "ORVEL_PROBE_X" "")))
(prin1 (list "noenv" (probe-env "ORVEL_PROBE_X" nil nil 10)))
(prin1 (list "ini" (probe-env "k" "S" "%3" 10)))
(prin1 (list "noini" (probe-env "none" "S" "%3" 10)))
(prin1 (list "remove" (probe-removesupport "%1")))
(prin1 (list "removed" (probe-removesupport "%1")))
(prin1 (list "iniset" (probe-iniset "Sec" "k" "v")))
(prin1 (list "inisetint" (probe-inisetint "Sec" "n" -7)))
(prin1 (list "iniint" (probe-iniint "Sec" "n" 3)))
(prin1 (list "inidefault" (probe-iniint "Sec" "missing" 3)))
(prin1 (list "iniget" (probe-iniget "Sec" "k" "d"))))")
                               .arg(folder, folder.toUpper(), Path("work/other.ini"));
    const QString first = Run(script);
    // For CADTMP the size must cover the text and its terminator: one less gives nil and ERRNO 99.
    // An environment variable is cut instead, so "v1" in a buffer of 2 becomes "v". Setting an
    // empty value removes the variable.
    ExpectAll(first, {R"(("add" {kNormal}))", R"(("twice" {kError}))", R"(("unknown" {kError}))", R"(("tight" nil 99))",
                      R"(("fits" T))", R"(("setenv" {kNormal}))", R"(("env" "v1"))", R"(("envcut" "v"))",
                      R"(("unset" {kNormal}))", R"(("noenv" nil))", R"(("ini" "val"))", R"(("noini" nil))",
                      R"(("remove" {kNormal}))", R"(("removed" {kError}))",
                      // The profile's folder has no "Support" folder yet: nothing is created.
                      R"(("iniset" {kError}))", R"(("inisetint" {kError}))", R"(("inidefault" 3))"});
    // The support paths joined by ";", no separator before one or at the end.
    const QRegularExpression supportPaths(QStringLiteral(R"re(\("sup" "([^"]*)"\))re"));
    // A new folder goes to the end of the list, or is the whole list if there was none before.
    const QString joined = supportPaths.match(first).captured(1);
    EXPECT_TRUE(joined.endsWith(QStringLiteral(";") + folder) || joined == folder) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("/;")));
    // Both key names must answer the same list.
    EXPECT_TRUE(first.contains(QStringLiteral(R"(("cadsup" "%1"))").arg(joined))) << first.toStdString();
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string; the "re" delimiter prevents that.
    const QRegularExpression alias(QStringLiteral(R"re(\("key" "([^"]*)"\))re"));
    const QString aliasFile = alias.match(first).captured(1);
    EXPECT_TRUE(aliasFile.endsWith(QStringLiteral("/alias.xml")) && !aliasFile.contains(QStringLiteral("//")))
        << aliasFile.toStdString();

    // Once the profile's "Support" folder exists, the add-ons' settings go there.
    for (QDirIterator it(Path("config"), {QStringLiteral("profile*.xml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        QDir(QFileInfo(it.next()).absolutePath()).mkpath(QStringLiteral("Support"));
    // The same script now succeeds in its ini lines, and the number written is read back as -7
    // instead of the default.
    const QString second = Run(script);
    ExpectAll(second, {R"(("iniset" {kNormal}))", R"(("inisetint" {kNormal}))", R"(("iniint" -7))",
                       R"(("inidefault" 3))", R"(("iniget" "v"))"});
    QString ini;
    // Other ini files, such as registry.ini, also lie below the configuration folder; only one
    // directly inside a "Support" folder is wanted.
    for (QDirIterator it(Path("config"), {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        // Each call of next() moves on to another file, so the path is kept for both uses.
        const QString path = it.next();
        if (QFileInfo(path).dir().dirName() == QLatin1String("Support"))
            ini = path;
    }
    // The whole text is compared: one section, both keys in the order they were set and nothing
    // else. If no file was found, the path is empty and Read answers its marker.
    EXPECT_EQ(Read(ini), QStringLiteral("[Sec]\nk=v\nn=-7\n"));
}

TEST_F(AddOnUtilities, ApplicationsPlotDevicesTranslationAndImages)
{
    // The numbers given to probe-apps are flags: 1 asks for the LISP-loaded applications, 256 for
    // names without folders, so 257 is both together and 256 alone selects nothing. The device is
    // asked for as "pdf" although it is listed as "PDF".
    const QString log = Run(QStringLiteral(R"((prin1 (list "lisp" (probe-apps 1)))
(prin1 (list "names" (probe-apps 257)))
(prin1 (list "namesonly" (probe-apps 256)))
(prin1 (list "registry" (probe-apps 4)))
(prin1 (list "devices" (probe-plot)))
(prin1 (list "kept" (probe-plot nil "keep")))
(prin1 (list "paper" (probe-plot "pdf")))
(prin1 (list "nodevice" (probe-plot "plotter")))
(prin1 (list "tr" (probe-translate "Nothing" "0123456789" 5)))
(prin1 (list "trzero" (probe-translate "Nothing" "0123456789" 0)))
(prin1 (list "bitmap" (probe-bitmap "x.png")))
(prin1 (list "modules" (probe-apps 2)))
(prin1 (list "nounit" (probe-units 2.0 "inch" "nosuchunit" 7.5))))"));
    // "keep" was in the list before the call and must stay in front of the devices. The
    // translation buffer of 5 holds four characters and the terminator, which gives "0123"; with
    // size 0 there is no room even for the terminator and the call fails.
    ExpectAll(log, {QStringLiteral(R"(("lisp" ("%1")))").arg(QStringLiteral(ADDON_PROBE_PATH)),
                    QStringLiteral(R"(("names" ("%1")))").arg(QFileInfo(QStringLiteral(ADDON_PROBE_PATH)).fileName()),
                    R"(("namesonly" nil))", R"(("registry" nil))", R"(("devices" ("PDF" "PNG")))",
                    R"(("kept" ("keep" "PDF" "PNG")))", R"(("nodevice" {kError}))", R"(("tr" "0123"))",
                    R"(("trzero" {kError}))", R"(("bitmap" {kError}))",
                    // A failed conversion leaves the caller's value as it was.
                    R"(("nounit" ({kError} 7.5)))"});
    // The platform's modules by their file names: none ends in a point.
    const QRegularExpression modules(QStringLiteral(R"re(\("modules" \(([^)]*)\)\))re"));
    const QString moduleNames = modules.match(log).captured(1);
    EXPECT_TRUE(moduleNames.contains(QStringLiteral("_3.05_9"))) << log.toStdString();
    // A point right before the closing quote would be a name with an empty suffix. Points within a
    // name are fine, as the check above shows.
    EXPECT_FALSE(moduleNames.contains(QStringLiteral(".\""))) << moduleNames.toStdString();
    // One "A4", however many spellings the device's canonical names hold.
    const QRegularExpression paper(QStringLiteral(R"re(\("paper" \(([^)]*)\)\))re"));
    const QString papers = paper.match(log).captured(1);
    // The quotes are part of the search, so longer paper names that merely contain A4 are not
    // counted.
    EXPECT_EQ(papers.count(QStringLiteral("\"A4\""), Qt::CaseInsensitive), 1) << log.toStdString();
    // The text ends without a closing quote after "Letter", so a longer name that starts with it
    // also matches.
    EXPECT_TRUE(papers.startsWith(QStringLiteral("\"A3\" \"A4\" \"Letter"))) << papers.toStdString();
}

} // namespace
