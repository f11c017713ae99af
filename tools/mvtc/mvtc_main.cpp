#include <cstdio>
int main() {
    std::fprintf(stderr, "mvtc: no commands yet\n");
    return 1;
}
