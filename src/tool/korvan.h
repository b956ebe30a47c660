// The command line.
#ifndef KORVAN_TOOL_KORVAN_H
#define KORVAN_TOOL_KORVAN_H

// Runs korvan with these arguments; the exit status.
int KorvanMain(int argc, char *argv[]);

#endif
