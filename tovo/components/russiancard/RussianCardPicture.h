#pragma once
// The common part of the orthodontic card's pictures on which an item is filled by clicking:
// the drawing at its own size in the top-left corner, click regions tested in a fixed order
// (edges inside, any mouse button), and a black cross over every chosen region. What a region
// means is the picture's own; every cross comes from the card record at paint time.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <vector>

namespace Tovo::Studies {
class RusianCardData;
}

namespace Tovo::Components {

class RussianCardPicture : public QWidget
{
    Q_OBJECT
public:
    /// The click regions in the order they are tested, in widget pixels.
    const std::vector<QRect>& Regions() const { return m_Regions; }

protected:
    /// card is not owned; a picture that cannot be loaded leaves the widget blank under the
    /// crosses. crossWidth 0 draws no crosses.
    RussianCardPicture(Studies::RusianCardData* card, const QString& resource, QSize minimum, int crossWidth,
                       std::vector<QRect> regions, QWidget* parent);

    /// Whether region k is chosen in the record (only asked with a record).
    virtual bool IsChosen(std::size_t k) const;
    /// Region k was clicked (only called with a record).
    virtual void Click(std::size_t k);
    /// After every press, whether or not a region was hit.
    virtual void AfterPress();

    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    Studies::RusianCardData* const m_Card;

private:
    QImage m_Picture;
    int m_CrossWidth;
    std::vector<QRect> m_Regions;
};

} // namespace Tovo::Components
