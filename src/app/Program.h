#pragma once
// The program: start-up wiring of the engine services in a fixed order, the frame loop, and the
// automation (script, dump, exit codes).
namespace ostrel {
int RunProgram(int argc, char** argv);
}
