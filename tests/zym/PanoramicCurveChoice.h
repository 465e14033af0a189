#pragma once
// The mandible's panoramic curve chosen as a user does: "Panoramic curve" on a slice's
// information panel, then "Mandible" in its dialog.
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMWidget.h"

#include <QInputDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace Tovo::Test {

/// Clicks the slice's "Panoramic curve" line and answers "Mandible"; the caller checks the curve.
inline void ChooseMandibleCurve(Components::DICOMWidget* slice)
{
    SettledOnScreen(slice);
    ModalAnswers modal({[](QWidget* dialog) {
        auto* items = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(items, nullptr);
        items->setTextValue(QStringLiteral("Mandible"));
        items->accept();
    }});
    QTest::mouseClick(slice, Qt::LeftButton, Qt::NoModifier, slice->GetButtonRect(3).center());
    ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }));
}

} // namespace Tovo::Test
