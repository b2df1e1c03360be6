#pragma once

// The program from its start to its end, once the application object exists: the working
// directory and its lock, the engine check, the tools written, the windows made and shown.

#include <functional>

namespace vireo {

struct Windows;

// Returns the program's exit status. `beforeShow`, when given, gets the windows just before the
// main window is shown: the test driver answers and clicks there in place of a user.
int startProgram(const std::function<void(Windows&)>& beforeShow = {});

} // namespace vireo
