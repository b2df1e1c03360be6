#pragma once
// The output names Vireo proposes: "<source name>_<short device name>.avi" beside the source, or
// in the folder of the output the user chose. Extensions are matched without regard to case.

#include <QString>
#include <span>

namespace vireo {

// List A: the extensions the naming rule turns into "_<short device name>.avi".
std::span<const char* const> namingRuleExtensions();
// List B: removed from the outputs proposed after choosing sources (no ".asf").
std::span<const char* const> sourceChoiceExtensions();
// List C: removed from the outputs proposed after choosing an output (no ".asf", no ".vob").
std::span<const char* const> outputChoiceExtensions();

// The naming rule: the output text when there is one (a DVD title names it), else the source
// with ".ogm" turned into "_<S>.ogm"; then every extension of list A becomes "_<S>.ogm", and
// "_<S>.ogm" becomes "_<S>.avi".
QString proposeOutputName(const QString& source, const QString& output, const QString& shortDevice);

// folder + "/" + the source's file name with every extension of the list removed, then
// "_<S>.avi".
QString outputInFolder(const QString& folder, const QString& source, const QString& shortDevice,
                       std::span<const char* const> extensions);

// Folder and file name joined with one separator.
QString joinPath(const QString& folder, const QString& fileName);

} // namespace vireo
