#pragma once
// English names of the ISO 639-1 codes that DVDs carry in their stream attributes.

#include <string>

namespace vstrip {

// "en" gives "English"; a code the table lacks comes back as it is.
std::string languageName(const std::string& code);

} // namespace vstrip
