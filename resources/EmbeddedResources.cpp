#include "resources/EmbeddedResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's init function where it is used, which must be the
// global namespace.
static void registerEmbeddedResources() {
    Q_INIT_RESOURCE(vireo_embedded);
}

namespace vireo {

void initEmbeddedFiles() {
    registerEmbeddedResources();
}

} // namespace vireo
