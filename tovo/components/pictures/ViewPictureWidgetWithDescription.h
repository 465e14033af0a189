#pragma once
// A modal window with a picture on top and its description below.
#include <QDialog>
#include <QImage>

class QTextEdit;

namespace Tovo::Components {

class ScaledViewPictureWidget;

class ViewPictureWidgetWithDescription : public QDialog
{
    Q_OBJECT
public:
    explicit ViewPictureWidgetWithDescription(QWidget* parent);

    /// Shows the picture and sizes the window to it within 80 % of the screen, centred.
    virtual void SetImage(const QImage& picture);
    void SetDescription(const QString& text);
    QString GetDescription() const;
    ScaledViewPictureWidget* GetCanvas() const { return canvas; }

public slots:
    /// Closes the window.
    void ClickedSlot();

protected:
    void resizeEvent(QResizeEvent* event) override;

    QTextEdit* description = nullptr;
    ScaledViewPictureWidget* canvas = nullptr;
};

} // namespace Tovo::Components
