#pragma once
// The output names Vireo proposes: "<source name>_<short device name>.avi" beside the source, or
// in the folder of the output the user chose. Only the file name's own extension is looked at,
// matched without regard to case; folders and the rest of the name are kept as they are.

#include <QString>
#include <span>

namespace vireo {

// List A: the extensions the naming rule turns into "_<short device name>.avi".
std::span<const char* const> namingRuleExtensions();
// List B: removed from the outputs proposed after choosing sources (no ".asf").
std::span<const char* const> sourceChoiceExtensions();
// List C: removed from the outputs proposed after choosing an output (no ".asf", no ".vob").
std::span<const char* const> outputChoiceExtensions();

// The naming rule: the output text when there is one (a DVD title names it), else the source;
// an extension of list A (or the source's ".ogm") becomes "_<S>.avi". With any other extension
// the text stays as it is.
QString proposeOutputName(const QString& source, const QString& output, const QString& shortDevice);

// folder + "/" + the source's file name without its extension when that is one of the list's,
// then "_<S>.avi".
QString outputInFolder(const QString& folder, const QString& source, const QString& shortDevice,
                       std::span<const char* const> extensions);

// Folder and file name joined with one separator.
QString joinPath(const QString& folder, const QString& fileName);

} // namespace vireo
