#pragma once
// The start-up splash screen: a picture with a white message at its bottom edge; a click can
// open a link and close it.
#include <QSplashScreen>
#include <QUrl>

namespace Tovo::Components {

class SplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    SplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags = Qt::WindowFlags());

    /// Shows the text, followed by one line feed, in white, centred at the bottom edge.
    void ShowMessage(const QString& text);
    /// The link a click opens.
    void SetUrl(const QString& text);
    /// Whether a click closes the splash (and emits SplashClosed).
    void SetCloseOnClick(bool close);

signals:
    void SplashClosed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QUrl m_Url;
    bool m_HasUrl = false;
    bool m_CloseOnClick = false;
};

} // namespace Tovo::Components
