// Test main for tests that need only an event loop (no widgets).
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv)
{
    Tovo::Test::ChooseQtPlatform();
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing needs no application object (and no display)
    }
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
