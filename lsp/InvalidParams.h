// A parameter that breaks the protocol's rules: a request fails with InvalidParams, a change
// is not applied.
#pragma once

#include <stdexcept>

struct InvalidParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};
