#pragma once

#include <QString>

// What start-up asks about the graphics driver. The views of this platform
// draw with QPainter and consult no driver, so no driver is ever listed; the
// information file still records what the program runs on.
class CZrDriverBlacklist
{
public:
    // `folder` receives the information file; empty: the user's data folder.
    explicit CZrDriverBlacklist(QString folder = QString());

    bool IsDriverBlackListed() const { return false; }
    QString GetBlackListedDriverInfo() const { return QString(); }
    bool IsBackBufferProblem() const { return false; }
    bool IsIntelProblem() const { return false; }
    // Writes "glinfo.txt" (replaced only by a complete new file, and left as it
    // is when it already says the same); false when it could not.
    bool WriteGLInfoFile(bool force);
    bool WaitForGLInfoFileReady() const { return true; }
    // The file is written at once by WriteGLInfoFile, so there is never anything to wait for.
    bool WaitForGLInfoFileReady(int /*milliseconds*/, bool /*force*/) const { return true; }
    QString InfoFilePath() const;

private:
    QString m_folder;
};
