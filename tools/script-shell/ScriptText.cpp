/*
 * Copies a script without the carriage returns that stand directly before a line feed; others
 * stay, including one at the very end.
 */
#include "tools/script-shell/ScriptText.h"

namespace vireo::scriptshell {

std::string withoutCarriageReturns(const std::string& script) {
    std::string text;
    text.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n')
            continue;
        text += script[i];
    }
    return text;
}

} // namespace vireo::scriptshell
