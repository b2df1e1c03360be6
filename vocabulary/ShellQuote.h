#pragma once
// The one escaping function for every text a generated script places between double quotes.

#include <QString>

namespace vireo {

// Text to place between double quotes in a /bin/sh script so that the shell hands the program
// exactly the original text: '"', '$' and '`' get a backslash, and a backslash is doubled where
// the shell would read it as an escape (before one of those, inside a run, at the end).
// Ordinary paths come out unchanged.
QString shellEscapeInDoubleQuotes(const QString& text);

// The same text with the double quotes around it.
QString shellDoubleQuoted(const QString& text);

} // namespace vireo
