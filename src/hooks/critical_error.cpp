#include "hooks/critical_error.h"

#include "platform/file.h"

int critical_error_box(std::uint16_t) { return 2; }
int critical_error_handler(int, int) { return platform::device_abort; }
void install_critical_error_handler() { platform::set_device_error_handler(critical_error_handler); }
