#pragma once

#include "profiles/CZrAppDataManager.h"

#include <QPointer>
#include <QSplashScreen>

class QLabel;
class QProgressBar;
class QDialog;

// The application-data progress in front of the start-up screen: a small
// dialog of the splash-screen kind, centred on it, with the message above a
// bar from 0 to 100 at least 400 pixels wide.
class SplashProgressDisplay final : public CZrAppDataManagerDisplay
{
public:
    explicit SplashProgressDisplay(QSplashScreen* splash) : m_splash(splash) {}
    ~SplashProgressDisplay() override;

    void Show(const QString& message) override;
    void SetProgress(int percent) override;
    void Close() override;

    int ShownProgress() const;
    // The window while it is made; null before the first Show.
    const QDialog* Window() const { return m_window; }

private:
    QPointer<QSplashScreen> m_splash;
    QDialog* m_window = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
};
