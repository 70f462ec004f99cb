// Test entry for the Windows tier: GoogleTest's own main, with the wide
// entry point that -municode asks for.
#include <gtest/gtest.h>

#include <cstdlib>

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
