#pragma once
// A read-only value field whose text may be longer than the field (a codec's long name, the
// system's name): out of focus it ends in "…", and its hint holds the whole text. The text itself
// stays whole, for selecting, copying and the bug report.

#include <QLineEdit>

namespace vireo {

class ElidedField : public QLineEdit {
    Q_OBJECT
  public:
    explicit ElidedField(QWidget* parent = nullptr);

    // The text as it is painted while the field has no focus.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect textRect() const;
    void refreshHint();
};

} // namespace vireo
