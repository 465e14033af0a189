#pragma once
// The posturography item of the orthodontic card: twenty text fields over a drawing of two feet.

#include "tovo/components/russiancard/RussianCardPicture.h"

#include <array>

class QTextEdit;

namespace Tovo::Components {

class RussianFootPicture : public RussianCardPicture
{
    Q_OBJECT
public:
    RussianFootPicture(Studies::RusianCardData* card, QWidget* parent);

    /// Shows the record's twenty texts in the fields, as plain text.
    void LoadFromCard();
    /// Stores the fields' plain texts into the record.
    void SaveToCard();

    /// Field k (0 to 19), in the order of the record's texts.
    QTextEdit* Field(std::size_t k) const { return m_Fields[k]; }

private:
    std::array<QTextEdit*, 20> m_Fields{};
};

} // namespace Tovo::Components
