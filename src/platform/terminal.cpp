#include "platform/terminal.h"

namespace platform {

bool terminal_start(std::string& problem)
{
    problem = "the terminal layer is not built yet";
    return false;
}

void terminal_stop() {}
bool terminal_exact_colours() { return false; }

}  // namespace platform
