// mencoder.exe / mplayer.exe: the encoder front, one program written twice into the working
// directory. Under a name that contains "mplayer" it acts as the player, otherwise as the
// encoder; FFmpeg does the work in both roles.

#include "platform/ValueStore.h"
#include "tools/encoder-front/EncoderRun.h"
#include "tools/encoder-front/PlayerRun.h"

#include <QByteArrayList>
#include <csignal>
#include <cstdio>

using namespace vireo;

namespace {

QByteArray fileNameOf(const char* path) {
    const QByteArray text(path);
    return text.mid(text.lastIndexOf('/') + 1);
}

} // namespace

int main(int argc, char* argv[]) {
    const QByteArray name = fileNameOf(argc > 0 ? argv[0] : "mencoder.exe");
    std::printf("Starting %s...\n", name.constData());
    std::fflush(stdout);

    // Messages keep flowing to a log that may have gone; the encoding must not die of it.
    std::signal(SIGPIPE, SIG_IGN);
    QByteArrayList args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    if (name.toLower().contains("mplayer"))
        front::runPlayer(args);
    ValueStore store;
    front::runEncoder(args, store);
}
