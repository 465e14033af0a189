#pragma once
// A tip shown next to a widget, with a check box that turns tips off.

#include <QWidget>

class QCheckBox;
class QLabel;

namespace Tovo::Components {

/// A small floating tip above and left of the widget it belongs to.
class TipDialog : public QWidget {
    Q_OBJECT
public:
    /// The anchor is the widget whose parent the tip is placed in.
    explicit TipDialog(QWidget* anchor);

    void SetText(const QString& text);
    void SetShowTipsChecked(bool checked);
    /// Moves the tip so that its lower right corner lies 20 pixels above the widget's position.
    void PlaceNearWidget(QWidget* widget);

public slots:
    /// Stores whether tips stay on ("ShowTips").
    void ShowStateChangedSlot(int state);

private:
    QWidget* anchor;
    QLabel* tipLabel;
    QCheckBox* showTipsCheckBox;
};

} // namespace Tovo::Components
