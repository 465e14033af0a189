#pragma once
// Typing a value into a spin box as a user does: focus, the text over the old one, Return.
#include "tests/support/WaitUntil.h"

#include <QAbstractSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace Tovo::Test {

inline void TypeIntoSpinBox(QAbstractSpinBox* box, double value)
{
    box->setFocus();
    ASSERT_TRUE(WaitUntil([box] { return box->hasFocus(); }));
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace Tovo::Test
