// The verifier program: checks one signed package and writes its result file beside it.
#include <cstdio>

int main()
{
    std::fputs("Weryfikacja: not built yet\n", stderr);
    return 2;
}
