// Test main for widget and OpenGL tests. Widget tests run on the offscreen platform;
// OpenGL tests are labelled "gl" and run on the X display of the test command.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv)
{
    Tovo::Test::ChooseQtPlatform();
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing needs no application object (and no display)
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
