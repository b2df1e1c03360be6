/*
 * Carries questions and log lines from the analysis to the main window's thread. Questions go
 * through onInterfaceThread() and hold the caller until they are answered, while debugLine()
 * queues its line and returns. The audio choice does not wait either: it only leaves a flag to be
 * read later.
 */
#include "app/WindowQuestions.h"

#include "app/MainWindow.h"

#include <QMetaObject>
#include <QThread>

namespace vireo {

// A blocking call to one's own thread would deadlock, hence the direct call. Because the caller
// waits, the work may capture its locals by reference.
void WindowQuestions::onInterfaceThread(const std::function<void()>& work) {
    if (QThread::currentThread() == m_window.thread())
        work();
    else
        QMetaObject::invokeMethod(&m_window, work, Qt::BlockingQueuedConnection);
}

bool WindowQuestions::useSubtitleFile(const QString&) {
    bool yes = false;
    onInterfaceThread([&] {
        yes = m_window.ask(QStringLiteral("Subtitles detected"),
                           m_window.texts().Lang_SubtitleDetected, true);
    });
    return yes;
}

std::optional<int> WindowQuestions::chooseAudioStream(const QStringList& lines) {
    m_audioAsked = lines.size() > 1;
    return std::nullopt;
}

void WindowQuestions::warnExistingOutput(const QString&) {
    onInterfaceThread([&] {
        QString text = m_window.texts().Lang_ExistingFile;
        // The text marks its line break with a carriage return, turned here into a newline for the
        // message box.
        m_window.ask(QStringLiteral("Attention !"), text.replace(u'\r', u'\n'), false);
    });
}

void WindowQuestions::debugLine(const QString& line) {
    // The log belongs to the interface thread; a line needs no answer.
    QMetaObject::invokeMethod(
        &m_window, [window = &m_window, line] { window->debugLog().deb(line); },
        Qt::QueuedConnection);
}

} // namespace vireo
