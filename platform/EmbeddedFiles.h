#pragma once
// The tools and files Vireo carries and writes into its working directory.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vireo {

// The bytes of an embedded file by resource name (names compare without case), or nothing when
// there is no such file.
using EmbeddedFiles = std::function<std::optional<QByteArray>(const QString& resourceName)>;

// The files compiled into the program as ":/embedded/<name in lower case>" (the vireo_embedded
// library; the program registers them with initEmbeddedFiles() first).
EmbeddedFiles embeddedResources();
// The files of a folder, each named by its resource name.
EmbeddedFiles filesInFolder(const QString& folder);

struct EmbeddedFileRow {
    const char* resource;
    const char* fileName;
    bool replace;    // false: a file of that name already there is kept (the language files)
    bool executable; // written with its run bit
    bool required;   // a missing resource stops the extraction
};

// The files written at start-up, in the order they are written.
const std::vector<EmbeddedFileRow>& startupFiles();

struct ExtractionResult {
    bool ok = true;
    QString error; // names the file or resource
};

// Writes one embedded file into the folder. With `replace`, a file of that name (in any case) is
// deleted first; when that fails, for instance for a tool still running, the file stays as it is.
ExtractionResult decompresserFichier(const EmbeddedFiles& source, const EmbeddedFileRow& row,
                                     const QString& folder);

// Writes the start-up set into the folder, stopping at the first failure.
ExtractionResult extraireFichiers(const QString& folder, const EmbeddedFiles& source);

// Whether the start-up set is in the folder: every file of it that the source holds is present.
bool extractionSucceeded(const QString& folder, const EmbeddedFiles& source);

} // namespace vireo
