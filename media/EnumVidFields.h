#pragma once
// The fields of a probe record as named texts, in the record's declared order, for printing.

#include "media/EnumVid.h"

#include <QList>
#include <QString>
#include <utility>

namespace vireo {

// Booleans read "true" or "false"; FPS is written with a full stop and always carries one
// ("25.0", "29.97002997002997"), with every digit needed to read it back.
QList<std::pair<QString, QString>> enumVidFields(const EnumVid& record);

} // namespace vireo
