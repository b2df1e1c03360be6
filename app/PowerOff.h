#pragma once
// The progress window's "switch off at the end": a cancellable countdown, then the machine is
// powered off through logind.

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

namespace vireo {

// Asks logind to power off (interactive authentication off, as a forced shutdown is);
// `systemctl poweroff` when the D-Bus call cannot be made.
void logindPowerOff();

class PowerOffCountdown : public QDialog {
    Q_OBJECT
  public:
    // What ends the countdown; tests put a stand-in here.
    static inline std::function<void()> powerOff = logindPowerOff;
    static inline int seconds = 30;

    explicit PowerOffCountdown(QWidget* parent = nullptr);
    void start();
    int secondsLeft() const { return m_left; }

  signals:
    void cancelled();

  private:
    void tick();
    QLabel* m_text;
    QTimer* m_timer;
    int m_left = 0;
};

} // namespace vireo
