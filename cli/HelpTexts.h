#pragma once
// What `vireo-cli --help` and `vireo-cli COMMAND --help` print.

#include <QString>
#include <optional>

namespace vireo::cli {

// The whole usage: every command with its options.
QString usageText();
// One command's synopsis and options; nothing for a name that is no command.
std::optional<QString> commandHelp(const QString& command);
// "vireo-cli 0.1".
QString versionText();

} // namespace vireo::cli
