#pragma once
// The form in which one region note is written or changed: its date, header, text and colour.
#include <QColor>
#include <QDialog>

#include <array>

class QDateEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace Tovo::Components {

class ColorPickWidget;

/// Knows nothing of notes: the caller fills it, runs it and reads the values back after Ok.
/// Six fixed colours and a seventh the user can pick; no colour is chosen at first.
class NoteInfoDialog : public QDialog
{
    Q_OBJECT
public:
    /// Number of colour choices (the last one is the custom colour).
    static constexpr int ColorCount = 7;

    explicit NoteInfoDialog(QWidget* parent);

    /// The header and the note text, as plain text.
    void SetTexts(const QString& header, const QString& text);
    /// The date shown.
    void SetDate(int year, int month, int day);
    /// The custom colour (each part clamped to 0..255); does not choose it.
    void SetCustomColor(int red, int green, int blue);

    QString GetHeader() const;
    QString GetText() const;
    int GetDay() const;
    int GetMonth() const;
    int GetYear() const;
    /// The chosen colour with alpha 255; invalid when none is chosen.
    QColor GetColor() const;

public slots:
    void OkClickSlot();
    void CancelClickSlot();
    /// Choose colour 1 .. 7.
    void Color1();
    void Color2();
    void Color3();
    void Color4();
    void Color5();
    void Color6();
    void Color7();

private:
    void Choose(int index);

    QTextEdit* noteEdit = nullptr;
    QTextEdit* headerEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QDateEdit* dateEdit = nullptr;
    std::array<QRadioButton*, ColorCount> radios{};
    std::array<ColorPickWidget*, ColorCount> swatches{};
};

} // namespace Tovo::Components
