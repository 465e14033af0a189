#pragma once
// Waiting for what a test needs (a dialog answered, a layout settled, a frame drawn) instead of
// for a fixed time that a loaded machine may overrun.

#include <QTest>

namespace Tovo::Test {

/// Processes events until the condition holds; false when it still does not after timeoutMs.
/// The default is generous: it only bounds a test that would otherwise hang.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 30000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace Tovo::Test
