// Entry point of the logic test suites: GoogleTest, with the tests' own
// settings folder.
#include <gtest/gtest.h>

#include "support/test_support.h"

int main(int argc, char** argv) {
    luvaro::test::use_own_settings_folder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
