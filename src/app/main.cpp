/*
 * Hands the command line to RunProgram and returns its result as exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
  return ostrel::RunProgram(argc, argv);
}
