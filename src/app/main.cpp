/*
 * Hands the process's arguments to the program block and returns its exit code unchanged.
 */
#include "app/program_block.h"

int main(int argc, char** argv) { return app::ProgramMain(argc, argv); }
