// The main of every test binary. The binaries link the collection's libraries as a program
// would, without keeping whole archives, so the classes that tests read from layouts are
// registered here, through the registration calls of the libraries the binary links.
#include <gtest/gtest.h>

#include "LinkedClasses.h"

int main(int argc, char** argv) {
  RegisterLinkedClasses();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
