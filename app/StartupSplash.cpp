// The splash screen shown while the platform starts.
#include "app/StartupSplash.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>

#include <algorithm>

namespace {

// The splash image laid over what lay behind it on the desktop, so that its
// translucent edges fade into the screen. Where the desktop cannot be grabbed
// (the offscreen platform, Wayland) the image is shown as it is.
QImage BlendOverDesktop(const QImage& foreground)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return foreground;
    const QSize desktop = screen->size();
    const QPixmap grab =
        screen->grabWindow(0, (desktop.width() - foreground.width()) / 2, (desktop.height() - foreground.height()) / 2,
                           foreground.width(), foreground.height());
    if (grab.isNull())
        return foreground;
    const QImage background = grab.toImage().convertToFormat(QImage::Format_RGB32);
    QImage blended = foreground.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(background.width(), blended.width());
    const int height = std::min(background.height(), blended.height());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const QRgb f = blended.pixel(x, y);
            const QRgb b = background.pixel(x, y);
            const int a = qAlpha(f);
            auto channel = [a](int fc, int bc) {
                const int v = a * fc + (255 - a) * bc + 128;
                return (v + (v >> 8)) >> 8;
            };
            blended.setPixel(
                x, y,
                qRgba(channel(qRed(f), qRed(b)), channel(qGreen(f), qGreen(b)), channel(qBlue(f), qBlue(b)), 255));
        }
    }
    return blended;
}

} // namespace

void ShowSplash(QSplashScreen& splash)
{
    QPixmap image(QStringLiteral(":/images/splash.png"));
    if (image.isNull())
        return;
    splash.setPixmap(image);
    splash.setPixmap(QPixmap::fromImage(BlendOverDesktop(image.toImage())));
    splash.show();
}
