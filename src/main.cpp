/*
 * Process entry point that passes its arguments to the application unchanged.
 */
#include "lib/run.hpp"

int main(int argc, char** argv) { return korvo::run(argc, argv); }
