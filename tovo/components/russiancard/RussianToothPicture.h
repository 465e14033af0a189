#pragma once
// The dental formula chart of the orthodontic card: all permanent and primary teeth, of which
// one is chosen with the mouse or the arrow keys and outlined in red; the surface codes of the
// card's dental formula are written beside every tooth. Return hands the keyboard to the tooth
// surface editor beside the chart.

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace Tovo::Studies {
class RusianCardData;
}

namespace Tovo::Components {

class RusianTooth;

class RussianToothPicture : public QWidget
{
    Q_OBJECT
public:
    /// card (not owned) is read at every repaint.
    RussianToothPicture(Studies::RusianCardData* card, QWidget* parent);

    /// The editor that Return hands the keyboard to (not owned).
    void SetToothEditor(RusianTooth* editor);

    /// The FDI number of the chosen tooth, -1 for none.
    int GetSelectedTooth() const { return m_SelectedTooth; }

    /// The tooth beside a tooth on the chart in the direction of an arrow key; any other tooth or
    /// key gives the tooth itself.
    static int Neighbour(int tooth, int key);

signals:
    /// The tooth the user has just chosen, -1 when an arrow key was pressed with none chosen.
    void ChangeTooth(int nTooth);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Picture;
    int m_SelectedTooth = -1;
    Studies::RusianCardData* m_Card;
    QPointer<RusianTooth> m_ToothEditor;
};

} // namespace Tovo::Components
