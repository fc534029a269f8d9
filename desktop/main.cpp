// The desktop build's entry point: everything happens in the runner.
#include <string>
#include <vector>

#include "desktop/Runner.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return lumora::desktop::runLumora(args);
}
