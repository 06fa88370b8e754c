/*
 * Prints a fixed notice and returns 0, taking no arguments.
 */
#include <cstdio>

int main() {
    std::puts("pelmora-run: the headless runner is not built yet.");
    return 0;
}
