#include "task/OutputDimensions.h"

#include "settings/DeviceCatalogue.h"
#include "settings/OutputGeometry.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"

#include <QtGlobal>
#include <cstdlib>

namespace vireo {

namespace {

// The lock keeps width / height as a factor in fixed point: (w x k x M) div (h x k), with k and M
// as each dialog has them.
struct LockScale {
    qint64 k;
    qint64 M;
};

LockScale lockScale(DimensionStyle style) {
    return style == DimensionStyle::Handheld ? LockScale{4, 2000} : LockScale{32, 16000};
}

// A lock move runs the other bar's handling, whose own lock check normally finds nothing to do;
// near a maximum the clamped move may answer once more, never for long.
constexpr int kLockMovesAtMost = 4;

} // namespace

DimensionStyle dimensionStyleFor(const QString& device) {
    return normaliseDeviceName(device) == u"PC" ? DimensionStyle::Screen : DimensionStyle::Handheld;
}

int previewScale(double coeff) {
    // The scale is held in single precision and multiplied in a wider one, so 0.69 stays just
    // under 69.
    const float single = float(coeff);
    if (single < 0.5f)
        return 50;
    return int(double(single) * 100.0);
}

OutputDimensions::OutputDimensions(DimensionStyle style, int lMax, int hMax, double coeff)
    : m_style(style) {
    if (style == DimensionStyle::Handheld) {
        m_widthMaximum = qMax(kMinimum, lMax / 4);
        m_heightMaximum = qMax(kMinimum, hMax / 4);
        m_scale = previewScale(coeff);
        m_width = clampWidth(20);
        m_height = clampHeight(15);
    } else {
        m_widthMaximum = 32;
        m_heightMaximum = 24;
        m_scale = 100;
        m_width = 32;
        m_height = 24;
    }
    widthChanged();
}

int OutputDimensions::clampWidth(int position) const {
    return qBound(kMinimum, position, m_widthMaximum);
}

int OutputDimensions::clampHeight(int position) const {
    return qBound(kMinimum, position, m_heightMaximum);
}

void OutputDimensions::setWidthPosition(int position) {
    const int clamped = clampWidth(position);
    if (clamped == m_width)
        return;
    m_width = clamped;
    widthChanged();
}

void OutputDimensions::setHeightPosition(int position) {
    const int clamped = clampHeight(position);
    if (clamped == m_height)
        return;
    m_height = clamped;
    heightChanged();
}

void OutputDimensions::widthChanged() {
    m_offersHalf = !(m_width < m_widthMaximum / 2 + 1);
    if (!m_locked || m_factor <= 0 || m_lockDepth >= kLockMovesAtMost)
        return;
    const int target = int(m_width * lockScale(m_style).M / m_factor);
    if (std::abs(m_height - target) > 1) {
        ++m_lockDepth;
        setHeightPosition(target);
        --m_lockDepth;
    }
}

void OutputDimensions::heightChanged() {
    if (!m_locked || m_factor <= 0 || m_lockDepth >= kLockMovesAtMost)
        return;
    const int target = int(qint64(m_height) * m_factor / lockScale(m_style).M);
    if (std::abs(m_width - target) > 1) {
        ++m_lockDepth;
        setWidthPosition(target);
        --m_lockDepth;
    }
}

void OutputDimensions::setLocked(bool locked) {
    m_locked = locked;
    const LockScale s = lockScale(m_style);
    m_factor = int(m_width * s.k * s.M / (m_height * s.k));
}

void OutputDimensions::openOn(const QString& vidL, const QString& vidH) {
    // The bars are set as they are, not through the lock: a lock left on from an earlier visit
    // would otherwise bend the size the dialog opens on to that visit's proportions.
    const bool locked = m_locked;
    m_locked = false;
    setWidthPosition(vidL.toInt() / step());
    setHeightPosition(vidH.toInt() / step());
    widthChanged();
    heightChanged();
    if (locked)
        setLocked(true);
}

QRect OutputDimensions::previewArea() const {
    return m_style == DimensionStyle::Handheld ? QRect(130, 71, 320, 240) : QRect(84, 44, 512, 384);
}

QRect OutputDimensions::previewRect() const {
    const int width = m_style == DimensionStyle::Handheld ? m_width * 400 / m_scale : m_width * 16;
    const int height =
        m_style == DimensionStyle::Handheld ? m_height * 400 / m_scale : m_height * 16;
    const QRect area = previewArea();
    return {area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width,
            height};
}

void OutputDimensions::halfOrFullSize() {
    if (m_offersHalf) {
        setWidthPosition(m_width / 2);
        if (!m_locked)
            setHeightPosition(m_height / 2);
    } else {
        setWidthPosition(m_width * 2);
        if (!m_locked)
            setHeightPosition(m_height * 2);
    }
}

QSize applyOutputDimensions(NextTask& task, const OutputDimensions& dimensions) {
    SettingsModel& settings = task.settings();
    QSize size = dimensions.shownSize();
    const bool handheld = dimensions.style() == DimensionStyle::Handheld;
    if (handheld)
        size = roundForDevice(size, settings.device());
    settings.setVidL(QString::number(size.width()));
    settings.setVidH(QString::number(size.height()));
    settings.setHauteur(settings.vidH());
    // A crop computed later must not undo the height chosen here.
    task.heightSetByHand = true;
    if (handheld)
        task.refreshEstimate();
    task.notifyChanged();
    return size;
}

} // namespace vireo
