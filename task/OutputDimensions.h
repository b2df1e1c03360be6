#pragma once
// The arithmetic of the two dimension dialogs, without their widgets: the output width and height
// as track-bar positions (steps of 4 pixels on the pictured handheld, 16 on the pictured monitor),
// the preview drawn at the target screen's scale and centred in the picture's screen, the
// proportions lock and the half/full size button. A position change runs the same handling a
// track bar's change does, including the lock's move of the other bar.

#include <QRect>
#include <QSize>
#include <QString>

namespace vireo {

class NextTask;

enum class DimensionStyle {
    Handheld, // TForm3, every device but "PC"
    Screen,   // TForm9, "PC"
};

// The dialog a device's output is sized in ("Generic screen" is the old name of "PC").
DimensionStyle dimensionStyleFor(const QString& device);

// The PDA-style preview's scale s from the device update's `coeff`: the integer part of coeff x
// 100 as the single-precision coeff gives it (0.69 makes 68), 50 below 0.5.
int previewScale(double coeff);

class OutputDimensions {
  public:
    // `lMax`, `hMax` and `coeff` as the last device update left them; the screen style has fixed
    // ranges and scale.
    OutputDimensions(DimensionStyle style, int lMax, int hMax, double coeff);

    DimensionStyle style() const { return m_style; }
    int step() const { return m_style == DimensionStyle::Handheld ? 4 : 16; }
    int widthMaximum() const { return m_widthMaximum; }
    int heightMaximum() const { return m_heightMaximum; }
    static constexpr int kMinimum = 1;

    int widthPosition() const { return m_width; }
    int heightPosition() const { return m_height; }
    // Clamped into the range; a position that changes runs its change handling (the lock may
    // then move the other one).
    void setWidthPosition(int position);
    void setHeightPosition(int position);

    // The dialog opens on the output size: both positions from VidL and VidH (a text that is no
    // number reads 0 and clamps to the minimum), then both handlings. The lock, when on, keeps
    // the proportions of the size opened on.
    void openOn(const QString& vidL, const QString& vidH);

    // The values shown beside the bars: position x step.
    QSize shownSize() const { return {m_width * step(), m_height * step()}; }
    // The preview's rectangle inside the dialog, centred on the picture's screen.
    QRect previewRect() const;
    // The picture's screen: (130, 71) 320 x 240 on the handheld, (84, 44) 512 x 384 on the monitor.
    QRect previewArea() const;
    int scale() const { return m_scale; }

    // The proportions lock (`Coefficient`): every toggle recomputes the factor.
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    int Coefficient() const { return m_factor; }

    // The half/full size button (handheld only): true while it offers to halve.
    bool offersHalfSize() const { return m_offersHalf; }
    void halfOrFullSize();

    // Hot spots of the pictured pad (handheld only): left, right, up, down.
    void narrower() { setWidthPosition(m_width - 1); }
    void wider() { setWidthPosition(m_width + 1); }
    void taller() { setHeightPosition(m_height + 1); }
    void shorter() { setHeightPosition(m_height - 1); }

  private:
    void widthChanged();
    void heightChanged();
    int clampWidth(int position) const;
    int clampHeight(int position) const;

    DimensionStyle m_style;
    int m_widthMaximum;
    int m_heightMaximum;
    int m_scale;
    int m_width;
    int m_height;
    bool m_locked = false;
    int m_factor = 0;
    bool m_offersHalf = true;
    int m_lockDepth = 0; // lock moves under way
};

// Apply: the shown size becomes the output size (rounded to 16 on the devices that need it when
// sized on the handheld), Hauteur follows, the height counts as set by hand so that a crop keeps
// it, and the handheld's dialog refreshes the size estimate. Returns the size stored.
QSize applyOutputDimensions(NextTask& task, const OutputDimensions& dimensions);

} // namespace vireo
