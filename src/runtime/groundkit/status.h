// The status codes of the utility module, which the parameter databases use too.
#pragma once

#include <array>

namespace awb {

enum share_status_t : int {
    SHARE_SUCCESS = 0,
    SHARE_FAIL = 1,
    SHARE_INVALID_PARAM = 2,
    SHARE_FLOW_ERROR = 3,
    SHARE_WRONG_RESULT = 4,
    SHARE_INSUFFICIENT_PARAM = 5,
    SHARE_INSUFFICIENT_MEMORY = 6,
    SHARE_PERMISSION_DENY = 7,
    SHARE_LOGIC_ERROR = 8,
};

/// An unknown code is a "Fail".
constexpr const char* share_status_name(int status)
{
    constexpr std::array kNames{"Success",
                                "Fail",
                                "InvalidParam",
                                "FlowError",
                                "WrongResult",
                                "InsufficientParam",
                                "InsufficientMemory",
                                "PermissionDeny",
                                "LogicError"};
    return kNames[status >= SHARE_SUCCESS && status <= SHARE_LOGIC_ERROR ? status : SHARE_FAIL];
}

} // namespace awb
