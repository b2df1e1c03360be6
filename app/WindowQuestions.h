#pragma once
// What the source analysis asks, answered by the main window's message boxes. The analysis runs
// on its own thread; every question is put to the interface thread and waited for there.

#include "task/SourceQuestions.h"

#include <functional>

namespace vireo {

class TForm1;

class WindowQuestions : public SourceQuestions {
  public:
    explicit WindowQuestions(TForm1& window) : m_window(window) {}

    bool useSubtitleFile(const QString& subtitlePath) override;
    // The chooser is not modal: the lines are kept, the window opens it once the analysis ended.
    std::optional<int> chooseAudioStream(const QStringList& lines) override;
    void warnExistingOutput(const QString& path) override;
    void debugLine(const QString& line) override;

    bool audioChoiceAsked() const { return m_audioAsked; }

  private:
    // Runs the work on the interface thread and waits for it.
    void onInterfaceThread(const std::function<void()>& work);

    TForm1& m_window;
    bool m_audioAsked = false;
};

} // namespace vireo
