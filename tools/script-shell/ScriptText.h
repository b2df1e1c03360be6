#pragma once

#include <string>

namespace vireo::scriptshell {

// The script as /bin/sh must read it: the carriage return of every CR LF line end dropped.
std::string withoutCarriageReturns(const std::string& script);

} // namespace vireo::scriptshell
