// End-to-end: the real `orvel` loads the probe add-on through a -b script
// ((addon-load ...) reaches the application registry through the document's
// interface object), runs its command and calls its LISP functions; values
// come back through the saved drawing and the command window's log.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

class AddOnProgram : public ::testing::Test, protected PrivateProgramHome
{
};

TEST_F(AddOnProgram, TheProbeLoadsRunsItsCommandAndServesItsFunctions)
{
  const QString drawing = Path("work/probe.dxf");
  // The start of a 32-bit ELF file: a library this process cannot load.
  const QString otherArchitecture = Path("work/libold.so");
  {
    QFile old(otherArchitecture);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    QByteArray header(64, '\0');
    header.replace(0, 6, QByteArray("\x7f" "ELF\x01\x01", 6));
    old.write(header);
  }
  Write(QStringLiteral("work/wolb.unt"), QStringLiteral("; lengths\n%meter,meters,m\n$inch,inches,in\n=2.54 centimeter\n"
                                                        "$centimeter,centimeters,cm\n=10 millimeter\n"
                                                        "$millimeter,millimeters,mm\n=0.001 meter\n"));
  const QString script = Write(QStringLiteral("work/probe.scr"),
                               QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                              "(princ (strcat \"load=\" (itoa (addon-load \"%1\"))))\n"
                                              "ADDONPROBE\n"
                                              "(princ (strcat \"sum=\" (rtos (probe-add 1.5 2.25))))\n"
                                              "(princ (strcat \"again=\" (if (probe-regapp \"addonprobe\") \"ok\" \"refused\")))\n"
                                              "(princ (strcat \"errno=\" (itoa (getvar \"ERRNO\"))))\n"
                                              "(probe-reset-errno)\n"
                                              "(princ (strcat \"reset=\" (itoa (getvar \"ERRNO\"))))\n"
                                              "(princ (strcat \"ro=\" (itoa (probe-setvar \"DWGNAME\" 5005 \"x\"))))\n"
                                              "(princ (strcat \"set=\" (itoa (probe-setvar \"USERI2\" 5003 17))))\n"
                                              "(princ (strcat \"range=\" (itoa (probe-setvar \"OSMODE\" 5003 -1))))\n"
                                              "(princ (strcat \"kind=\" (itoa (probe-setvar \"USERI2\" 5005 \"x\"))))\n"
                                              "(princ (strcat \"get=\" (itoa (probe-getvar \"USERI2\"))))\n"
                                              "(princ (strcat \"cmd=\" (itoa (probe-command 5005 \"SETVAR\" 5005 \"USERI3\" 5005 \"9\"))))\n"
                                              "(princ (strcat \"mm=\" (rtos (probe-units 1.0 \"inch\" \"Millimeter\"))))\n"
                                              "(princ (strcat \"in=\" (rtos (probe-units 25.4 \"millimeter\" \"in\"))))\n"
                                              "(princ (strcat \"badcfg=\" (itoa (probe-setcfg \"Colors/Back\" \"x\"))))\n"
                                              "(princ (strcat \"setcfg=\" (itoa (probe-setcfg \"APPDATA/Colors/Back\" \"blue\"))))\n"
                                              "(princ (strcat \"getcfg=\" (probe-getcfg \"appdata/colors/back\")))\n"
                                              "(princ (strcat \"cfg=\" (itoa (probe-getcfg \"Colors/Back\"))))\n"
                                              "(probe-print-error)\n"
                                              "(probe-print-error \"<disk> full\")\n"
                                              "(princ (strcat \"noentry=\" (itoa (addon-load \"%5\"))))\n"
                                              "(princ (strcat \"otherarch=\" (itoa (addon-load \"%6\"))))\n"
                                              "(princ (strcat \"unload=\" (itoa (addon-unload \"%1\"))))\n"
                                              "(princ (strcat \"missing=\" (itoa (addon-load \"%2\"))))\n"
                                              "(princ (strcat \"notlib=\" (itoa (addon-load \"%3\"))))\n"
                                              "_SAVE %4\n_EXIT\n")
                                 .arg(QStringLiteral(ADDON_PROBE_PATH), Path("work/nosuch.so"), Path("work/probe.scr"),
                                      drawing, QStringLiteral(ORVEL_BUILD_BIN_DIR "/libVIVORO.so"), otherArchitecture));
  ASSERT_TRUE(RunScript(script));
  EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("4242"));
  // A command list from the add-on ran as tokens of the document's runner.
  EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI3")), QStringLiteral("9"));
  const QString log = CommandLog();
  for (const char* expected : {"load=5100", "sum=3.75", "again=refused", "errno=35", "reset=0", "ro=5019",
                               "DWGNAME is read only.", "set=5100", "range=-5001", "kind=-5001", "get=17", "cmd=5100", "cfg=-5001", "mm=25.4", "in=1.0", "badcfg=-5001", "setcfg=5100", "getcfg=blue", "***** ERROR *****", "***** ERROR: <disk> full *****", "noentry=-5001", "has no entry hrt_addon_entry", "otherarch=-5001", "unload=5100",
                               "missing=-5001", "notlib=-5001"})
    EXPECT_TRUE(log.contains(QString::fromLatin1(expected))) << expected << "\n" << log.toStdString();
  // The settings file holds the key in the section before the last "/".
  QDirIterator settings(Path("config"), {QStringLiteral("APPDATA.INI")}, QDir::Files, QDirIterator::Subdirectories);
  ASSERT_TRUE(settings.hasNext());
  QFile ini(settings.next());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(ini.readAll()), QStringLiteral("[APPDATA/Colors]\nBack=blue\n"));
  // The registered application reached the drawing.
  QFile file(drawing);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("ADDONPROBE")));
}

} // namespace
