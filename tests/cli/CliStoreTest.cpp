/*
 * Writes values with the store command, then reads the same file through ValueStore, so that the
 * command line and the program are held to one format. It is a single sequence on one temporary
 * directory: the reads and the dump need the values set first, and the deletions come after them.
 */
#include "platform/ValueStore.h"
#include "tests/helpers/RunProgram.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;
using vireo::test::vireoCli;

TEST(CliStore, SetGetDeleteAndDumpTheValueStore) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each call must be given env, or it would work on the configuration of whoever runs the test.
    env.insert("XDG_CONFIG_HOME", home.path());
    const QString key = "Software\\Razarora\\Vireo";

    EXPECT_EQ(vireoCli({"store", "set", key, "Device", "iRiver H340"}, env).exitCode, 0);
    EXPECT_EQ(vireoCli({"store", "set", key, "QualVid", "36", "--dword"}, env).exitCode, 0);
    EXPECT_EQ(vireoCli({"store", "set", "", "MencoderPos", "5000", "--dword"}, env).exitCode, 0);
    // Key and value name are both found whatever their case.
    EXPECT_EQ(vireoCli({"store", "get", "software\\razarora\\VIREO", "device"}, env).out,
              "iRiver H340\n");
    EXPECT_EQ(vireoCli({"store", "get", key, "QualVid"}, env).out, "36\n");

    // What the program itself reads: a string and an integer, kept apart.
    ValueStore store(home.filePath("Vireo/values.reg"));
    EXPECT_EQ(store.readString(key, "Device"), QString("iRiver H340"));
    EXPECT_EQ(store.readInteger(key, "QualVid"), 36u);
    // A number asked for as a string gives no value, not the text "36".
    EXPECT_FALSE(store.readString(key, "QualVid"));
    EXPECT_EQ(store.readInteger("", "MencoderPos"), 5000u);

    const auto dump = vireoCli({"store", "dump"}, env);
    // The dump writes the number in decimal, so 36 stays dword:36.
    EXPECT_TRUE(dump.out.contains(
        "[HKEY_CURRENT_USER\\Software\\Razarora\\Vireo]\n\"Device\"=\"iRiver H340\"\n"
        "\"QualVid\"=dword:36\n"))
        << dump.out.toStdString();

    EXPECT_EQ(vireoCli({"store", "delete", key, "Device"}, env).exitCode, 0);
    const auto missing = vireoCli({"store", "get", key, "Device"}, env);
    // A value that is not there is status 1; the bad usage at the end is status 2.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(vireoCli({"store", "delete", "Software"}, env).exitCode, 0);
    // Deleting a parent key takes its subkeys along, and this store, opened before another process
    // did so, has to notice.
    EXPECT_FALSE(store.keyExists(key));

    EXPECT_EQ(vireoCli({"store", "set", key, "N", "12x", "--dword"}, env).exitCode, 2);
    EXPECT_EQ(vireoCli({"store", "frobnicate"}, env).exitCode, 2);
}
