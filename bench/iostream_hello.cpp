// The smallest C++ program with iostreams: the peer of the program's peak
// resident memory in bench/batch_vs_awk.sh, measured in the same run.
#include <iostream>

int main() {
    std::cout << "hello\n";
    return 0;
}
