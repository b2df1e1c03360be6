#pragma once
// What the FFmpeg libraries that Vireo reads files with are: their versions and their decoders.

#include <QString>
#include <QStringList>

namespace vireo {

// "libavformat 59.27.100, libavcodec 59.37.100, ..." as linked at run time.
QString mediaLibraryVersions();
// The long name of every decoder the libraries offer, sorted, each once.
QStringList mediaLibraryDecoders();

} // namespace vireo
