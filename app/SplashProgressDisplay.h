#pragma once

#include "profiles/CZrAppDataManager.h"

#include <QPointer>
#include <QSplashScreen>

class QLabel;
class QProgressBar;
class QWidget;

// The application-data progress in front of the start-up screen: a small
// frameless window with the message and a bar from 0 to 100.
class SplashProgressDisplay final : public CZrAppDataManagerDisplay
{
public:
    explicit SplashProgressDisplay(QSplashScreen* splash) : m_splash(splash) {}
    ~SplashProgressDisplay() override;

    void Show(const QString& message) override;
    void SetProgress(int percent) override;
    void Close() override;

    int ShownProgress() const;

private:
    QPointer<QSplashScreen> m_splash;
    QWidget* m_window = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
};
