// Stands in for the step launcher in tests that write the step values themselves: it starts,
// takes any arguments and stays until it is killed (ten minutes at most).
#include <unistd.h>

int main() {
    alarm(600);
    for (;;)
        pause();
}
