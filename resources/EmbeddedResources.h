#pragma once

namespace vireo {

// Registers the embedded tools and files (":/embedded/..."); call once before reading them.
// A program must call it: resources in a static library are not linked in otherwise.
void initEmbeddedFiles();

} // namespace vireo
