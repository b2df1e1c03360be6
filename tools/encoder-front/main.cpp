// mencoder.exe / mplayer.exe: the encoder front, one program written twice into the working
// directory. Under a name that contains "mplayer" it hands its arguments to the system MPlayer;
// otherwise it runs the system MEncoder on them (see EncoderRun.h).

#include "platform/ValueStore.h"
#include "tools/encoder-front/EncoderRun.h"
#include "vocabulary/ToolContract.h"

#include <QByteArrayList>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace vireo;

namespace {

QByteArray fileNameOf(const char* path) {
    const QByteArray text(path);
    return text.mid(text.lastIndexOf('/') + 1);
}

// The settings key may name another program (tests put a wrapper in between).
QByteArray programPath(const ValueStore& store, const char* valueName, const char* fallback) {
    const auto stored =
        store.readString(QLatin1String(tools::kSettingsKey), QLatin1String(valueName));
    return stored && !stored->isEmpty() ? stored->toLocal8Bit() : QByteArray(fallback);
}

[[noreturn]] void runPlayer(const QByteArray& player, char* argv[]) {
    std::vector<char*> args{const_cast<char*>(player.constData())};
    for (char** arg = argv + 1; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    ::execv(player.constData(), args.data());
    std::fprintf(stderr, "Cannot run %s: %s\n", player.constData(), std::strerror(errno));
    std::exit(127);
}

} // namespace

int main(int argc, char* argv[]) {
    const QByteArray name = fileNameOf(argc > 0 ? argv[0] : "mencoder.exe");
    std::printf("Starting %s...\n", name.constData());
    std::fflush(stdout);

    ValueStore store;
    if (name.toLower().contains("mplayer"))
        runPlayer(programPath(store, tools::kPlayerPathValue, tools::kSystemPlayer), argv);

    // Messages keep flowing to a log that may have gone; the encoding must not die of it.
    std::signal(SIGPIPE, SIG_IGN);
    QByteArrayList args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    front::runEncoder(programPath(store, tools::kEncoderPathValue, tools::kSystemEncoder), args,
                      store);
}
