/*
 * Keeps one process-wide handler and asks it only about errors device_error_code gives a number,
 * so ENOENT (-1) or an unset handler means no retry.
 */
#include "platform/file_call.h"

namespace platform {

namespace {

struct HandlerState {
    DeviceErrorHandler handler = nullptr;
};

HandlerState device_errors;

}  // namespace

void set_device_error_handler(DeviceErrorHandler handler) { device_errors.handler = handler; }

bool retry_after_device_error(int err, FileCall call)
{
    int code = device_error_code(err, call);
    if (code < 0 || !device_errors.handler)
        return false;
    return device_errors.handler(code, device_drive_number) == DeviceAnswer::retry;
}

}  // namespace platform
