#pragma once
// A group box that collapses and expands its content by a click on its title.

#include <QGroupBox>

namespace Tovo::Components {

/// Expanded: a click in the title strip (top 12 pixels) hides the content. Collapsed: a click
/// anywhere shows it again. The hovered title takes the skin's hover style.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);

    /// The style sheet every group box takes while its title is hovered (set by the skin).
    static void SetHoverStyleSheet(const QString& styleSheet);
    static QString GetHoverStyleSheet();

    void SetContentWidget(QWidget* widget);
    /// Shows or hides the content; does nothing without a content widget.
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return expanded; }

signals:
    void ColapseChanged();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setHover(bool hover);

    bool expanded = true;
    bool hover = false;
    QWidget* content = nullptr;
};

} // namespace Tovo::Components
