/*
 * Runs four writer processes against one values file while this process keeps reading it, to show
 * that concurrent writes neither lose values nor mix them. Each poll takes a snapshot and compares
 * it with what was seen before: a writer's values may only move forward, and its pair must come
 * from a single round. When the writers have ended, the file must hold the last round of each, the
 * value that was there before them, and no leftovers. The value names and round texts come from
 * the helper header, so the checks here depend on its formats.
 */
#include "platform/ValueStore.h"
#include "tests/helpers/StoreWriterValues.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <gtest/gtest.h>
#include <memory>

using namespace vireo;
using namespace vireo::storewriter;

namespace {

constexpr int kWriters = 4;
// Must stay below 1000000, because the shared number keeps the round in its last six digits.
constexpr int kRounds = 2000;

// What the reader has seen of each writer so far; a value once seen never goes back or away.
struct Seen {
    // Writers are numbered from 1, so slot 0 stays unused. A zero means that nothing of this
    // writer has been seen yet, which works because rounds start at 1.
    std::array<std::uint32_t, kWriters + 1> count{};
    std::array<int, kWriters + 1> textRound{};
};

// The result points into the given vector and is valid only as long as that vector lives
// unchanged. A missing name gives nullptr, which is a normal case early in the run.
const ValueStore::Value* named(const std::vector<ValueStore::Value>& values, const QString& name) {
    for (const ValueStore::Value& value : values)
        if (value.name == name)
            return &value;
    return nullptr;
}

bool isSomeWritersRound(const QString& text) {
    for (int writer = 1; writer <= kWriters; ++writer)
        if (const auto round = roundOf(text, writer))
            return *round >= 1 && *round <= kRounds;
    return false;
}

// A failed ASSERT only leaves this function, so the caller has to ask for HasFatalFailure
// afterwards. The two keys are read one after the other and writers may write in between; that is
// why values of the root are not compared with those of the settings key.
void checkSnapshot(const ValueStore& store, Seen& seen) {
    const std::vector<ValueStore::Value> root = store.values(QString());
    const std::vector<ValueStore::Value> settings = store.values(kKey);
    for (int writer = 1; writer <= kWriters; ++writer) {
        if (const ValueStore::Value* count = named(root, countName(writer))) {
            ASSERT_EQ(count->type, ValueStore::Type::Integer);
            // Equal is allowed, since a poll may come before the writer's next round.
            ASSERT_GE(count->number, seen.count[writer]) << "writer " << writer;
            ASSERT_LE(count->number, std::uint32_t(kRounds));
            seen.count[writer] = count->number;
        } else {
            // Missing is fine until the first sighting; after that it means another writer's save
            // dropped the value.
            ASSERT_EQ(seen.count[writer], 0u) << "writer " << writer << "'s count vanished";
        }
        if (const ValueStore::Value* text = named(settings, textName(writer))) {
            ASSERT_EQ(text->type, ValueStore::Type::String);
            const auto round = roundOf(text->text, writer);
            ASSERT_TRUE(round.has_value()) << text->text.toStdString();
            ASSERT_GE(*round, seen.textRound[writer]);
            seen.textRound[writer] = *round;
        } else {
            ASSERT_EQ(seen.textRound[writer], 0) << "writer " << writer << "'s text vanished";
        }
    }
    // The pair is written in one write: never one without the other, never from two rounds.
    for (int writer = 1; writer <= kWriters; ++writer) {
        const ValueStore::Value* number = named(settings, pairNumberName(writer));
        const ValueStore::Value* text = named(settings, pairTextName(writer));
        // Past this line both are present or both absent, so testing number is enough before text
        // is used.
        ASSERT_EQ(number == nullptr, text == nullptr) << "writer " << writer << "'s pair is torn";
        if (number) {
            ASSERT_EQ(number->type, ValueStore::Type::Integer);
            // roundOf gives an optional. An empty one equals no number, so a text that cannot be
            // read fails here as well.
            ASSERT_EQ(roundOf(text->text, writer), int(number->number))
                << "writer " << writer << "'s pair mixes two rounds";
        }
    }
    // Any writer may have written the shared values last, so their rounds can go back between
    // polls. Only their form and range are checked.
    if (const ValueStore::Value* shared = named(settings, kSharedText)) {
        ASSERT_EQ(shared->type, ValueStore::Type::String);
        ASSERT_TRUE(isSomeWritersRound(shared->text)) << shared->text.toStdString();
    }
    if (const ValueStore::Value* shared = named(root, kSharedNumber)) {
        ASSERT_EQ(shared->type, ValueStore::Type::Integer);
        // The number is the writer times 1000000 plus the round: 3000150 is writer 3 in round 150.
        const std::uint32_t writer = shared->number / 1000000, round = shared->number % 1000000;
        ASSERT_TRUE(writer >= 1 && writer <= kWriters && round >= 1 && round <= kRounds)
            << shared->number;
    }
}

} // namespace

TEST(ValueStoreConcurrency, WriterProcessesNeitherLoseNorTearValues) {
    // Each write is flushed to the disk, which takes milliseconds there; the lock and the rename
    // tested here behave the same in memory, where the writers' many rounds take seconds.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/vireo-test-XXXXXX")
                                                : QDir::tempPath() + "/vireo-test-XXXXXX");
    const QString path = dir.filePath(QStringLiteral("Vireo/values.reg"));
    ValueStore store(path);
    // Values of others that must survive every writer's read-modify-write.
    ASSERT_TRUE(store.writeString(kKey, QStringLiteral("Device"), QStringLiteral("PDA")));

    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int writer = 1; writer <= kWriters; ++writer) {
        auto process = std::make_unique<QProcess>();
        // The writers' messages appear in this test's own output.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(VIREO_BUILD_DIR "/tests/helpers/store_writer"),
                       {path, QString::number(writer), QString::number(kRounds)});
        ASSERT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
        writers.push_back(std::move(process));
    }

    Seen seen;
    int polls = 0;
    const QDeadlineTimer deadline(60000);
    bool running = true;
    while (running && !deadline.hasExpired()) {
        checkSnapshot(store, seen);
        if (::testing::Test::HasFatalFailure())
            break;
        ++polls;
        // A short pause leaves the two cores to the writers; a poll still falls between most
        // writes.
        QThread::usleep(300);
        // Worked out anew after each poll: one writer still running is enough to go on.
        running = false;
        // No event loop runs here, so state() alone would not notice an ended process.
        // waitForFinished(0) handles what has arrived without waiting.
        for (const auto& process : writers)
            if (process->state() != QProcess::NotRunning && !process->waitForFinished(0))
                running = true;
    }
    // Stops the writers left after a failed check or the deadline, before an early return removes
    // the folder they write to.
    for (const auto& process : writers) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_FALSE(running) << "writers still running after a minute";
    for (const auto& process : writers) {
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    // Guards against a run in which the writers finish before the reader has really looked at
    // their work.
    EXPECT_GT(polls, 10);

    // Every writer saves the whole file, so a save based on an outdated read would undo another
    // writer's last round and show up here.
    for (int writer = 1; writer <= kWriters; ++writer) {
        EXPECT_EQ(store.readInteger(QString(), countName(writer)), std::uint32_t(kRounds));
        EXPECT_EQ(store.readString(kKey, textName(writer)), roundText(writer, kRounds));
        EXPECT_EQ(store.readInteger(kKey, pairNumberName(writer)), std::uint32_t(kRounds));
    }
    const auto sharedText = store.readString(kKey, kSharedText);
    ASSERT_TRUE(sharedText.has_value());
    // Which writer comes last is open, but whichever it is has no later round to write, so the
    // text must be from round 2000.
    bool lastRound = false;
    for (int writer = 1; writer <= kWriters; ++writer)
        lastRound = lastRound || *sharedText == roundText(writer, kRounds);
    EXPECT_TRUE(lastRound) << "the last shared text is some writer's last round";
    const auto sharedNumber = store.readInteger(QString(), kSharedNumber);
    ASSERT_TRUE(sharedNumber.has_value());
    // Writer 3, for example, ends with 3002000, and the remainder is 2000.
    EXPECT_EQ(*sharedNumber % 1000000, std::uint32_t(kRounds));
    EXPECT_EQ(store.readString(kKey, QStringLiteral("Device")), QStringLiteral("PDA"));
    EXPECT_EQ(store.subKeys(kKey), QStringList()) << "every scratch key was deleted";
    // The lock file stays beside the values; a temporary file left by a save would make the list
    // longer.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Vireo"))).entryList(QDir::Files),
              (QStringList{"values.reg", "values.reg.lock"}));
}
