/*
 * Interprets two text fields of the probe record.
 */
#include "media/EnumVid.h"

namespace vireo {

bool isInterlaced(const EnumVid& record) {
    return !record.fieldOrder.isEmpty() && record.fieldOrder != u"progressive";
}

double pixelWidthOf(const EnumVid& record) {
    const int num = record.pixelAspect.section(u':', 0, 0).toInt();
    const int den = record.pixelAspect.section(u':', 1, 1).toInt();
    // "64:45" gives about 1.42; missing or unreadable numbers become 0 and so yield 1.
    return num > 0 && den > 0 ? double(num) / den : 1.0;
}

} // namespace vireo
