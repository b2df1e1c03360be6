#pragma once

#include <QtGlobal>

namespace vireo {

// The smaller of two numbers: b when a > b, else a.
constexpr qint32 GetMin(qint32 a, qint32 b) {
    return a > b ? b : a;
}

} // namespace vireo
