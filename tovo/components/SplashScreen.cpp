/*
 * Adds a formatted message and a configurable click to QSplashScreen: the click first opens the
 * link, if one is set, and then closes the splash, if that is enabled.
 */
#include "tovo/components/SplashScreen.h"

#include <QDesktopServices>

namespace Tovo::Components {

SplashScreen::SplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags) : QSplashScreen(pixmap, flags) {}

void SplashScreen::ShowMessage(const QString& text)
{
    // The added line feed lifts the text off the bottom edge.
    showMessage(text + '\n', Qt::AlignHCenter | Qt::AlignBottom, Qt::white);
}

void SplashScreen::SetUrl(const QString& text)
{
    m_Url = QUrl(text);
    m_HasUrl = true;
    setCursor(Qt::PointingHandCursor);
}

void SplashScreen::SetCloseOnClick(bool close)
{
    m_CloseOnClick = close;
}

void SplashScreen::mousePressEvent(QMouseEvent*)
{
    // Replaces QSplashScreen's hide-on-click: without a link or close-on-click a click does nothing.
    if (m_HasUrl)
        QDesktopServices::openUrl(m_Url);
    if (m_CloseOnClick) {
        close();
        emit SplashClosed();
    }
}

} // namespace Tovo::Components
