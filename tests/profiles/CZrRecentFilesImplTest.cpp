/*
 * Checks which drawings enter a list of recent files, in what order, and how the list passes
 * through a settings file. Drawings are real files in a temporary folder because a missing file is
 * not added. Tests of saving and loading use a new settings object for each step, so that what one
 * list writes is what the next one reads.
 */
#include "profiles/CZrRecentFilesImpl.h"

#include "profiles/CZrSettingsImpl.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecentFiles : public ::testing::Test
{
protected:
    // Creates the file on the first call and returns the same path afterwards, so it serves both
    // for adding and for the expected values.
    QString Drawing(int n)
    {
        const QString path = m_dir.filePath(QStringLiteral("d%1.dxf").arg(n));
        if (!QFileInfo::exists(path))
            WriteBytes(path, "0\nEOF\n");
        return path;
    }
    // Each call opens the settings file anew, so a later load depends on what an earlier save put
    // on disk.
    std::unique_ptr<CZrSettingsImpl> Store()
    {
        return CZrSettingsImpl::OnFile(m_dir.filePath(QStringLiteral("profile_fixed.xml")), &m_messages);
    }

    QTemporaryDir m_dir;
    RecordingMessages m_messages;
    CZrRecentFilesImpl m_list;
};

TEST_F(RecentFiles, MostRecentFirstTenAtMostAndADuplicateMovesToTheFront)
{
    for (int i = 1; i <= 3; ++i)
        m_list.AddFile(Drawing(i));
    EXPECT_EQ(m_list.GetFiles(), (QStringList{Drawing(3), Drawing(2), Drawing(1)}));

    m_list.AddFile(Drawing(1));
    EXPECT_EQ(m_list.GetFiles(), (QStringList{Drawing(1), Drawing(3), Drawing(2)}));

    // Nine more on top of 1, 3, 2 would make twelve. The limit of ten drops the two at the end, 3
    // and 2, and leaves 1 last.
    for (int i = 4; i <= 12; ++i)
        m_list.AddFile(Drawing(i));
    const QStringList files = m_list.GetFiles();
    ASSERT_EQ(files.size(), CZrRecentFilesImpl::kMaximumEntries);
    EXPECT_EQ(files.front(), Drawing(12));
    EXPECT_EQ(files.back(), Drawing(1)); // moved up earlier, so it outlived 2 and 3
    EXPECT_FALSE(files.contains(Drawing(2)));
    EXPECT_FALSE(files.contains(Drawing(3)));
}

TEST_F(RecentFiles, FilesThatDoNotExistAreNotAdded)
{
    m_list.AddFile(Drawing(1));
    m_list.AddFile(m_dir.filePath(QStringLiteral("missing.dxf")));
    m_list.AddFile(QString());
    // The same flags get an existing drawing listed in the next test, so here it is the missing
    // file that keeps it out.
    m_list.DocumentCreated(true, false, m_dir.filePath(QStringLiteral("Drawing1.dwg")));
    EXPECT_EQ(m_list.GetFiles(), QStringList{Drawing(1)});
}

TEST_F(RecentFiles, OnlyDocumentsWithAFileAndSavesOfOpenDocumentsCount)
{
    // The three files exist, so the flags alone decide: a created document counts with true and
    // false, a save with true.
    m_list.DocumentCreated(false, false, Drawing(1));
    m_list.DocumentCreated(true, true, Drawing(2));
    m_list.SaveComplete(false, Drawing(3));
    EXPECT_TRUE(m_list.GetFiles().isEmpty());
    m_list.DocumentCreated(true, false, Drawing(4));
    m_list.SaveComplete(true, Drawing(5));
    EXPECT_EQ(m_list.GetFiles(), (QStringList{Drawing(5), Drawing(4)}));
}

TEST_F(RecentFiles, LoadingStopsAtTheFirstGap)
{
    WriteKeys(m_dir.filePath(QStringLiteral("profile_fixed.xml")),
              {{QStringLiteral("Recent Files/File 1"), QStringLiteral("/a.dxf")},
               {QStringLiteral("Recent Files/File 2"), QStringLiteral("/b.dxf")},
               {QStringLiteral("Recent Files/File 4"), QStringLiteral("/d.dxf")}});
    // Reading ends at the missing "File 3", so "File 4" is not reached.
    m_list.LoadFromSettings(*Store());
    EXPECT_EQ(m_list.GetFiles(), (QStringList{QStringLiteral("/a.dxf"), QStringLiteral("/b.dxf")}));
}

TEST_F(RecentFiles, AClearedOrShortenedListStaysSoAfterARestart)
{
    for (int i = 1; i <= 4; ++i)
        m_list.AddFile(Drawing(i));
    m_list.SaveToSettings(*Store());

    CZrRecentFilesImpl shorter;
    shorter.AddFile(Drawing(9));
    // The keys "File 2" to "File 4" of the longer list must go as well, or the restart would read
    // them after the new first entry.
    shorter.SaveToSettings(*Store());
    CZrRecentFilesImpl restarted;
    restarted.LoadFromSettings(*Store());
    EXPECT_EQ(restarted.GetFiles(), QStringList{Drawing(9)});

    restarted.Clear();
    restarted.SaveToSettings(*Store());
    // Saving an empty list removes the whole group, so no old entry can return.
    EXPECT_FALSE(Store()->HasGroup(QStringLiteral("Recent Files")));
    CZrRecentFilesImpl again;
    again.LoadFromSettings(*Store());
    EXPECT_TRUE(again.GetFiles().isEmpty());
}

} // namespace
