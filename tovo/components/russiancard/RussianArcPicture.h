#pragma once
// The dental arch shapes of the orthodontic card: one of five shapes is picked for the upper and
// for the lower arch by clicking its box; clicking the chosen box again makes that arch normal.

#include "tovo/components/russiancard/RussianCardPicture.h"

#include <QPointer>

class QCheckBox;

namespace Tovo::Components {

class RussianArcPicture : public RussianCardPicture
{
    Q_OBJECT
public:
    /// upperNormal and lowerNormal (not owned) are the page's "normal arch" check boxes, which a
    /// chosen shape unchecks.
    RussianArcPicture(Studies::RusianCardData* card, QCheckBox* upperNormal, QCheckBox* lowerNormal, QWidget* parent);

protected:
    bool IsChosen(std::size_t k) const override;
    void Click(std::size_t k) override;
    void AfterPress() override;

private:
    QPointer<QCheckBox> m_UpperNormal;
    QPointer<QCheckBox> m_LowerNormal;
};

} // namespace Tovo::Components
