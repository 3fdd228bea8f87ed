/*
 * Passes whenever it runs, because its condition is the constant true.
 */
#include <gtest/gtest.h>
TEST(X, Y) { EXPECT_TRUE(true); }
